#pragma once
// Tween shortcuts on transforms and on anything with a colour, an alpha or a text.
//
// Every shortcut binds its tween to the object it animates: the tween dies (OnKill only) when
// the object is destroyed, and Tweens::Kill(object) stops it. They run on the current engine's
// tween manager (Tweens::). Positions and rotations come in world (DOMove, DORotate) and local
// (DOLocal...) forms; rotations take Euler angles in degrees (the Transform convention) and
// turn the shortest way. Punches and shakes act on the local values.
//
// The colour forms fit any class with `glm::vec4 color() const` and `SetColor(glm::vec4)`
// (graphics, materials), the alpha form any class with `float alpha()` and `SetAlpha(float)`
// (canvas groups), the text form any class with `text()` and `SetText(std::string)`. Objects of
// the store are bound through handles; plain objects by address (see tween_detail::Access).
#include <concepts>
#include <string>
#include <type_traits>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"

namespace engine {

// --- Transform ---
Tween DOMove(Transform* target, glm::vec3 end, float duration, bool snapping = false);
Tween DOMoveX(Transform* target, float end, float duration, bool snapping = false);
Tween DOMoveY(Transform* target, float end, float duration, bool snapping = false);
Tween DOMoveZ(Transform* target, float end, float duration, bool snapping = false);
Tween DOLocalMove(Transform* target, glm::vec3 end, float duration, bool snapping = false);
Tween DOLocalMoveX(Transform* target, float end, float duration, bool snapping = false);
Tween DOLocalMoveY(Transform* target, float end, float duration, bool snapping = false);
Tween DOLocalMoveZ(Transform* target, float end, float duration, bool snapping = false);
Tween DORotate(Transform* target, glm::vec3 endEulerDegrees, float duration);
Tween DOLocalRotate(Transform* target, glm::vec3 endEulerDegrees, float duration);
Tween DORotateQuaternion(Transform* target, glm::quat end, float duration);
Tween DOLocalRotateQuaternion(Transform* target, glm::quat end, float duration);
Tween DOScale(Transform* target, glm::vec3 end, float duration);
Tween DOScale(Transform* target, float end, float duration);
Tween DOScaleX(Transform* target, float end, float duration);
Tween DOScaleY(Transform* target, float end, float duration);
Tween DOScaleZ(Transform* target, float end, float duration);
Tween DOPunchPosition(Transform* target, glm::vec3 punch, float duration, int vibrato = 10,
                      float elasticity = 1.0f, bool snapping = false);
Tween DOPunchScale(Transform* target, glm::vec3 punch, float duration, int vibrato = 10,
                   float elasticity = 1.0f);
Tween DOPunchRotation(Transform* target, glm::vec3 punchEulerDegrees, float duration,
                      int vibrato = 10, float elasticity = 1.0f);
Tween DOShakePosition(Transform* target, float duration, glm::vec3 strength, int vibrato = 10,
                      float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
Tween DOShakePosition(Transform* target, float duration, float strength = 1.0f, int vibrato = 10,
                      float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
Tween DOShakeScale(Transform* target, float duration, glm::vec3 strength, int vibrato = 10,
                   float randomness = 90.0f, bool fadeOut = true);
Tween DOShakeRotation(Transform* target, float duration, glm::vec3 strengthDegrees,
                      int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);

// --- Anything with a colour, an alpha or a text ---
template <class T>
concept HasTweenColor = requires(T& t, glm::vec4 c) {
  { t.color() } -> std::convertible_to<glm::vec4>;
  t.SetColor(c);
};
template <class T>
concept HasTweenAlpha = requires(T& t, float a) {
  { t.alpha() } -> std::convertible_to<float>;
  t.SetAlpha(a);
};
template <class T>
concept HasTweenText = requires(T& t, std::string s) {
  { t.text() } -> std::convertible_to<std::string>;
  t.SetText(s);
};

namespace tween_detail {

// How a shortcut reaches its target: objects of the store through a handle (a destroyed object
// is never touched, and its tweens die with it); plain objects (a material, say) directly, bound
// by address only, so their owner kills the tweens (Tweens::Kill(target)) before freeing them.
template <class T>
class Access {
 public:
  static constexpr bool kStored = std::is_base_of_v<Object, T>;
  explicit Access(T* target) : target_(target) {}
  T* get() const {
    if constexpr (kStored) {
      return target_.Get();
    } else {
      return target_;
    }
  }

 private:
  std::conditional_t<kStored, Ref<T>, T*> target_;
};

template <class T>
Tween Bind(Tween tween, T* target) {
  if constexpr (std::is_base_of_v<Object, T>) {
    return tween.SetTarget(static_cast<const Object*>(target));
  } else {
    return tween.SetTarget(static_cast<const void*>(target));
  }
}

}  // namespace tween_detail

// Fades the alpha of the colour; red, green and blue stay whatever they are meanwhile.
template <HasTweenColor T>
Tween DOFade(T* target, float endAlpha, float duration) {
  tween_detail::Access<T> a(target);
  return tween_detail::Bind(
      Tweens::ToAlpha([a] { return a.get() ? glm::vec4(a.get()->color()) : glm::vec4(0.0f); },
                      [a](glm::vec4 c) {
                        if (T* t = a.get()) t->SetColor(c);
                      },
                      endAlpha, duration),
      target);
}

template <HasTweenAlpha T>
requires(!HasTweenColor<T>) Tween DOFade(T* target, float endAlpha, float duration) {
  tween_detail::Access<T> a(target);
  return tween_detail::Bind(
      Tweens::To<float>([a] { return a.get() ? static_cast<float>(a.get()->alpha()) : 0.0f; },
                        [a](float v) {
                          if (T* t = a.get()) t->SetAlpha(v);
                        },
                        endAlpha, duration),
      target);
}

template <HasTweenColor T>
Tween DOColor(T* target, glm::vec4 end, float duration) {
  tween_detail::Access<T> a(target);
  return tween_detail::Bind(
      Tweens::To<glm::vec4>([a] { return a.get() ? glm::vec4(a.get()->color()) : glm::vec4(0.0f); },
                            [a](glm::vec4 c) {
                              if (T* t = a.get()) t->SetColor(c);
                            },
                            end, duration),
      target);
}

// Types `end` over the current text (see TweenManager::ToText for the options).
template <HasTweenText T>
Tween DOText(T* target, std::string end, float duration, TextOptions options = {}) {
  tween_detail::Access<T> a(target);
  return tween_detail::Bind(
      Tweens::ToText([a] { return a.get() ? std::string(a.get()->text()) : std::string(); },
                     [a](const std::string& s) {
                       if (T* t = a.get()) t->SetText(s);
                     },
                     std::move(end), duration, std::move(options)),
      target);
}

}  // namespace engine
