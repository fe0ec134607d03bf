/*
 * Folds the state of every active group between an object and the root into one alpha,
 * interactable or raycast-blocking value. Nothing is cached, so a changed group or a new parent
 * counts at the next query.
 */
#include "engine/ui/canvas_group.h"

#include <algorithm>

#include "engine/ui/interface_cast.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
template <class Fn>
void ForGroups(const GameObject* go, Fn&& fn) {
  // A null object skips the loop, leaving callers with their starting value of 1 or true.
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
    for (Component* c : t->gameObject()->components()) {
      auto* g = InterfaceCast<CanvasGroup>(c);
      if (!g || !g->isActiveAndEnabled()) continue;
      fn(*g);
      // Checked after fn, so this group still counts itself: 0.5 here under a parent of 0.5 gives
      // 0.5, not 0.25.
      if (g->ignoreParentGroups) return;
    }
  }
}
}  // namespace

void CanvasGroup::SetAlpha(float a) {
  alpha_ = std::clamp(a, 0.0f, 1.0f);
}

void CanvasGroup::OnEnable() {
  // The first group to enable keeps the slot; OnDisable clears it only for its holder.
  if (auto* rt = AsRectTransform(transform()); rt && !rt->uiNode().group) rt->uiNode().group = this;
}
void CanvasGroup::OnDisable() {
  if (auto* rt = AsRectTransform(transform()); rt && rt->uiNode().group == this)
    rt->uiNode().group = nullptr;
}

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
  float a = 1.0f;
  ForGroups(go, [&](const CanvasGroup& g) { a *= g.alpha_; });
  return a;
}
bool CanvasGroup::EffectiveInteractable(const GameObject* go) {
  bool ok = true;
  ForGroups(go, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
  return ok;
}
bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject* go) {
  bool ok = true;
  ForGroups(go, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
  return ok;
}

void CanvasGroup::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("alpha", alpha_);
  v.Field("interactable", interactable);
  v.Field("blocksRaycasts", blocksRaycasts);
  v.Field("ignoreParentGroups", ignoreParentGroups);
  // Loading writes alpha_ without SetAlpha, so the range is restored here.
  if (v.IsLoading()) alpha_ = std::clamp(alpha_, 0.0f, 1.0f);
}

}  // namespace engine
