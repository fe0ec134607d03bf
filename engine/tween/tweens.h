#pragma once
// The static tween API: the same calls as TweenManager, on TweenManager::Require() (the running
// engine's manager, made on first use). Without an engine or a manager set as current, a call
// logs an error and returns a dead handle, on which every further call is a no-op. The calls by
// target act on Current() and do nothing when there is none.
#include <string>

#include "engine/tween/tween_manager.h"

namespace engine {

class Tweens {
 public:
  template <class T>
  static Tween To(TweenGetter<std::type_identity_t<T>> getter,
                  TweenSetter<std::type_identity_t<T>> setter, T end, float duration) {
    TweenManager* m = Require();
    return m ? m->To<T>(std::move(getter), std::move(setter), end, duration) : Tween();
  }
  static Tween ToAlpha(TweenGetter<glm::vec4> getter, TweenSetter<glm::vec4> setter, float endAlpha,
                       float duration);
  static Tween ToText(TweenGetter<std::string> getter, TextSetter setter, std::string end,
                      float duration, TextOptions options = {});
  static Tween Punch(TweenGetter<glm::vec3> getter, TweenSetter<glm::vec3> setter, glm::vec3 punch,
                     float duration, int vibrato = 10, float elasticity = 1.0f);
  static Tween Shake(TweenGetter<glm::vec3> getter, TweenSetter<glm::vec3> setter, float duration,
                     glm::vec3 strength, int vibrato = 10, float randomness = 90.0f,
                     bool snapping = false, bool fadeOut = true);
  static Tween Virtual(float from, float to, float duration, std::function<void(float)> onValue);
  static Tween DelayedCall(float delay, TweenCallback callback, bool unscaledTime = false);
  static Sequence CreateSequence();

  static int Kill(const void* target, bool complete = false);
  static int Complete(const void* target);
  static int Pause(const void* target);
  static int Play(const void* target);
  static bool IsTweening(const void* target);
  // Objects are keyed by their Object address, as SetTarget(const Object*) stores them.
  static int Kill(const Object* target, bool complete = false) {
    return Kill(static_cast<const void*>(target), complete);
  }
  static int Complete(const Object* target) { return Complete(static_cast<const void*>(target)); }
  static int Pause(const Object* target) { return Pause(static_cast<const void*>(target)); }
  static int Play(const Object* target) { return Play(static_cast<const void*>(target)); }
  static bool IsTweening(const Object* target) {
    return IsTweening(static_cast<const void*>(target));
  }
  static int KillAll(bool complete = false);

 private:
  static TweenManager* Require();
};

}  // namespace engine
