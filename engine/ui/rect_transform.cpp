#include "engine/ui/rect_transform.h"

#include <cmath>
#include <typeinfo>

#include <glm/mat4x4.hpp>

#include "engine/core/world.h"
#include "engine/ui/canvas_camera.h"
#include "engine/ui/layout.h"

namespace engine {

namespace {
const RectTransform* AsRect(const Transform* t) {
  if (!t) return nullptr;
  // Exact-type test first: the raycaster and layout call this per node.
  // (type_info addresses are unique within the program; == would compare names.)
  if (&typeid(*t) == &typeid(RectTransform)) return static_cast<const RectTransform*>(t);
  return dynamic_cast<const RectTransform*>(t);
}
bool Stretches(const RectTransform* r) {
  return r->anchorMin() != r->anchorMax();
}
}  // namespace

void ValidateChain(const Transform* t) {
  for (; t; t = t->parent())
    if (const RectTransform* r = AsRect(t)) r->Validate();
}
const RectTransform* AsRectTransformSlow(const Transform* t) {
  return t ? dynamic_cast<const RectTransform*>(t) : nullptr;
}

RectTransform::RectTransform(const RectTransform& other)
    : Transform(other),
      anchor_min_(other.anchor_min_),
      anchor_max_(other.anchor_max_),
      pivot_(other.pivot_),
      size_delta_(other.size_delta_),
      anchored_(other.anchored_) {
  other.Validate();
  anchored_ = other.anchored_;
  // A copy keeps its anchored position and recomputes localPosition under its new parent.
  copied_ = true;
}

Rect RectTransform::ParentRect() const {
  const RectTransform* p = AsRect(parent());
  return p ? p->rect() : Rect{};
}

glm::vec2 RectTransform::parentSize() const {
  return ParentRect().size();
}

Rect RectTransform::rect() const {
  return RectFor(parentSize());
}

glm::vec2 RectTransform::AnchorReference(const Rect& pr) const {
  return pr.min() + pr.size() * (anchor_min_ + (anchor_max_ - anchor_min_) * pivot_);
}

void RectTransform::Adopt(const Rect& pr) const {
  glm::vec3 local = localPosition();
  glm::vec2 ref = AnchorReference(pr);
  anchored_ = {local.x - ref.x, local.y - ref.y, local.z};
  synced_local_ = local;
  synced_parent_ = parent();
  synced_ = true;
}

void RectTransform::Sync(const Rect& pr) const {
  glm::vec2 ref = AnchorReference(pr);
  glm::vec3 local{ref.x + anchored_.x, ref.y + anchored_.y, anchored_.z};
  synced_local_ = local;
  synced_parent_ = parent();
  synced_ = true;
  if (localPosition() != local) const_cast<RectTransform*>(this)->SetLocalPosition(local);
}

void RectTransform::ValidateSlow(const Rect& pr) const {
  if (!synced_) {
    if (copied_)
      Sync(pr);
    else
      Adopt(pr);  // a fresh RectTransform takes over the plain transform's place
    return;
  }
  if (localPosition() != synced_local_) {
    Adopt(pr);
  } else if (synced_parent_ != parent()) {
    Sync(pr);
  }
}

void RectTransform::Validate() const {
  if (NeedsValidation()) ValidateIn(ParentRect());
}

void RectTransform::PrepareChildren(const Rect& own) const {
  for (Transform* c : children())
    if (const RectTransform* r = AsRect(c)) {
      r->ValidateIn(own);
      if (Stretches(r)) r->PrepareChildren(r->RectFor(own.size()));
    }
}

void RectTransform::SyncChildren(const Rect& own) const {
  for (Transform* c : children())
    if (const RectTransform* r = AsRect(c)) {
      r->Sync(own);
      if (Stretches(r)) r->SyncChildren(r->RectFor(own.size()));
    }
}

void RectTransform::ResyncChildren(const Rect& before, const Rect& after) const {
  for (Transform* c : children())
    if (const RectTransform* r = AsRect(c)) {
      r->ValidateIn(before);
      r->Sync(after);
      if (Stretches(r)) r->ResyncChildren(r->RectFor(before.size()), r->RectFor(after.size()));
    }
}

template <class Fn>
void RectTransform::ChangeRect(Fn&& fn) {
  // The parent's rectangle does not change here: measure it once.
  const Rect pr = ParentRect();
  ValidateIn(pr);
  const Rect before = RectFor(pr.size());
  fn();
  Sync(pr);
  const Rect after = RectFor(pr.size());
  // A child's validation reads only the rectangle it is given, so each child can be brought in
  // step with the old rectangle and placed in the new one in a single walk; a rectangle that
  // only moved leaves the children's local places as they are.
  if (after.x != before.x || after.y != before.y || after.size() != before.size())
    ResyncChildren(before, after);
  MarkChanged();
  if (after.size() != before.size()) LayoutRebuilder::OnDimensionsChanged(this);
}

// A stretched rectangle changes size with its parent: its children are brought in step with
// the rectangle they were placed in, so that they keep their anchored positions in the new one.
void RectTransform::OnParentChanging() {
  if (!Stretches(this)) return;
  const Rect pr = ParentRect();
  ValidateIn(pr);
  PrepareChildren(RectFor(pr.size()));
}

void RectTransform::OnHierarchyChanged() {
  const Rect pr = ParentRect();
  if (!synced_) {
    ValidateIn(pr);
  } else if (localPosition() != synced_local_) {
    Adopt(pr);  // the parent change kept the world position
  } else {
    Sync(pr);  // the parent change kept the local values: keep the anchored position
  }
  if (Stretches(this)) SyncChildren(RectFor(pr.size()));
  LayoutRebuilder::OnHierarchyChanged(this);
}

glm::vec2 RectTransform::anchoredPosition() const {
  Validate();
  return {anchored_.x, anchored_.y};
}
glm::vec3 RectTransform::anchoredPosition3D() const {
  Validate();
  return anchored_;
}
void RectTransform::SetAnchoredPosition(glm::vec2 v) {
  Validate();
  SetAnchoredPosition3D({v.x, v.y, anchored_.z});
}
void RectTransform::SetAnchoredPosition3D(glm::vec3 v) {
  const Rect pr = ParentRect();
  ValidateIn(pr);
  if (anchored_ == v) return;
  anchored_ = v;
  Sync(pr);
  MarkChanged();
}

void RectTransform::SetAnchorMin(glm::vec2 v) {
  if (v != anchor_min_) ChangeRect([&] { anchor_min_ = v; });
}
void RectTransform::SetAnchorMax(glm::vec2 v) {
  if (v != anchor_max_) ChangeRect([&] { anchor_max_ = v; });
}
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
  if (min != anchor_min_ || max != anchor_max_)
    ChangeRect([&] {
      anchor_min_ = min;
      anchor_max_ = max;
    });
}
void RectTransform::SetPivot(glm::vec2 v) {
  if (v != pivot_) ChangeRect([&] { pivot_ = v; });
}
void RectTransform::SetSizeDelta(glm::vec2 v) {
  if (v != size_delta_) ChangeRect([&] { size_delta_ = v; });
}

