/*
 * Changes single components of a UI element's layout vectors and tests screen points against its
 * rectangle. The setters go through one template that reads a vector, replaces a component and
 * writes it back. The hit test takes the element's world corners, reduces them to a box and,
 * depending on the canvas mode, projects that box to the screen through the canvas's camera.
 */
#include "game/foundation/extensions/rect_transform_extensions.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_camera.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace game {
namespace {

using engine::RectTransform;

// Get and Set must be the matching getter and setter of one property, or the other components
// would be copied from one property into another. Axis indexes the vector: 0 is x, 1 is y, and 2
// is valid only for three-component properties. The element must not be null.
template <int Axis, class Get, class Set>
void SetAxis(RectTransform* r, float value, Get get, Set set) {
  auto v = (r->*get)();
  v[Axis] = value;
  (r->*set)(v);
}

}  // namespace

void RectTransformExtensions::SetAnchoredPositionX(RectTransform* r, float x) {
  SetAxis<0>(r, x, &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition);
}
void RectTransformExtensions::SetAnchoredPositionY(RectTransform* r, float y) {
  SetAxis<1>(r, y, &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition);
}
void RectTransformExtensions::SetAnchoredPosition3DX(RectTransform* r, float x) {
  SetAxis<0>(r, x, &RectTransform::anchoredPosition3D, &RectTransform::SetAnchoredPosition3D);
}
void RectTransformExtensions::SetAnchoredPosition3DY(RectTransform* r, float y) {
  SetAxis<1>(r, y, &RectTransform::anchoredPosition3D, &RectTransform::SetAnchoredPosition3D);
}
void RectTransformExtensions::SetAnchoredPosition3DZ(RectTransform* r, float z) {
  SetAxis<2>(r, z, &RectTransform::anchoredPosition3D, &RectTransform::SetAnchoredPosition3D);
}
void RectTransformExtensions::SetAnchorMinX(RectTransform* r, float x) {
  SetAxis<0>(r, x, &RectTransform::anchorMin, &RectTransform::SetAnchorMin);
}
void RectTransformExtensions::SetAnchorMinY(RectTransform* r, float y) {
  SetAxis<1>(r, y, &RectTransform::anchorMin, &RectTransform::SetAnchorMin);
}
void RectTransformExtensions::SetAnchorMaxX(RectTransform* r, float x) {
  SetAxis<0>(r, x, &RectTransform::anchorMax, &RectTransform::SetAnchorMax);
}
void RectTransformExtensions::SetAnchorMaxY(RectTransform* r, float y) {
  SetAxis<1>(r, y, &RectTransform::anchorMax, &RectTransform::SetAnchorMax);
}
// Makes two separate writes, so the anchors can differ in x between them; afterwards both hold the
// same value.
void RectTransformExtensions::SetAnchorX(RectTransform* r, float x) {
  SetAnchorMinX(r, x);
  SetAnchorMaxX(r, x);
}
void RectTransformExtensions::SetAnchorY(RectTransform* r, float y) {
  SetAnchorMinY(r, y);
  SetAnchorMaxY(r, y);
}
void RectTransformExtensions::SetOffsetMinX(RectTransform* r, float x) {
  SetAxis<0>(r, x, &RectTransform::offsetMin, &RectTransform::SetOffsetMin);
}
void RectTransformExtensions::SetOffsetMinY(RectTransform* r, float y) {
  SetAxis<1>(r, y, &RectTransform::offsetMin, &RectTransform::SetOffsetMin);
}
void RectTransformExtensions::SetOffsetMaxX(RectTransform* r, float x) {
  SetAxis<0>(r, x, &RectTransform::offsetMax, &RectTransform::SetOffsetMax);
}
void RectTransformExtensions::SetOffsetMaxY(RectTransform* r, float y) {
  SetAxis<1>(r, y, &RectTransform::offsetMax, &RectTransform::SetOffsetMax);
}
void RectTransformExtensions::SetPivotX(RectTransform* r, float x) {
  SetAxis<0>(r, x, &RectTransform::pivot, &RectTransform::SetPivot);
}
void RectTransformExtensions::SetPivotY(RectTransform* r, float y) {
  SetAxis<1>(r, y, &RectTransform::pivot, &RectTransform::SetPivot);
}
void RectTransformExtensions::SetSizeDeltaX(RectTransform* r, float x) {
  SetAxis<0>(r, x, &RectTransform::sizeDelta, &RectTransform::SetSizeDelta);
}
void RectTransformExtensions::SetSizeDeltaY(RectTransform* r, float y) {
  SetAxis<1>(r, y, &RectTransform::sizeDelta, &RectTransform::SetSizeDelta);
}

// Tests against the axis-aligned box around the four corners, so for a rotated element points
// outside its outline but inside the box count as hits.
bool RectTransformExtensions::Contains(const RectTransform* r, const engine::Canvas* canvas,
                                       glm::vec2 screenPoint, float offset) {
  if (!r || !canvas) return false;
  glm::vec3 corners[4];
  r->GetWorldCorners(corners);
  // Starting from a real corner avoids a made-up initial extreme. The loop widens x and y only, so
  // both points keep the first corner's z for the projection.
  glm::vec3 min(corners[0].x, corners[0].y, corners[0].z), max = min;
  for (const auto& c : corners) {
    min.x = std::min(min.x, c.x);
    min.y = std::min(min.y, c.y);
    max.x = std::max(max.x, c.x);
    max.y = std::max(max.y, c.y);
  }
  // In overlay mode the world corners serve directly as screen coordinates; the other modes need
  // the camera, and without one no point is a hit.
  if (canvas->renderMode() != engine::RenderMode::ScreenSpaceOverlay) {
    const engine::CanvasCamera* camera = canvas->worldCamera();
    if (!camera) return false;
    min = camera->WorldToScreenPoint(min);
    max = camera->WorldToScreenPoint(max);
  }
  // A box from 100 to 200 with offset 10 accepts x from 110 up to but not including 190. An offset
  // of half the width or more accepts nothing.
  return screenPoint.x >= min.x + offset && screenPoint.x < max.x - offset &&
         screenPoint.y >= min.y + offset && screenPoint.y < max.y - offset;
}

bool RectTransformExtensions::Contains(const RectTransform* r, glm::vec2 screenPoint,
                                       float offset) {
  // The null check must precede the canvas lookup; a lookup that finds no canvas ends as false in
  // the other overload.
  return r && Contains(r, r->GetComponentInParent<engine::Canvas>(), screenPoint, offset);
}

// Reads the whole colour and writes it back, as the graphic must not be null for either call.
void UIExtensions::ChangeAlpha(engine::Graphic* graphic, float alpha) {
  glm::vec4 color = graphic->color();
  color.a = alpha;
  graphic->SetColor(color);
}

}  // namespace game
