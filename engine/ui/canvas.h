#pragma once
// Canvases and their scaler.
//
// A screen-space canvas drives its own RectTransform: it fills the screen (size = screen size /
// scaleFactor, scaled by scaleFactor). Overlay canvases put world space equal to screen pixels
// (origin bottom left). A camera canvas without a camera behaves as an overlay; with one, it
// stands `planeDistance` in front of the camera filling its view. World canvases are placed by
// their RectTransform and raycast through their world camera.
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/canvas_camera.h"

namespace engine {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Behaviour {
 public:
  RenderMode renderMode() const { return render_mode_; }
  void SetRenderMode(RenderMode mode);
  float scaleFactor() const { return scale_factor_; }
  void SetScaleFactor(float factor);
  int sortingOrder() const { return sorting_order_; }
  void SetSortingOrder(int order) { sorting_order_ = order; }
  // Nested canvases sort with their root unless they override.
  bool overrideSorting = false;
  float planeDistance = 100.0f;
  float referencePixelsPerUnit = 100.0f;

  // The camera of camera and world canvases: any object implementing CanvasCamera (the render
  // layer's Camera). Held by handle when it is an engine object, so a destroyed camera reads null.
  void SetWorldCamera(CanvasCamera* camera);
  CanvasCamera* worldCamera() const;
  // The camera that raycasts and screen conversions use: null for overlays.
  CanvasCamera* eventCamera() const;

  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  // The sorting order raycasts use (the root's for nested canvases that do not override).
  int effectiveSortingOrder() const;
  RectTransform* rectTransform() const;

  // Re-places the root rectangle for the current screen (done before every raycast pass).
  void Refresh();
  // Re-places every canvas and applies every queued layout now (before reading sizes that
  // depend on this frame's changes).
  static void ForceUpdateCanvases();

  void Fields(FieldVisitor& visitor) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  RenderMode render_mode_ = RenderMode::ScreenSpaceOverlay;
  float scale_factor_ = 1.0f;
  int sorting_order_ = 0;
  Ref<Object> camera_object_;
  CanvasCamera* camera_ = nullptr;
};

// Sets the scale factor of the canvas on the same object from the screen size.
class CanvasScaler : public Behaviour {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1.0f;  // constant pixel size
  glm::vec2 referenceResolution{800.0f, 600.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.0f;  // 0: width, 1: height
  float referencePixelsPerUnit = 100.0f;

  // The factor for a screen size (no side effects).
  float ComputeScaleFactor(glm::vec2 screen) const;
  // Applies it to the canvas.
  void Handle();

  void Fields(FieldVisitor& visitor) override;

 protected:
  void OnEnable() override { Handle(); }
};

}  // namespace engine
