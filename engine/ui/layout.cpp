/*
 * Picks the sizes an object reports, runs the layout passes over a subtree and decides which root
 * a change must queue. Changes enter through the LayoutElement setters or the RectTransform hooks,
 * climb to the topmost group of an unbroken chain of groups, and go to the current CanvasRegistry.
 * Rebuild finishes the width before it starts on the height, so a height may depend on the width
 * just set. The registry's rebuilding flag is the shared guard: while it is set, marks are
 * dropped, so sizes written by a layout queue nothing.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <limits>

#include "engine/ui/canvas_registry.h"
#include "engine/ui/interface_cast.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// A component that is not a Behaviour has no enabled state to test and counts as live.
bool Live(const Component* c) {
  auto* b = InterfaceCast<Behaviour>(c);
  return !b || b->isActiveAndEnabled();
}

template <class T>
bool HasLive(const GameObject* go) {
  for (Component* c : go->components())
    if (InterfaceCast<T>(c) && Live(c)) return true;
  return false;
}

// Negative values are skipped before `best` is raised, so a high-priority element that leaves a
// size unset does not hide a lower one. With 50 at priority 0 and -1 at priority 1 the result is
// 50; with 30 at priority 1 it is 30, though 50 is larger.
template <class Get>
float LayoutProperty(const RectTransform* rect, Get&& get) {
  float value = 0.0f;
  int best = std::numeric_limits<int>::min();
  for (Component* c : rect->gameObject()->components()) {
    auto* e = InterfaceCast<ILayoutElement>(c);
    if (!e || !Live(c)) continue;
    int priority = e->layoutPriority();
    if (priority < best) continue;
    float v = get(*e);
    if (v < 0) continue;
    if (priority > best) {
      value = v;
      best = priority;
    } else if (v > value) {
      value = v;
    }
  }
  return value;
}

// Children are calculated before this object's own elements, because a group sums up the sizes its
// children report. An inactive object ends the walk for its whole subtree.
void CalculateAxis(RectTransform* rect, int axis) {
  GameObject* go = rect->gameObject();
  if (!go->activeInHierarchy()) return;
  std::vector<ILayoutElement*> elements;
  bool controls = false;
  for (Component* c : go->components()) {
    if (!Live(c)) continue;
    if (auto* e = InterfaceCast<ILayoutElement>(c)) elements.push_back(e);
    if (InterfaceCast<ILayoutController>(c)) controls = true;
  }
  // Only the subtrees of layout objects take part: an object with neither layout input nor
  // layout control ends the walk (the control pass stops at the same objects or earlier, so
  // every group it reaches has measured its children in this rebuild).
  if (elements.empty() && !controls) return;
  for (Transform* child : rect->children())
    if (RectTransform* r = AsRectTransform(child)) CalculateAxis(r, axis);
  for (ILayoutElement* e : elements) {
    if (axis == 0)
      e->CalculateLayoutInputHorizontal();
    else
      e->CalculateLayoutInputVertical();
  }
}

void ControlAxis(RectTransform* rect, int axis) {
  GameObject* go = rect->gameObject();
  if (!go->activeInHierarchy()) return;
  std::vector<ILayoutController*> selfs, others;
  for (Component* c : go->components()) {
    auto* l = InterfaceCast<ILayoutController>(c);
    if (!l || !Live(c)) continue;
    (InterfaceCast<ILayoutSelfController>(c) ? selfs : others).push_back(l);
  }
  if (selfs.empty() && others.empty()) return;
  // Self controllers go first so that a group on the same object divides the rectangle at its
  // fitted size. Children follow, since their controllers work inside the sizes set here.
  for (auto* l : selfs) axis == 0 ? l->SetLayoutHorizontal() : l->SetLayoutVertical();
  for (auto* l : others) axis == 0 ? l->SetLayoutHorizontal() : l->SetLayoutVertical();
  for (Transform* child : rect->children())
    if (RectTransform* r = AsRectTransform(child)) ControlAxis(r, axis);
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
  if (!rect) return 0;
  return axis == 0 ? LayoutProperty(rect, [](const ILayoutElement& e) { return e.minWidth(); })
                   : LayoutProperty(rect, [](const ILayoutElement& e) { return e.minHeight(); });
}
float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
  if (!rect) return 0;
  float pref =
      axis == 0 ? LayoutProperty(rect, [](const ILayoutElement& e) { return e.preferredWidth(); })
                : LayoutProperty(rect, [](const ILayoutElement& e) { return e.preferredHeight(); });
  // Keeps preferred at or above min, which the groups need when they interpolate between the two:
  // min 80 with preferred 50 gives 80.
  return std::max(GetMinSize(rect, axis), pref);
}
float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
  if (!rect) return 0;
  return axis == 0
             ? LayoutProperty(rect, [](const ILayoutElement& e) { return e.flexibleWidth(); })
             : LayoutProperty(rect, [](const ILayoutElement& e) { return e.flexibleHeight(); });
}

// [SECTION] LayoutElement --------------------------------------------------------------------

void LayoutElement::SetDirty() {
  // Has an effect only if the parent has a live group or this object a live controller; otherwise
  // the mark is discarded.
  if (auto* rt = AsRectTransform(transform())) LayoutRebuilder::MarkLayoutForRebuild(rt);
}
void LayoutElement::SetIgnoreLayout(bool v) {
  ignore_layout_ = v;
  SetDirty();
}
void LayoutElement::SetMinWidth(float v) {
  min_.x = v;
  SetDirty();
}
void LayoutElement::SetMinHeight(float v) {
  min_.y = v;
  SetDirty();
}
void LayoutElement::SetPreferredWidth(float v) {
  preferred_.x = v;
  SetDirty();
}
void LayoutElement::SetPreferredHeight(float v) {
  preferred_.y = v;
  SetDirty();
}
void LayoutElement::SetFlexibleWidth(float v) {
  flexible_.x = v;
  SetDirty();
}
void LayoutElement::SetFlexibleHeight(float v) {
  flexible_.y = v;
  SetDirty();
}
void LayoutElement::SetLayoutPriority(int v) {
  priority_ = v;
  SetDirty();
}

void LayoutElement::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("ignoreLayout", ignore_layout_);
  v.Field("minSize", min_);
  v.Field("preferredSize", preferred_);
  v.Field("flexibleSize", flexible_);
  v.Field("layoutPriority", priority_);
}

// [SECTION] LayoutRebuilder ------------------------------------------------------------------

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
  if (!rect || rect->IsDestroying()) return;
  CanvasRegistry* registry = CanvasRegistry::Current();
  if (!registry || registry->rebuildingLayout()) return;
  RectTransform* root = rect;
  // Only the direct parent is tested, so a plain object in between ends the climb. For group A >
  // group B > rect the root is A; for A > plain > B > rect it is B.
  for (;;) {
    RectTransform* parent = AsRectTransform(root->parent());
    if (!parent || !HasLive<ILayoutGroup>(parent->gameObject())) break;
    root = parent;
  }
  // Without a climb, only a controller on the rect itself could do any work.
  if (root == rect && !HasLive<ILayoutController>(rect->gameObject())) return;
  registry->QueueLayout(root);
}

void LayoutRebuilder::Rebuild(RectTransform* root) {
  if (!root || !root->gameObject()->activeInHierarchy()) return;
  // The horizontal pair comes first: its calculation refills the child lists that the later passes
  // reuse, and a grid without a fixed count derives its rows from the finished width.
  CalculateAxis(root, 0);
  ControlAxis(root, 0);
  CalculateAxis(root, 1);
  ControlAxis(root, 1);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
  if (!root) return;
  CanvasRegistry* registry = CanvasRegistry::Current();
  // Size changes made by the rebuild itself mark nothing.
  bool was = registry && registry->rebuildingLayout();
  if (registry) registry->SetRebuilding(true);
  Rebuild(root);
  // Restoring the former value, not false, keeps marking closed when this call was made inside a
  // running rebuild.
  if (registry) registry->SetRebuilding(was);
}

void LayoutRebuilder::OnDimensionsChanged(RectTransform* rect) {
  CanvasRegistry* registry = CanvasRegistry::Current();
  if (!registry || registry->rebuildingLayout()) return;
  GameObject* go = rect->gameObject();
  // Marking the rect is enough here, because the climb reaches a parent group as well. Otherwise
  // the parent is marked, since its group must place the resized child again.
  if (HasLive<ILayoutController>(go)) {
    MarkLayoutForRebuild(rect);
  } else if (RectTransform* parent = AsRectTransform(rect->parent());
             parent && HasLive<ILayoutGroup>(parent->gameObject())) {
    MarkLayoutForRebuild(parent);
  }
}

void LayoutRebuilder::OnHierarchyChanged(RectTransform* rect) {
  CanvasRegistry* registry = CanvasRegistry::Current();
  if (!registry || registry->rebuildingLayout()) return;
  if (RectTransform* parent = AsRectTransform(rect->parent());
      parent && HasLive<ILayoutGroup>(parent->gameObject()))
    MarkLayoutForRebuild(parent);
  // With a live group on the parent both marks climb to the same root; this one matters when the
  // parent has none.
  if (HasLive<ILayoutController>(rect->gameObject())) MarkLayoutForRebuild(rect);
}

}  // namespace engine
