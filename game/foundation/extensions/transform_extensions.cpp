/*
 * Reads a transform's current placement, changes part of it and writes it back through the
 * transform's own setters. The axis setters replace one component, the flips build on the scale
 * setters, and the smoothing methods move a fraction of the way to a target on each call. No state
 * is kept between calls, so a smooth movement comes from calling the same method again until the
 * target is reached. Where a Space is given, it governs position and rotation, while scale is
 * local throughout.
 */
#include "game/foundation/extensions/transform_extensions.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/time.h"
#include "game/foundation/extensions/matrix4x4_extensions.h"
#include "game/foundation/extensions/vector_extensions.h"

namespace game {
namespace {

using engine::Transform;
using VE = VectorExtensions;

// Share of the remaining distance to cover in one call. With a time scale of 1 and a smoothness of
// 4 it is 0.25; a time scale of 0 gives 0 and freezes the movement. Without a current engine the
// time scale counts as 1, so the helpers also work then.
float SmoothFraction(float smoothness) {
  const float timeScale = engine::Engine::Current() ? engine::Time::timeScale() : 1.0f;
  return std::clamp(timeScale / smoothness, 0.0f, 1.0f);
}

// Normalised linear interpolation along the shorter arc.
glm::quat Nlerp(const glm::quat& from, glm::quat to, float t) {
  // A quaternion and its negation are the same rotation. A negative dot product means the blend
  // would go the long way round, so the target's sign is flipped first.
  if (glm::dot(from, to) < 0.0f) to = -to;
  // A weighted sum of two unit quaternions is generally shorter than 1, so it has to be normalised
  // to be a rotation again.
  return glm::normalize(from * (1.0f - t) + to * t);
}

// Axis indexes the Euler vector: 0 is x, 1 is y, 2 is z. All three angles are read and written
// back, as the rotation is set as a whole.
template <int Axis>
void SetWorldEuler(Transform* t, float degrees) {
  glm::vec3 euler = t->eulerAngles();
  euler[Axis] = degrees;
  t->SetEulerAngles(euler);
}
template <int Axis>
void SetLocalEuler(Transform* t, float degrees) {
  glm::vec3 euler = t->localEulerAngles();
  euler[Axis] = degrees;
  t->SetLocalEulerAngles(euler);
}

// Depth first: each level tries its direct children before descending. A match two levels below
// the first child therefore wins over one directly below the second child. The parent must not be
// null; FindChildRecursive checks that.
Transform* FindDeep(const Transform* parent, std::string_view name) {
  if (Transform* direct = parent->Find(name)) return direct;
  for (Transform* child : parent->children()) {
    if (Transform* found = FindDeep(child, name)) return found;
  }
  return nullptr;
}

}  // namespace

std::vector<Transform*> TransformExtensions::GetChildren(const Transform* transform) {
  return transform->children();
}

bool TransformExtensions::IsChild(const Transform* parent, const Transform* child) {
  if (!parent || !child) return false;
  // Climbing the parent links costs one step per level, however many other descendants the parent
  // has.
  for (const Transform* t = child; t; t = t->parent()) {
    if (t == parent) return true;
  }
  return false;
}

Transform* TransformExtensions::FindChildRecursive(const Transform* parent, std::string_view name) {
  return parent ? FindDeep(parent, name) : nullptr;
}

void TransformExtensions::SetPositionX(Transform* t, float x) {
  t->SetPosition(VE::SetX(t->position(), x));
}
void TransformExtensions::SetPositionY(Transform* t, float y) {
  t->SetPosition(VE::SetY(t->position(), y));
}
void TransformExtensions::SetPositionZ(Transform* t, float z) {
  t->SetPosition(VE::SetZ(t->position(), z));
}
void TransformExtensions::SetLocalPositionX(Transform* t, float x) {
  t->SetLocalPosition(VE::SetX(t->localPosition(), x));
}
void TransformExtensions::SetLocalPositionY(Transform* t, float y) {
  t->SetLocalPosition(VE::SetY(t->localPosition(), y));
}
void TransformExtensions::SetLocalPositionZ(Transform* t, float z) {
  t->SetLocalPosition(VE::SetZ(t->localPosition(), z));
}
void TransformExtensions::SetRotationX(Transform* t, float degrees) {
  SetWorldEuler<0>(t, degrees);
}
void TransformExtensions::SetRotationY(Transform* t, float degrees) {
  SetWorldEuler<1>(t, degrees);
}
void TransformExtensions::SetRotationZ(Transform* t, float degrees) {
  SetWorldEuler<2>(t, degrees);
}
void TransformExtensions::SetLocalRotationX(Transform* t, float degrees) {
  SetLocalEuler<0>(t, degrees);
}
void TransformExtensions::SetLocalRotationY(Transform* t, float degrees) {
  SetLocalEuler<1>(t, degrees);
}
void TransformExtensions::SetLocalRotationZ(Transform* t, float degrees) {
  SetLocalEuler<2>(t, degrees);
}
void TransformExtensions::SetLocalScaleX(Transform* t, float x) {
  t->SetLocalScale(VE::SetX(t->localScale(), x));
}
void TransformExtensions::SetLocalScaleY(Transform* t, float y) {
  t->SetLocalScale(VE::SetY(t->localScale(), y));
}
void TransformExtensions::SetLocalScaleZ(Transform* t, float z) {
  t->SetLocalScale(VE::SetZ(t->localScale(), z));
}

// Mirrors by negating the local scale on one axis, so a second call restores the first state.
void TransformExtensions::FlipX(Transform* t) {
  SetLocalScaleX(t, -t->localScale().x);
}
void TransformExtensions::FlipY(Transform* t) {
  SetLocalScaleY(t, -t->localScale().y);
}
void TransformExtensions::FlipZ(Transform* t) {
  SetLocalScaleZ(t, -t->localScale().z);
}
// Each flip reads the scale the one before has written, so (1, 2, 3) ends as (-1, -2, -3).
void TransformExtensions::Flip(Transform* t) {
  FlipX(t);
  FlipY(t);
  FlipZ(t);
}

void TransformExtensions::Reset(Transform* t, Space space) {
  // The constructor takes w first, so this is w = 1 with a zero vector part: no rotation.
  const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
  if (space == Space::Self) {
    t->SetLocalPosition(glm::vec3(0.0f));
    t->SetLocalRotation(identity);
  } else {
    t->SetPosition(glm::vec3(0.0f));
    t->SetRotation(identity);
  }
  t->SetLocalScale(glm::vec3(1.0f));
}

void TransformExtensions::Set(Transform* t, const Transform* source, Space space) {
  if (space == Space::Self) {
    t->SetLocalPosition(source->localPosition());
    t->SetLocalRotation(source->localRotation());
  } else {
    t->SetPosition(source->position());
    t->SetRotation(source->rotation());
  }
  // Scale is copied locally even for World, so under differently scaled parents the two can still
  // differ in world size.
  t->SetLocalScale(source->localScale());
}

void TransformExtensions::SmoothPosition(Transform* t, const glm::vec3& target, float smoothness,
                                         Space space) {
  const float f = SmoothFraction(smoothness);
  if (space == Space::Self) {
    // The step is a share of what is left, so it shrinks on the way: from 0 to 100 at a fraction
    // of 0.25 the positions are 25, 43.75 and about 57.8.
    t->SetLocalPosition(t->localPosition() + (target - t->localPosition()) * f);
  } else {
    t->SetPosition(t->position() + (target - t->position()) * f);
  }
}

void TransformExtensions::SmoothRotation(Transform* t, const glm::quat& target, float smoothness,
                                         Space space) {
  const float f = SmoothFraction(smoothness);
  if (space == Space::Self) {
    t->SetLocalRotation(Nlerp(t->localRotation(), target, f));
  } else {
    t->SetRotation(Nlerp(t->rotation(), target, f));
  }
}

void TransformExtensions::SmoothScale(Transform* t, const glm::vec3& target, float smoothness) {
  const float f = SmoothFraction(smoothness);
  t->SetLocalScale(t->localScale() + (target - t->localScale()) * f);
}

void TransformExtensions::SmoothSet(Transform* t, const Transform* source, float smoothness,
                                    Space space) {
  // The source has to be read in the same space the step is written in, or the target would be off
  // by the parents' placement.
  const bool self = space == Space::Self;
  SmoothPosition(t, self ? source->localPosition() : source->position(), smoothness, space);
  SmoothRotation(t, self ? source->localRotation() : source->rotation(), smoothness, space);
  SmoothScale(t, source->localScale(), smoothness);
}

// The matrix is split into position, rotation and scale, and is taken as relative to the parent
// because the local setters receive them.
void TransformExtensions::FromMatrix4x4(Transform* t, const glm::mat4& matrix) {
  t->SetLocalPosition(Matrix4x4Extensions::GetPosition(matrix));
  t->SetLocalRotation(Matrix4x4Extensions::GetRotation(matrix));
  t->SetLocalScale(Matrix4x4Extensions::GetScale(matrix));
}

}  // namespace game
