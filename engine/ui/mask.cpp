/*
 * While enabled, a mask component claims its slot in the UiNode of its object's RectTransform,
 * where the first to arrive keeps it.
 */
#include "engine/ui/mask.h"

#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* Mask::rectTransform() const {
  return AsRectTransform(transform());
}
void Mask::OnEnable() {
  if (auto* rt = rectTransform(); rt && !rt->uiNode().mask) rt->uiNode().mask = this;
}
// The slot is cleared only when it holds this very mask, because OnEnable leaves a slot alone that
// another Mask already took.
void Mask::OnDisable() {
  if (auto* rt = rectTransform(); rt && rt->uiNode().mask == this) rt->uiNode().mask = nullptr;
}
void Mask::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("showMaskGraphic", showMaskGraphic);
}

RectTransform* RectMask2D::rectTransform() const {
  return AsRectTransform(transform());
}
void RectMask2D::OnEnable() {
  if (auto* rt = rectTransform(); rt && !rt->uiNode().rectMask) rt->uiNode().rectMask = this;
}
void RectMask2D::OnDisable() {
  if (auto* rt = rectTransform(); rt && rt->uiNode().rectMask == this)
    rt->uiNode().rectMask = nullptr;
}

}  // namespace engine
