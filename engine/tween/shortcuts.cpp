/*
 * Builds ready-made tweens for a transform's position, rotation and scale. Each shortcut makes a
 * getter and a setter around a handle to the transform, passes them to Tweens::To, Punch or Shake,
 * and returns the tween through Bind with the transform as its target. Once the handle is empty,
 * getters return a neutral value and setters do nothing. Punches and shakes of the rotation differ
 * in that their getter and setter share a stored starting rotation.
 */
#include "engine/tween/shortcuts.h"

#include <glm/common.hpp>

namespace engine {
namespace {

// Getters and setters hold a handle, so a tween never writes into a destroyed transform.
using Handle = Ref<Transform>;

// Rounds just the value about to be written, to whole units; the tween's own progress is not
// changed by it.
glm::vec3 Snap(glm::vec3 v, bool snapping) {
  return snapping ? glm::round(v) : v;
}
float Snap(float v, bool snapping) {
  return snapping ? std::round(v) : v;
}

// The shortcuts all return through here, directly or by way of another shortcut. A new one that
// skips it would produce a tween without its transform as target.
Tween Bind(Tween tween, Transform* target) {
  return tween.SetTarget(target);
}

// Axis indexes the vector: 0 is x, 1 is y, 2 is z. The local flag has to steer getter and setter
// alike, or the tween would start from a value in one space and write it in the other.
template <int Axis>
Tween MoveAxis(Transform* target, float end, float duration, bool snapping, bool local) {
  Handle h(target);
  auto get = [h, local] {
    if (!h) return 0.0f;
    return (local ? h->localPosition() : h->position())[Axis];
  };
  auto set = [h, local, snapping](float v) {
    if (!h) return;
    // The position is read afresh on each write and one component replaced, so tweens on different
    // axes of the same transform can run together. DOMove, in contrast, writes all three.
    glm::vec3 p = local ? h->localPosition() : h->position();
    p[Axis] = Snap(v, snapping);
    if (local) {
      h->SetLocalPosition(p);
    } else {
      h->SetPosition(p);
    }
  };
  return Bind(Tweens::To<float>(get, set, end, duration), target);
}

// Works like MoveAxis, for the local scale: the two other components are read back and written
// unchanged, so separate axis tweens can overlap.
template <int Axis>
Tween ScaleAxis(Transform* target, float end, float duration) {
  Handle h(target);
  return Bind(Tweens::To<float>([h] { return h ? h->localScale()[Axis] : 0.0f; },
                                [h](float v) {
                                  if (!h) return;
                                  glm::vec3 s = h->localScale();
                                  s[Axis] = v;
                                  h->SetLocalScale(s);
                                },
                                end, duration),
              target);
}

TweenGetter<glm::vec3> LocalPosition(Handle h) {
  return [h] { return h ? h->localPosition() : glm::vec3(0.0f); };
}
// Takes the snapping choice at creation, so callers hand over a plain setter; DOShakePosition
// passes false here because it gives the flag to Tweens::Shake.
TweenSetter<glm::vec3> SetLocalPosition(Handle h, bool snapping) {
  return [h, snapping](glm::vec3 p) {
    if (h) h->SetLocalPosition(Snap(p, snapping));
  };
}
TweenGetter<glm::vec3> LocalScale(Handle h) {
  return [h] { return h ? h->localScale() : glm::vec3(0.0f); };
}
TweenSetter<glm::vec3> SetLocalScale(Handle h) {
  return [h](glm::vec3 s) {
    if (h) h->SetLocalScale(s);
  };
}

// Rotation effects run on an Euler offset applied on top of the rotation the tween starts
// from (read when the getter is first called, that is when the tween starts).
std::pair<TweenGetter<glm::vec3>, TweenSetter<glm::vec3>> RotationOffset(Handle h) {
  // Shared because getter and setter are separate function objects: the rotation stored by one
  // must be seen by the other. A capture by value would leave the setter with the identity set
  // here.
  auto base = std::make_shared<glm::quat>(1, 0, 0, 0);
  return {[h, base] {
            // This read has a side effect, as it stores the base rotation. Another call in the
            // middle of an effect would take the displaced rotation as the new base.
            if (h) *base = h->localRotation();
            return glm::vec3(0.0f);
          },
          [h, base](glm::vec3 offset) {
            // Each write starts again from the base, so offsets do not add up: 10 degrees followed
            // by 4 leaves 4, and a zero offset brings back the starting rotation. Multiplying on
            // the right turns about the transform's own axes. The current rotation is ignored, so
            // another rotation tween running at the same time is overwritten.
            if (h) h->SetLocalRotation(*base * math::Euler(offset));
          }};
}

}  // namespace

// Works in world space, whereas DOLocalMove moves relative to the parent.
Tween DOMove(Transform* target, glm::vec3 end, float duration, bool snapping) {
  Handle h(target);
  return Bind(Tweens::To<glm::vec3>([h] { return h ? h->position() : glm::vec3(0.0f); },
                                    [h, snapping](glm::vec3 p) {
                                      if (h) h->SetPosition(Snap(p, snapping));
                                    },
                                    end, duration),
              target);
}
Tween DOMoveX(Transform* target, float end, float duration, bool snapping) {
  return MoveAxis<0>(target, end, duration, snapping, false);
}
Tween DOMoveY(Transform* target, float end, float duration, bool snapping) {
  return MoveAxis<1>(target, end, duration, snapping, false);
}
Tween DOMoveZ(Transform* target, float end, float duration, bool snapping) {
  return MoveAxis<2>(target, end, duration, snapping, false);
}

Tween DOLocalMove(Transform* target, glm::vec3 end, float duration, bool snapping) {
  Handle h(target);
  return Bind(Tweens::To<glm::vec3>(LocalPosition(h), SetLocalPosition(h, snapping), end, duration),
              target);
}
Tween DOLocalMoveX(Transform* target, float end, float duration, bool snapping) {
  return MoveAxis<0>(target, end, duration, snapping, true);
}
Tween DOLocalMoveY(Transform* target, float end, float duration, bool snapping) {
  return MoveAxis<1>(target, end, duration, snapping, true);
}
Tween DOLocalMoveZ(Transform* target, float end, float duration, bool snapping) {
  return MoveAxis<2>(target, end, duration, snapping, true);
}

// Tweens the world rotation as a quaternion; the identity is the neutral value for a transform
// that is gone.
Tween DORotateQuaternion(Transform* target, glm::quat end, float duration) {
  Handle h(target);
  return Bind(Tweens::To<glm::quat>([h] { return h ? h->rotation() : glm::quat(1, 0, 0, 0); },
                                    [h](glm::quat q) {
                                      if (h) h->SetRotation(q);
                                    },
                                    end, duration),
              target);
}
Tween DOLocalRotateQuaternion(Transform* target, glm::quat end, float duration) {
  Handle h(target);
  return Bind(Tweens::To<glm::quat>([h] { return h ? h->localRotation() : glm::quat(1, 0, 0, 0); },
                                    [h](glm::quat q) {
                                      if (h) h->SetLocalRotation(q);
                                    },
                                    end, duration),
              target);
}
// The angles become a quaternion at once, so the end is an orientation and not an amount of
// turning: 370 degrees about one axis means the same end as 10.
Tween DORotate(Transform* target, glm::vec3 endEulerDegrees, float duration) {
  return DORotateQuaternion(target, math::Euler(endEulerDegrees), duration);
}
Tween DOLocalRotate(Transform* target, glm::vec3 endEulerDegrees, float duration) {
  return DOLocalRotateQuaternion(target, math::Euler(endEulerDegrees), duration);
}

Tween DOScale(Transform* target, glm::vec3 end, float duration) {
  Handle h(target);
  return Bind(Tweens::To<glm::vec3>(LocalScale(h), SetLocalScale(h), end, duration), target);
}
// Uses the one factor for all three axes, so 2 becomes (2, 2, 2).
Tween DOScale(Transform* target, float end, float duration) {
  return DOScale(target, glm::vec3(end), duration);
}
Tween DOScaleX(Transform* target, float end, float duration) {
  return ScaleAxis<0>(target, end, duration);
}
Tween DOScaleY(Transform* target, float end, float duration) {
  return ScaleAxis<1>(target, end, duration);
}
Tween DOScaleZ(Transform* target, float end, float duration) {
  return ScaleAxis<2>(target, end, duration);
}

// Tweens::Punch is given no snapping flag, so the rounding happens in the setter.
Tween DOPunchPosition(Transform* target, glm::vec3 punch, float duration, int vibrato,
                      float elasticity, bool snapping) {
  Handle h(target);
  return Bind(Tweens::Punch(LocalPosition(h), SetLocalPosition(h, snapping), punch, duration,
                            vibrato, elasticity),
              target);
}
Tween DOPunchScale(Transform* target, glm::vec3 punch, float duration, int vibrato,
                   float elasticity) {
  Handle h(target);
  return Bind(Tweens::Punch(LocalScale(h), SetLocalScale(h), punch, duration, vibrato, elasticity),
              target);
}
Tween DOPunchRotation(Transform* target, glm::vec3 punchEulerDegrees, float duration, int vibrato,
                      float elasticity) {
  // Both functions have to come from the same RotationOffset call, since the pair shares one base
  // rotation.
  auto [get, set] = RotationOffset(Handle(target));
  return Bind(Tweens::Punch(get, set, punchEulerDegrees, duration, vibrato, elasticity), target);
}

// Snapping goes to Tweens::Shake here, and the setter writes what it receives without rounding
// again.
Tween DOShakePosition(Transform* target, float duration, glm::vec3 strength, int vibrato,
                      float randomness, bool snapping, bool fadeOut) {
  Handle h(target);
  return Bind(Tweens::Shake(LocalPosition(h), SetLocalPosition(h, false), duration, strength,
                            vibrato, randomness, snapping, fadeOut),
              target);
}
// Spreads one strength over all three axes, z included; use the vector overload to keep an axis
// still, for example (5, 5, 0).
Tween DOShakePosition(Transform* target, float duration, float strength, int vibrato,
                      float randomness, bool snapping, bool fadeOut) {
  return DOShakePosition(target, duration, glm::vec3(strength), vibrato, randomness, snapping,
                         fadeOut);
}
// Offers no snapping and passes false in its place, as DOShakeRotation does too.
Tween DOShakeScale(Transform* target, float duration, glm::vec3 strength, int vibrato,
                   float randomness, bool fadeOut) {
  Handle h(target);
  return Bind(Tweens::Shake(LocalScale(h), SetLocalScale(h), duration, strength, vibrato,
                            randomness, false, fadeOut),
              target);
}
// The strength is an Euler offset in degrees per axis, applied on top of the rotation stored when
// the getter runs.
Tween DOShakeRotation(Transform* target, float duration, glm::vec3 strengthDegrees, int vibrato,
                      float randomness, bool fadeOut) {
  auto [get, set] = RotationOffset(Handle(target));
  return Bind(
      Tweens::Shake(get, set, duration, strengthDegrees, vibrato, randomness, false, fadeOut),
      target);
}

}  // namespace engine
