/*
 * Stores each transform's position, rotation and scale relative to its parent and derives world
 * values on request by walking up the parent links. World setters convert into the parent's space
 * and then go through the local setters, which raise hasChanged. Hierarchy edits keep parent_ and
 * children_ in step, while objects without a parent are listed as roots of a scene instead. The
 * math helpers supply the angle and rotation conventions used throughout.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/debug.h"
#include "engine/core/world.h"

namespace engine {

namespace math {

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

glm::quat Euler(const glm::vec3& d) {
  // The rightmost factor acts first, so this order gives Z, then X, then Y.
  return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

namespace {
float Wrap360(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  if (r < 0) r += 360.0f;
  // Adding 360 to a tiny negative angle can round to 360 itself, so values this close to a full
  // turn read as 0. For comparison, -90 becomes 270.
  if (r >= 360.0f - 1e-4f) r = 0.0f;
  return r;
}
}  // namespace

// Reads the angles out of the rotation matrix, where r12 equals -sin(x). Normalizing first keeps
// scale in the quaternion from distorting the matrix.
glm::vec3 EulerAngles(const glm::quat& q) {
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m[col][row]; R = Ry * Rx * Rz.
  float r12 = m[2][1];
  float x, y, z;
  // Past this limit X is within about a quarter degree of straight up or down, and the atan2
  // arguments below shrink towards zero.
  if (std::abs(r12) < 0.99999f) {
    x = std::asin(-r12);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // With X at 90 or -90 degrees, Y and Z turn about the same axis, so Z is set to 0 and Y
    // carries the whole turn.
    x = r12 < 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
  float len = glm::length(forward);
  // A direction of almost no length has no heading, so the result is the identity rotation.
  if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
  glm::vec3 f = forward / len;
  glm::vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // Looking along the up axis: pick any perpendicular right vector.
    r = glm::cross(glm::vec3(0, 0, 1), f);
    // Forward lies along Z here, so that cross product vanishes as well and X serves as right.
    if (glm::length(r) < 1e-6f) r = glm::vec3(1, 0, 0);
  }
  r = glm::normalize(r);
  glm::vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

float Angle(const glm::quat& a, const glm::quat& b) {
  // q and -q are the same rotation, hence the absolute value. The cap stops rounding above 1 from
  // making acos return NaN. A dot of 0.7071 gives 2 * 45 = 90 degrees.
  float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return glm::degrees(2.0f * std::acos(d));
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
  float angle = Angle(from, to);
  // Also keeps the division below away from zero.
  if (angle <= 1e-4f) return to;
  // With 90 degrees to go and a limit of 30, the step is one third of the way; the cap at 1
  // prevents overshooting.
  return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float maxDistance) {
  glm::vec3 d = to - from;
  float len = glm::length(d);
  // Landing exactly on the target avoids overshoot, and the second test avoids dividing by a
  // vanishing length.
  if (len <= maxDistance || len < 1e-7f) return to;
  return from + d / len * maxDistance;
}

}  // namespace math

// Copies the local values only. parent_, children_ and hasChanged start at their defaults, so the
// copy is not linked into the hierarchy until it is attached.
Transform::Transform(const Transform& other)
    : Component(other),
      local_position_(other.local_position_),
      local_rotation_(other.local_rotation_),
      local_scale_(other.local_scale_) {}

Transform::~Transform() = default;

void Transform::SetLocalPosition(const glm::vec3& p) {
  local_position_ = p;
  MarkChanged();
}
void Transform::SetLocalRotation(const glm::quat& q) {
  local_rotation_ = glm::normalize(q);
  MarkChanged();
}
void Transform::SetLocalScale(const glm::vec3& s) {
  local_scale_ = s;
  MarkChanged();
}
glm::vec3 Transform::localEulerAngles() const {
  return math::EulerAngles(local_rotation_);
}
void Transform::SetLocalEulerAngles(const glm::vec3& d) {
  SetLocalRotation(math::Euler(d));
}

glm::mat4 Transform::localToWorldMatrix() const {
  glm::mat4 local = glm::translate(glm::mat4(1.0f), local_position_) *
                    glm::mat4_cast(local_rotation_) * glm::scale(glm::mat4(1.0f), local_scale_);
  // Nothing is cached: each call multiplies matrices all the way up to the root, so the cost grows
  // with depth.
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}
glm::mat4 Transform::worldToLocalMatrix() const {
  return glm::inverse(localToWorldMatrix());
}

glm::vec3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(local_position_) : local_position_;
}
void Transform::SetPosition(const glm::vec3& p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}
glm::quat Transform::rotation() const {
  return parent_ ? parent_->rotation() * local_rotation_ : local_rotation_;
}
void Transform::SetRotation(const glm::quat& q) {
  // Removes the parent's rotation first: for a parent turned 90 degrees about Y and a wanted 120,
  // the local turn is 30.
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}
glm::vec3 Transform::eulerAngles() const {
  return math::EulerAngles(rotation());
}
void Transform::SetEulerAngles(const glm::vec3& d) {
  SetRotation(math::Euler(d));
}
glm::vec3 Transform::lossyScale() const {
  // Multiplies scales per axis and ignores rotations between levels, so the skew from a rotated
  // child under an unevenly scaled parent is not represented.
  return parent_ ? parent_->lossyScale() * local_scale_ : local_scale_;
}
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  SetPosition(p);
  SetRotation(q);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const {
  // Uses rotation alone, so length is kept whatever the scale.
  return rotation() * d;
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
  return glm::inverse(rotation()) * d;
}
glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
  // The zero w drops translation while rotation and scale still apply, unlike TransformDirection.
  return glm::vec3(localToWorldMatrix() * glm::vec4(v, 0.0f));
}
glm::vec3 Transform::InverseTransformVector(const glm::vec3& v) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(v, 0.0f));
}

glm::vec3 Transform::forward() const {
  return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::right() const {
  return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
  return rotation() * glm::vec3(0, 1, 0);
}
void Transform::SetForward(const glm::vec3& f) {
  SetRotation(math::LookRotation(f));
}

void Transform::Translate(const glm::vec3& delta, bool relativeToSelf) {
  SetPosition(position() + (relativeToSelf ? TransformDirection(delta) : delta));
}
void Transform::Rotate(const glm::vec3& euler, bool relativeToSelf) {
  glm::quat q = math::Euler(euler);
  // Multiplying on the right turns about the transform's own axes, on the left about the world's.
  if (relativeToSelf)
    SetLocalRotation(local_rotation_ * q);
  else
    SetRotation(q * rotation());
}
void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
  glm::quat q = math::AngleAxis(degrees, axis);
  // Turns the offset from the point: around the origin, 90 degrees about Y takes (1, 0, 0) to (0,
  // 0, -1). The rotation below then turns the object by the same amount.
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}
void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
  glm::vec3 d = worldPoint - position();
  if (glm::length(d) < 1e-6f) return;
  SetRotation(math::LookRotation(d, worldUp));
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    Debug::LogError(fmt::format("Transform child out of bounds: {} of {}", index, childCount()),
                    this);
    return nullptr;
  }
  return children_[static_cast<std::size_t>(index)];
}

// Takes the first child matching each name and does not backtrack to a later sibling of the same
// name. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Skips empty parts, so "a//b" and "/a/b" resolve like "a/b".
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (Transform* c : t->children_)
      if (c->gameObject()->name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    t = next;
  }
  return const_cast<Transform*>(t);
}

int Transform::GetSiblingIndex() const {
  const std::vector<Transform*>* list = nullptr;
  std::vector<Transform*> roots;
  if (parent_)
    list = &parent_->children_;
  else if (Scene* s = gameObject()->scene()) {
    // Roots have no parent list, so their order is taken from the scene.
    for (GameObject* g : s->GetRootGameObjects()) roots.push_back(g->transform());
    list = &roots;
  }
  if (!list) return 0;
  auto it = std::find(list->begin(), list->end(), this);
  return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
  std::vector<Transform*>* list = parent_ ? &parent_->children_ : nullptr;
  if (list) {
    auto it = std::find(list->begin(), list->end(), this);
    if (it == list->end()) return;
    list->erase(it);
    // Clamped after the removal, so the index counts positions among the remaining siblings: with
    // three children, 5 becomes 2, the end.
    index = std::clamp(index, 0, static_cast<int>(list->size()));
    list->insert(list->begin() + index, this);
    MarkChanged();
    OnHierarchyChanged();
    return;
  }
  if (Scene* s = gameObject()->scene()) {
    auto& roots = s->roots_;
    auto it = std::find(roots.begin(), roots.end(), gameObject());
    if (it == roots.end()) return;
    roots.erase(it);
    index = std::clamp(index, 0, static_cast<int>(roots.size()));
    roots.insert(roots.begin() + index, gameObject());
  }
}

void Transform::SetAsLastSibling() {
  // Relies on SetSiblingIndex clamping the large index to the end.
  SetSiblingIndex(1 << 30);
}

// Counts a transform as a child of itself; SetParent depends on this to reject self-parenting
// along with cycles.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

void Transform::DetachChildren() {
  // SetParent erases from children_, which would invalidate a loop running over it directly.
  auto copy = children_;
  for (Transform* c : copy) c->SetParent(nullptr, true);
}

// Only links the two sides, appending when the index is out of range. The child must already be
// out of its previous list.
void Transform::AttachChild(Transform* child, int index) {
  if (index < 0 || index > childCount())
    children_.push_back(child);
  else
    children_.insert(children_.begin() + index, child);
  child->parent_ = this;
}

void Transform::DetachChild(Transform* child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it != children_.end()) children_.erase(it);
  child->parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(this)) {
    Debug::LogError("SetParent: a transform cannot become a child of itself or of its children",
                    this);
    return;
  }
  OnParentChanging();
  GameObject* go = gameObject();
  // World values, active state and scene are read before relinking, because the pose is computed
  // through parent_ and would otherwise reflect the new parent.
  glm::vec3 wp = position();
  glm::quat wr = rotation();
  glm::vec3 ws = lossyScale();
  bool wasActive = go->activeInHierarchy();
  Scene* oldScene = go->scene();
  if (parent_)
    parent_->DetachChild(this);
  else
    world()->RemoveRoot(go);
  if (parent)
    parent->AttachChild(this, -1);
  else
    world()->AddRoot(go, oldScene);
  // When false, the local values stay as they are and the world pose follows the new parent.
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    glm::vec3 ps = parent ? parent->lossyScale() : glm::vec3(1.0f);
    // Divides out the new parent's scale: world 6 under a parent of 2 gives local 3. A zero parent
    // axis falls back to the world value.
    SetLocalScale(glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                            ps.z != 0 ? ws.z / ps.z : ws.z));
  }
  MarkChanged();
  world()->ParentChanged(go, wasActive);
  // Runs last, so overrides see the finished links and pose.
  OnHierarchyChanged();
}

void Transform::Fields(FieldVisitor& v) {
  Component::Fields(v);
  // Visits local values only; the parent and child links are not passed to the visitor here.
  v.Field("localPosition", local_position_);
  v.Field("localRotation", local_rotation_);
  v.Field("localScale", local_scale_);
}

}  // namespace engine