glm::vec2 RectTransform::offsetMin() const {
  return anchoredPosition() - size_delta_ * pivot_;
}
glm::vec2 RectTransform::offsetMax() const {
  return anchoredPosition() + size_delta_ * (glm::vec2(1.0f) - pivot_);
}
void RectTransform::SetOffsetMin(glm::vec2 v) {
  glm::vec2 offset = v - offsetMin();
  ChangeRect([&] {
    size_delta_ -= offset;
    anchored_.x += offset.x * (1.0f - pivot_.x);
    anchored_.y += offset.y * (1.0f - pivot_.y);
  });
}
void RectTransform::SetOffsetMax(glm::vec2 v) {
  glm::vec2 offset = v - offsetMax();
  ChangeRect([&] {
    size_delta_ += offset;
    anchored_.x += offset.x * pivot_.x;
    anchored_.y += offset.y * pivot_.y;
  });
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int i = static_cast<int>(axis);
  float parent = parentSize()[i];
  float delta = size - parent * (anchor_max_[i] - anchor_min_[i]);
  if (delta != size_delta_[i]) ChangeRect([&] { size_delta_[i] = delta; });
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  bool end = edge == Edge::Top || edge == Edge::Right;
  float a = end ? 1.0f : 0.0f;
  float anchored = end ? -inset - size * (1.0f - pivot_[i]) : inset + size * pivot_[i];
  Validate();
  // Layout passes repeat the same values: skip the propagation then.
  if (anchor_min_[i] == a && anchor_max_[i] == a && size_delta_[i] == size &&
      anchored_[i] == anchored)
    return;
  ChangeRect([&] {
    anchor_min_[i] = a;
    anchor_max_[i] = a;
    size_delta_[i] = size;
    anchored_[i] = anchored;
  });
}

