/*
 * Renders the set into a texture made in Awake and given to every raw image in the list. MoveTo
 * copies the pose of a root's camera locator in one jump and can cover it with a blur that runs
 * down to nothing. The effect and camera handles are filled in Awake; where a component is
 * missing, the code that uses it is skipped.
 */
#include "game/screens/previews/ui_3d_camera.h"

#include "engine/render/camera.h"
#include "engine/render/image_effects.h"
#include "engine/render/texture.h"
#include "game/screens/menu/menu_tweens.h"
#include "game/screens/previews/ui_3d_models.h"

namespace game {

void UI3DCamera::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("renderTextureWidth", renderTextureWidth);
  v.Field("renderTextureHeight", renderTextureHeight);
  v.Field("textureImages", textureImages);
}

void UI3DCamera::Awake() {
  color_correction_ = GetComponent<engine::ColorCorrectionCurves>();
  motion_blur_ = GetComponent<engine::MotionBlur>();
  view_camera_ = GetComponent<engine::Camera>();
  // Both effects start switched off; SetGreyScaleMode and a fading MoveTo switch them on.
  if (auto* c = color_correction_.Get()) c->SetEnabled(false);
  if (auto* b = motion_blur_.Get()) b->SetEnabled(false);
  // A configured size of zero or less becomes 1, so the texture has at least one pixel each way.
  texture_ = engine::RenderTexture::Create(std::max(1, renderTextureWidth),
                                           std::max(1, renderTextureHeight));
  // The camera draws into the picture the menu shows, not onto the screen behind the menu.
  if (engine::Camera* camera = view_camera_.Get()) camera->SetTargetTexture(texture_);
  for (const auto& image : textureImages)
    if (image) image->SetTexture(texture_.get());
}

void UI3DCamera::OnDestroy() {
  // Only images still showing this texture are cleared; one that was given another picture since
  // keeps it.
  for (const auto& image : textureImages)
    if (image && image->texture() == texture_.get()) image->SetTexture(nullptr);
}

bool UI3DCamera::GreyScaleMode() const {
  const auto* c = color_correction_.Get();
  return c && c->enabled();
}

void UI3DCamera::SetGreyScaleMode(bool on) {
  if (auto* c = color_correction_.Get()) c->SetEnabled(on);
}

void UI3DCamera::MoveTo(UI3DModelRoot* modelRoot, bool fade) {
  // Asking for the root already in focus does nothing, even with fade set, so repeated selections
  // do not restart the blur.
  if (!modelRoot || focused_model_.Get() == modelRoot) return;
  focused_model_ = modelRoot;
  // A root without a locator still becomes the focused one, but the camera stays where it was.
  if (engine::Transform* locator = modelRoot->CameraLocator()) {
    transform()->SetPosition(locator->position());
    transform()->SetRotation(locator->rotation());
  }
  if (!fade) return;
  // The earlier fade has to stop first, or two tweens would write blurAmount and the older one
  // would switch the effect off midway through the new one.
  fade_tweener_.Kill();
  engine::MotionBlur* blur = motion_blur_.Get();
  if (blur) {
    blur->SetEnabled(true);
    blur->blurAmount = 1.0f;
  }
  if (engine::Camera* camera = view_camera_.Get()) camera->SetTargetTexture(texture_);
  // The tween runs for 8 s, so its callbacks hold a handle and test it each time instead of
  // relying on the component to live that long.
  engine::Ref<engine::MotionBlur> blurRef(blur);
  fade_tweener_ = TweenFloat(
                      this, [blurRef] { return blurRef ? blurRef->blurAmount : 0.0f; },
                      [blurRef](float v) {
                        if (blurRef) blurRef->blurAmount = v;
                      },
                      0.0f, FADE_TIME)
                      .OnComplete([blurRef] {
                        if (blurRef) blurRef->SetEnabled(false);
                      });
}

}  // namespace game
