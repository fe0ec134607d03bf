/*
 * Renders a zoom camera into a texture shown by a raw image and moves the glass with a smoother.
 * Awake creates the texture and connects camera and image; Update then applies the smoothed
 * position and sets the next target.
 */
#include "game/ui/widgets/glass.h"

#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/motion/range.h"

namespace game {

void Glass::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("width", width);
  v.Field("height", height);
  v.Field("depth", depth);
  v.Field("zoomCamera", zoomCamera);
  v.Field("zoom", zoom);
  v.Field("textureImage", textureImage);
  float smoothing = inertia.Time();
  v.Field("inertiaTime", smoothing);
  // The smoother's time passes through a local copy, written back only on loading, so saving
  // leaves the smoother untouched.
  if (v.IsLoading()) inertia.SetTime(smoothing);
}

void Glass::Awake() {
  const int w = width > 0 ? width : engine::Screen::width();
  const int h = height > 0 ? height : engine::Screen::height();
  render_texture_ = engine::RenderTexture::Create(w, h, depth);
  if (engine::Camera* camera = zoomCamera.Get()) {
    camera->SetTargetTexture(render_texture_);
    // A zoom of 2 gives an orthographic size of 0.5; 0 keeps the camera's own size and avoids a
    // division by zero.
    if (zoom != 0.0f) camera->SetOrthographicSize(1.0f / zoom);
    camera->SetEnabled(true);
  }
  if (engine::RawImage* image = textureImage.Get()) image->SetTexture(render_texture_.get());
  viewport_ = engine::AsRectTransform(transform());
  // The glass glides from where it stands, not from the origin.
  inertia.Init(transform()->position());
}

void Glass::Update() {
  inertia.Update();
  engine::RectTransform* rect = viewport_.Get();
  if (!rect) return;
  glm::vec3 corners[4];
  rect->GetWorldCorners(corners);
  const Range x(corners[0].x, corners[3].x);
  const Range y(corners[0].y, corners[2].y);
  transform()->SetPosition(inertia.Value());
  // The corners were read before the move, and this target takes effect at the next update. A
  // rectangle spanning x 2 to 6 and y -1 to 3 gives the target (2, 0).
  inertia.SetTarget({x.Limit(0.0f), y.Limit(0.0f), 0.0f});
}

}  // namespace game
