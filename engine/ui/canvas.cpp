/*
 * Fits a root canvas to the screen and tells nested canvases which root, camera and sorting order
 * apply to them. Enabling a canvas stores it on its rect's node, and rootCanvas finds ancestors
 * through those pointers, so a disabled canvas is passed over. Mode, scale and scaler changes end
 * in Refresh, which takes the factor from an enabled scaler, sizes the rect in layout units, then
 * places it in pixels or in front of a camera.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/debug.h"
#include "engine/ui/canvas_registry.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* Canvas::rectTransform() const {
  return AsRectTransform(transform());
}

void Canvas::Awake() {
  if (!rectTransform())
    Debug::LogError("Canvas on '" + gameObject()->name() +
                        "' needs a RectTransform: add RectTransform before the Canvas",
                    this);
}

void Canvas::OnEnable() {
  if (auto* rt = rectTransform()) {
    rt->uiNode().canvas = this;
    if (auto* registry = CanvasRegistry::Current()) registry->AddCanvas(this);
    Refresh();
  }
}

void Canvas::OnDisable() {
  // Clears the node only if it still points here, so another canvas stored there meanwhile keeps
  // its place.
  if (auto* rt = rectTransform(); rt && rt->uiNode().canvas == this) rt->uiNode().canvas = nullptr;
  if (auto* registry = CanvasRegistry::Current()) registry->RemoveCanvas(this);
}

void Canvas::SetRenderMode(RenderMode mode) {
  render_mode_ = mode;
  Refresh();
}

void Canvas::SetScaleFactor(float factor) {
  // Written as a negated comparison so that NaN is rejected too.
  if (!(factor > 0.0f) || !std::isfinite(factor)) {
    Debug::LogWarning(
        "Canvas.scaleFactor must be a positive number; kept " + std::to_string(scale_factor_),
        this);
    return;
  }
  scale_factor_ = factor;
  Refresh();
}

void Canvas::SetWorldCamera(CanvasCamera* camera) {
  camera_ = camera;
  // A camera that is not an Object leaves this reference null, and worldCamera then falls back to
  // the raw pointer.
  camera_object_ = Ref<Object>(dynamic_cast<Object*>(camera));
}

CanvasCamera* Canvas::worldCamera() const {
  if (!camera_object_.IsNull()) return dynamic_cast<CanvasCamera*>(camera_object_.Get());
  return camera_;
}

CanvasCamera* Canvas::eventCamera() const {
  const Canvas* root = rootCanvas();
  // The root's mode decides, whatever mode a nested canvas has itself.
  if (root->render_mode_ == RenderMode::ScreenSpaceOverlay) return nullptr;
  return root->worldCamera();
}

Canvas* Canvas::rootCanvas() const {
  const Canvas* root = this;
  // Climbs to the top instead of stopping at the first hit, so the outermost canvas wins; with
  // none above, the canvas is its own root.
  for (Transform* t = transform()->parent(); t; t = t->parent()) {
    RectTransform* rt = AsRectTransform(t);
    if (rt && rt->uiNode().canvas) root = rt->uiNode().canvas;
  }
  return const_cast<Canvas*>(root);
}

bool Canvas::isRootCanvas() const {
  return rootCanvas() == this;
}

int Canvas::effectiveSortingOrder() const {
  // A nested canvas with order 5 under a root with order 2 sorts at 2, or at 5 with
  // overrideSorting.
  if (overrideSorting || isRootCanvas()) return sorting_order_;
  return rootCanvas()->sorting_order_;
}

void Canvas::Refresh() {
  RectTransform* rt = rectTransform();
  if (!rt || !isRootCanvas()) return;
  if (render_mode_ == RenderMode::WorldSpace) return;
  CanvasRegistry* registry = CanvasRegistry::Current();
  glm::vec2 screen = registry ? registry->screenSize() : glm::vec2(1920.0f, 1080.0f);
  if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled()) {
    float f = scaler->ComputeScaleFactor(screen);
    // An unusable result, such as 0 from a zero-width screen, keeps the previous factor and
    // protects the division below.
    if (f > 0.0f && std::isfinite(f)) scale_factor_ = f;
  }
  // A 1920x1080 screen at factor 1.5 gives 1280x720 units, which the local scale turns back into
  // pixels.
  glm::vec2 size = screen / scale_factor_;
  if (rt->anchorMin() != glm::vec2(0.0f)) rt->SetAnchorMin(glm::vec2(0.0f));
  if (rt->anchorMax() != glm::vec2(0.0f)) rt->SetAnchorMax(glm::vec2(0.0f));
  if (rt->pivot() != glm::vec2(0.5f)) rt->SetPivot(glm::vec2(0.5f));
  if (rt->sizeDelta() != size) rt->SetSizeDelta(size);

  CanvasCamera* cam = render_mode_ == RenderMode::ScreenSpaceCamera ? worldCamera() : nullptr;
  // Camera mode without a camera is placed like an overlay, centred at (960, 540, 0) on a
  // 1920x1080 screen.
  if (!cam) {
    glm::vec3 pos{screen.x * 0.5f, screen.y * 0.5f, 0.0f};
    if (rt->position() != pos) rt->SetPosition(pos);
    if (rt->rotation() != glm::quat(1, 0, 0, 0)) rt->SetRotation(glm::quat(1, 0, 0, 0));
    if (rt->localScale() != glm::vec3(scale_factor_)) rt->SetLocalScale(glm::vec3(scale_factor_));
    return;
  }
  // In front of the camera, filling its view.
  glm::vec3 o, d;
  cam->ScreenPointToRay(screen * 0.5f, o, d);
  if (glm::length(d) < 1e-8f) return;
  d = glm::normalize(d);
  glm::vec3 center = o + d * planeDistance;
  // Meets the ray through a screen point with the plane through center facing along d. A ray
  // parallel to that plane yields center, so the offsets below become zero and placement stops.
  auto hit = [&](glm::vec2 s) {
    glm::vec3 oo, dd;
    cam->ScreenPointToRay(s, oo, dd);
    float denom = glm::dot(dd, d);
    if (std::abs(denom) < 1e-8f) return center;
    return oo + dd * (glm::dot(center - oo, d) / denom);
  };
  glm::vec3 right = hit({screen.x, screen.y * 0.5f}) - center;
  glm::vec3 up = hit({screen.x * 0.5f, screen.y}) - center;
  // The offset spans half the screen: 9.6 world units over 960 pixels is 0.01 per pixel.
  float worldPerPixel = glm::length(right) / (screen.x * 0.5f);
  if (!(worldPerPixel > 0.0f) || glm::length(up) < 1e-8f) return;
  rt->SetPosition(center);
  rt->SetRotation(math::LookRotation(d, glm::normalize(up)));
  rt->SetLocalScale(glm::vec3(worldPerPixel * scale_factor_));
}

void Canvas::ForceUpdateCanvases() {
  if (auto* registry = CanvasRegistry::Current()) {
    registry->RefreshCanvases();
    registry->RebuildLayouts();
  }
}

void Canvas::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("renderMode", render_mode_);
  v.Field("scaleFactor", scale_factor_);
  v.Field("sortingOrder", sorting_order_);
  v.Field("overrideSorting", overrideSorting);
  v.Field("planeDistance", planeDistance);
  v.Field("referencePixelsPerUnit", referencePixelsPerUnit);
  v.Field("worldCamera", camera_object_);
  // Loading writes the field directly, past the check in SetScaleFactor, so it is repeated here.
  if (v.IsLoading() && !(scale_factor_ > 0.0f && std::isfinite(scale_factor_))) {
    Debug::LogError("Canvas '" + (gameObject() ? gameObject()->name() : std::string("?")) +
                        "': scaleFactor must be a positive number; 1 is used",
                    this);
    scale_factor_ = 1.0f;
  }
}

float CanvasScaler::ComputeScaleFactor(glm::vec2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
  // Keeps the divisors at 1 or more.
  glm::vec2 ref = glm::max(referenceResolution, glm::vec2(1.0f));
  switch (screenMatchMode) {
    case ScreenMatchMode::MatchWidthOrHeight: {
      // Interpolate in log space so that doubling and halving weigh the same.
      float lw = std::log2(screen.x / ref.x);
      float lh = std::log2(screen.y / ref.y);
      float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
      // With reference 800x600, screen 1600x300 and match 0.5, the logs 1 and -1 average to 0,
      // giving factor 1; averaging the ratios 2 and 0.5 would give 1.25.
      return std::exp2(lw + (lh - lw) * m);
    }
    case ScreenMatchMode::Expand:
      // The smaller ratio leaves the canvas at least as large as the reference on both axes.
      return std::min(screen.x / ref.x, screen.y / ref.y);
    case ScreenMatchMode::Shrink:
      // The larger ratio keeps the canvas within the reference on both axes.
      return std::max(screen.x / ref.x, screen.y / ref.y);
  }
  return 1.0f;
}

void CanvasScaler::Handle() {
  // Refresh reads the settings back through ComputeScaleFactor, and skips them while the scaler is
  // disabled.
  if (auto* canvas = GetComponent<Canvas>()) canvas->Refresh();
}

void CanvasScaler::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("uiScaleMode", uiScaleMode);
  v.Field("scaleFactor", scaleFactor);
  v.Field("referenceResolution", referenceResolution);
  v.Field("screenMatchMode", screenMatchMode);
  v.Field("matchWidthOrHeight", matchWidthOrHeight);
  v.Field("referencePixelsPerUnit", referencePixelsPerUnit);
}

}  // namespace engine
