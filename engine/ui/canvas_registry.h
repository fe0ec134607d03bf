#pragma once
// Per-engine state of the UI: the screen the canvases fill, the raycasters to ask, the sprite
// and texture seams of the render layer, and the queue of layouts to rebuild after LateUpdate.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/ref.h"
#include "engine/runtime/engine.h"

namespace engine {

class Canvas;
class GraphicRaycaster;
class RectTransform;
class SpriteProvider;

class CanvasRegistry final : public EngineService {
 public:
  explicit CanvasRegistry(Engine& engine) : engine_(engine) {}

  // The registry of the current engine (made on first use); null without an engine.
  static CanvasRegistry* Current();

  glm::vec2 screenSize() const { return screen_size_; }
  void SetScreenSize(glm::vec2 size);

  // Sprite lookups for images; null: sprite names are taken as given (no checks).
  SpriteProvider* spriteProvider() const { return sprite_provider_; }
  void SetSpriteProvider(SpriteProvider* provider) { sprite_provider_ = provider; }

  // Enabled canvases; root canvases are re-placed when the screen changes and after LateUpdate
  // (camera canvases follow their camera).
  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);
  void RefreshCanvases();

  // Raycasters in registration order (enabled ones only).
  void AddRaycaster(GraphicRaycaster* raycaster);
  void RemoveRaycaster(GraphicRaycaster* raycaster);
  std::vector<GraphicRaycaster*> raycasters() const;

  // Layout roots waiting for the rebuild after LateUpdate.
  void QueueLayout(RectTransform* root);
  void RebuildLayouts();
  bool rebuildingLayout() const { return rebuilding_; }
  void SetRebuilding(bool rebuilding) { rebuilding_ = rebuilding; }

  // A number that changes whenever canvases must re-place their root rectangles.
  int screenVersion() const { return screen_version_; }
  // A number that changes whenever a graphic is enabled or disabled (destroyed graphics are
  // disabled first), so cached raycast walks never hold a graphic that went away.
  int graphicsVersion() const { return graphics_version_; }
  void BumpGraphicsVersion() { ++graphics_version_; }
  int frameCount() const;

  void OnAfterLateUpdate() override {
    RefreshCanvases();
    RebuildLayouts();
  }

 private:
  Engine& engine_;
  glm::vec2 screen_size_{1920.0f, 1080.0f};
  int screen_version_ = 0;
  int graphics_version_ = 0;
  SpriteProvider* sprite_provider_ = nullptr;
  std::vector<Ref<GraphicRaycaster>> raycasters_;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Ref<RectTransform>> layout_queue_;
  bool rebuilding_ = false;
};

}  // namespace engine
