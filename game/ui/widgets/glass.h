#pragma once
// A magnifying glass: a second camera renders a zoomed view into a texture that a raw image on
// the glass's own rectangle shows, and the glass glides toward the world origin, kept within the
// range its own rectangle covers, with an inertia smoother.
#include <memory>

#include "engine/routine/mono_behaviour.h"
#include "game/foundation/motion/inertia.h"

namespace engine {
class Camera;
class RawImage;
class RectTransform;
class RenderTexture;
}  // namespace engine

namespace game {

class Glass : public engine::MonoBehaviour {
 public:
  // Render texture size in pixels; 0 or less takes the screen's.
  int width = 0;
  int height = 0;
  // Bits of the render texture's depth buffer.
  int depth = 24;
  engine::Ref<engine::Camera> zoomCamera;
  float zoom = 2.0f;
  engine::Ref<engine::RawImage> textureImage;
  Inertia3D inertia;

  const std::shared_ptr<engine::RenderTexture>& renderTexture() const { return render_texture_; }
  engine::RectTransform* viewport() const { return viewport_.Get(); }

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Ref<engine::RectTransform> viewport_;
  std::shared_ptr<engine::RenderTexture> render_texture_;
};

}  // namespace game