void RectTransform::GetLocalCorners(glm::vec3 (&c)[4]) const {
  Rect r = rect();
  c[0] = {r.xMin(), r.yMin(), 0};
  c[1] = {r.xMin(), r.yMax(), 0};
  c[2] = {r.xMax(), r.yMax(), 0};
  c[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(glm::vec3 (&c)[4]) const {
  ValidateChain(this);
  GetLocalCorners(c);
  glm::mat4 m = localToWorldMatrix();
  for (auto& p : c) p = glm::vec3(m * glm::vec4(p, 1.0f));
}

void RectTransform::Fields(FieldVisitor& v) {
  // A copy not yet placed keeps its anchored values as the truth: validating it here (during
  // Instantiate's reference remap, before it has its parent) would fix its children against a
  // parent rectangle it does not have yet.
  if (!(copied_ && !synced_)) Validate();
  Transform::Fields(v);
  v.Field("anchorMin", anchor_min_);
  v.Field("anchorMax", anchor_max_);
  v.Field("pivot", pivot_);
  v.Field("anchoredPosition", anchored_);
  v.Field("sizeDelta", size_delta_);
  if (v.IsLoading()) {
    synced_ = false;
    copied_ = true;
  }
}

// [SECTION] Screen conversions ---------------------------------------------------------------

namespace RectTransformUtility {

glm::vec2 WorldToScreenPoint(const CanvasCamera* camera, glm::vec3 worldPoint) {
  if (!camera) return {worldPoint.x, worldPoint.y};
  glm::vec3 s = camera->WorldToScreenPoint(worldPoint);
  return {s.x, s.y};
}

bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, glm::vec2 screenPoint,
                                        const CanvasCamera* camera, glm::vec3& worldPoint) {
  worldPoint = glm::vec3(0.0f);
  if (!rect) return false;
  ValidateChain(rect);
  glm::vec3 origin{screenPoint.x, screenPoint.y, -1.0f}, dir{0, 0, 1};
  if (camera) camera->ScreenPointToRay(screenPoint, origin, dir);
  // Intersect the ray with the rectangle's plane.
  glm::vec3 normal = rect->rotation() * glm::vec3(0, 0, -1);
  glm::vec3 point = rect->position();
  float denom = glm::dot(dir, normal);
  if (std::abs(denom) < 1e-8f) return false;
  float t = glm::dot(point - origin, normal) / denom;
  worldPoint = origin + dir * t;
  return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, glm::vec2 screenPoint,
                                        const CanvasCamera* camera, glm::vec2& localPoint) {
  localPoint = glm::vec2(0.0f);
  glm::vec3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
  glm::vec3 local = rect->InverseTransformPoint(world);
  localPoint = {local.x, local.y};
  return true;
}

bool RectangleContainsScreenPoint(const RectTransform* rect, glm::vec2 screenPoint,
                                  const CanvasCamera* camera) {
  glm::vec2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
  Rect r = rect->rect();
  // Both edges inclusive, as a hit test on a shape's outline expects.
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace RectTransformUtility

GameObject* CreateUIObject(std::string_view name, Transform* parent) {
  GameObject* go = GameObject::Create(name, parent);
  go->AddComponent<RectTransform>();
  return go;
}

}  // namespace engine
