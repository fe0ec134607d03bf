#pragma once
// Per-axis setters of a UI element's layout values, and a screen-point hit test; plus the
// opacity of a UI graphic.
#include <glm/vec2.hpp>

namespace engine {
class Canvas;
class Graphic;
class RectTransform;
}  // namespace engine

namespace game {

class RectTransformExtensions {
 public:
  static void SetAnchoredPositionX(engine::RectTransform* r, float x);
  static void SetAnchoredPositionY(engine::RectTransform* r, float y);
  static void SetAnchoredPosition3DX(engine::RectTransform* r, float x);
  static void SetAnchoredPosition3DY(engine::RectTransform* r, float y);
  static void SetAnchoredPosition3DZ(engine::RectTransform* r, float z);
  static void SetAnchorMinX(engine::RectTransform* r, float x);
  static void SetAnchorMinY(engine::RectTransform* r, float y);
  static void SetAnchorMaxX(engine::RectTransform* r, float x);
  static void SetAnchorMaxY(engine::RectTransform* r, float y);
  // The x (or y) of both anchors, minimum first.
  static void SetAnchorX(engine::RectTransform* r, float x);
  static void SetAnchorY(engine::RectTransform* r, float y);
  static void SetOffsetMinX(engine::RectTransform* r, float x);
  static void SetOffsetMinY(engine::RectTransform* r, float y);
  static void SetOffsetMaxX(engine::RectTransform* r, float x);
  static void SetOffsetMaxY(engine::RectTransform* r, float y);
  static void SetPivotX(engine::RectTransform* r, float x);
  static void SetPivotY(engine::RectTransform* r, float y);
  static void SetSizeDeltaX(engine::RectTransform* r, float x);
  static void SetSizeDeltaY(engine::RectTransform* r, float y);

  // Whether the screen point lies in the element's screen rectangle shrunk by `offset` on every
  // side (grown when negative); inclusive at the minimum edges, exclusive at the maximum ones.
  // Without a canvas, the nearest canvas on the element or its ancestors; false without one.
  static bool Contains(const engine::RectTransform* r, const engine::Canvas* canvas,
                       glm::vec2 screenPoint, float offset = 0.0f);
  static bool Contains(const engine::RectTransform* r, glm::vec2 screenPoint, float offset = 0.0f);
};

class UIExtensions {
 public:
  // The graphic's colour with another alpha; red, green and blue stay.
  static void ChangeAlpha(engine::Graphic* graphic, float alpha);
};

}  // namespace game
