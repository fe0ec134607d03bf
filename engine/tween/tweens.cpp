/*
 * Forwards static tween calls to a manager looked up afresh on each call, so no state is held
 * here. Calls that create something go through Require, which may make the manager, and fall back
 * to an empty handle. Calls by target and KillAll ask only for the current manager and answer 0 or
 * false without one.
 */
#include "engine/tween/tweens.h"

namespace engine {

// Shared by the creating calls below and by the To template in the header.
TweenManager* Tweens::Require() {
  return TweenManager::Require();
}

Tween Tweens::ToAlpha(TweenGetter<glm::vec4> getter, TweenSetter<glm::vec4> setter, float endAlpha,
                      float duration) {
  TweenManager* m = Require();
  // The callables are by-value parameters, so moving them on spares a second copy of whatever they
  // capture.
  return m ? m->ToAlpha(std::move(getter), std::move(setter), endAlpha, duration) : Tween();
}

Tween Tweens::ToText(TweenGetter<std::string> getter, TextSetter setter, std::string end,
                     float duration, TextOptions options) {
  TweenManager* m = Require();
  return m ? m->ToText(std::move(getter), std::move(setter), std::move(end), duration,
                       std::move(options))
           : Tween();
}

Tween Tweens::Punch(TweenGetter<glm::vec3> getter, TweenSetter<glm::vec3> setter, glm::vec3 punch,
                    float duration, int vibrato, float elasticity) {
  TweenManager* m = Require();
  return m ? m->Punch(std::move(getter), std::move(setter), punch, duration, vibrato, elasticity)
           : Tween();
}

Tween Tweens::Shake(TweenGetter<glm::vec3> getter, TweenSetter<glm::vec3> setter, float duration,
                    glm::vec3 strength, int vibrato, float randomness, bool snapping,
                    bool fadeOut) {
  TweenManager* m = Require();
  return m ? m->Shake(std::move(getter), std::move(setter), duration, strength, vibrato, randomness,
                      snapping, fadeOut)
           : Tween();
}

Tween Tweens::Virtual(float from, float to, float duration, std::function<void(float)> onValue) {
  TweenManager* m = Require();
  return m ? m->Virtual(from, to, duration, std::move(onValue)) : Tween();
}

Tween Tweens::DelayedCall(float delay, TweenCallback callback, bool unscaledTime) {
  TweenManager* m = Require();
  // Without a manager the callback is dropped uncalled, so a caller cannot count on it running.
  return m ? m->DelayedCall(delay, std::move(callback), unscaledTime) : Tween();
}

Sequence Tweens::CreateSequence() {
  TweenManager* m = Require();
  return m ? m->CreateSequence() : Sequence();
}

int Tweens::Kill(const void* target, bool complete) {
  // Current is null until an engine makes its first tween, when there is nothing to kill; Require
  // would build a manager just to search it.
  TweenManager* m = TweenManager::Current();
  return m ? m->Kill(target, complete) : 0;
}
int Tweens::Complete(const void* target) {
  TweenManager* m = TweenManager::Current();
  return m ? m->Complete(target) : 0;
}
int Tweens::Pause(const void* target) {
  TweenManager* m = TweenManager::Current();
  return m ? m->Pause(target) : 0;
}
int Tweens::Play(const void* target) {
  TweenManager* m = TweenManager::Current();
  return m ? m->Play(target) : 0;
}
bool Tweens::IsTweening(const void* target) {
  TweenManager* m = TweenManager::Current();
  // The null test comes first and short-circuits the call.
  return m && m->IsTweening(target);
}
int Tweens::KillAll(bool complete) {
  TweenManager* m = TweenManager::Current();
  return m ? m->KillAll(complete) : 0;
}

}  // namespace engine
