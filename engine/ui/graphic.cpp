/*
 * Ties a graphic to the UI node of its RectTransform. Enabling claims the node's graphic slot and
 * disabling gives it up; both bump the registry's graphics version, so raycasters rebuild walks
 * that hold raw graphic pointers, and then mark the layout for rebuild. Canvas and alpha are
 * looked up through the hierarchy on each call, not cached.
 */
#include "engine/ui/graphic.h"

#include "engine/core/debug.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_registry.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
  return AsRectTransform(transform());
}

Canvas* Graphic::canvas() const {
  for (Transform* t = transform(); t; t = t->parent()) {
    RectTransform* rt = AsRectTransform(t);
    if (rt && rt->uiNode().canvas) return rt->uiNode().canvas;
  }
  return nullptr;
}

float Graphic::EffectiveAlpha() const {
  return color_.a * CanvasGroup::EffectiveAlpha(gameObject());
}

bool Graphic::Raycast(glm::vec2) const {
  return true;
}

void Graphic::SetLayoutDirty() {
  if (auto* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void Graphic::Awake() {
  if (!rectTransform())
    Debug::LogError("Graphic on '" + gameObject()->name() +
                        "' needs a RectTransform: add RectTransform before the graphic",
                    this);
}

void Graphic::OnEnable() {
  // The first graphic enabled on an object keeps the slot; a second one does not replace it.
  if (auto* rt = rectTransform(); rt && !rt->uiNode().graphic) rt->uiNode().graphic = this;
  // Raycast walks of this frame are out of date (and never keep a disabled graphic).
  if (auto* registry = CanvasRegistry::Current()) registry->BumpGraphicsVersion();
  SetLayoutDirty();
}

void Graphic::OnDisable() {
  // Just the owner clears the slot, so disabling a second graphic leaves the first registered.
  if (auto* rt = rectTransform(); rt && rt->uiNode().graphic == this)
    rt->uiNode().graphic = nullptr;
  if (auto* registry = CanvasRegistry::Current()) registry->BumpGraphicsVersion();
  SetLayoutDirty();
}

void Graphic::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("color", color_);
  v.Field("raycastTarget", raycastTarget);
  v.Field("material", material);
}

}  // namespace engine
