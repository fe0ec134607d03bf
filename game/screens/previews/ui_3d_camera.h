#pragma once
// The camera of the titans' 3D set: it frames one model root at a time, can turn the picture
// grey (a titan the player does not own) and blurs briefly when it jumps to another titan.
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/render/image_effects.h"
#include "engine/render/texture.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "game/screens/previews/ui_3d_models.h"

namespace game {

class UI3DCamera : public engine::MonoBehaviour {
 public:
  static constexpr float FADE_TIME = 8.0f;

  // The picture the menu shows: made at creation with this size.
  int renderTextureWidth = 1024;
  int renderTextureHeight = 1024;
  const std::shared_ptr<engine::RenderTexture>& titanRenderTexture() const { return texture_; }
  // Set in the scene: the menu's raw images that show the picture.
  std::vector<engine::Ref<engine::RawImage>> textureImages;

  bool GreyScaleMode() const;
  void SetGreyScaleMode(bool on);
  void MoveTo(UI3DModelRoot* modelRoot, bool fade);
  UI3DModelRoot* FocusedModel() const { return focused_model_.Get(); }
  engine::Camera* ViewCamera() const { return view_camera_.Get(); }
  engine::MotionBlur* Blur() const { return motion_blur_.Get(); }

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<engine::RenderTexture> texture_;
  engine::Ref<engine::ColorCorrectionCurves> color_correction_;
  engine::Ref<engine::MotionBlur> motion_blur_;
  engine::Ref<engine::Camera> view_camera_;
  engine::Ref<UI3DModelRoot> focused_model_;
  engine::Tween fade_tweener_;
};

}  // namespace game
