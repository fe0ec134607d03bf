#pragma once
// The tween manager: storage and per-frame update of every tween of one engine.
//
// Tweens live in pooled slots (a freed slot is reused by the next tween, handles carry a
// generation); a running tween costs no allocation per frame. The engine calls Update once per
// frame in its tween phase with the scaled and unscaled frame times. Tweens created during an
// update first run in the next one; a tween killed during an update (by a callback, say) is not
// stepped again. The static API in tweens.h and the shortcuts act on Current().
//
// Start values are read from the getter when a tween first runs after its delay, so a tween
// queued behind another in a sequence starts from where the first one left the property.
// Destroying the manager drops its tweens without callbacks. Main thread only, like the rest of
// the engine.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/tween/tween.h"

namespace engine {

template <class T>
using TweenGetter = std::function<T()>;
template <class T>
using TweenSetter = std::function<void(T)>;
using TextSetter = std::function<void(const std::string&)>;

template <class T>
inline constexpr bool kTweenable =
    std::is_same_v<T, float> || std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
    std::is_same_v<T, glm::vec4> || std::is_same_v<T, glm::quat>;

class GameObject;

// A live top-level tween or sequence as TweenManager::LiveTweens lists it (for tests and tools
// that look for what is still running).
struct LiveTween {
  Tween tween;
  const void* target = nullptr;          // the key Kill(target) finds; null without a target
  const Object* targetObject = nullptr;  // the object it is bound to (SetTarget(Object*))
  const GameObject* owner = nullptr;     // that object's scene object (the object itself for one)
  bool sequence = false;
  bool playing = false;
  bool unscaledTime = false;
  int loops = 1;  // -1: forever
};

class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The manager the static API uses: the one set with SetCurrent (tools, tests), else the
  // current engine's (nullptr when that engine has made no tween yet).
  static TweenManager* Current();
  // Current(), making the current engine's manager when needed; logs an error and gives
  // nullptr when there is neither.
  static TweenManager* Require();
  static void SetCurrent(TweenManager* manager);
  class Scope {
   public:
    explicit Scope(TweenManager& manager) : previous_(Current()) { SetCurrent(&manager); }
    ~Scope() { SetCurrent(previous_); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    TweenManager* previous_;
  };

  // One frame: scaled tweens advance by scaledDt, unscaled ones by unscaledDt.
  void Update(float scaledDt, float unscaledDt);

  // --- Creation ---
  // Tween a property from its value (when the tween starts) to `end`. Quaternions take the
  // shortest path. T is float, glm::vec2, glm::vec3, glm::vec4 (colours) or glm::quat.
  template <class T>
  Tween To(TweenGetter<std::type_identity_t<T>> getter, TweenSetter<std::type_identity_t<T>> setter,
           T end, float duration) {
    static_assert(kTweenable<T>, "tweens run on float, glm::vec2/3/4 or glm::quat");
    return Create(std::move(getter), std::move(setter), end, duration);
  }
  // Only the alpha of a colour; red, green and blue are read back on every step, so other code
  // may change them meanwhile.
  Tween ToAlpha(TweenGetter<glm::vec4> getter, TweenSetter<glm::vec4> setter, float endAlpha,
                float duration);
  // Types `end` over the text the property holds when the tween starts: the first letters of
  // `end` appear one after the other, the rest shows the old text's remaining letters, or
  // random characters when scrambling. UTF-8 aware.
  Tween ToText(TweenGetter<std::string> getter, TextSetter setter, std::string end, float duration,
               TextOptions options = {});
  // Punch: swings around the start value towards start + punch and back, `vibrato` swings,
  // elasticity 0..1 how far it swings back past the start; ends on the start value.
  Tween Punch(TweenGetter<glm::vec3> getter, TweenSetter<glm::vec3> setter, glm::vec3 punch,
              float duration, int vibrato = 10, float elasticity = 1.0f);
  // Shake: `vibrato` random moves per second within `strength` (per axis; 0 keeps an axis
  // still), each turning at most `randomness` degrees away from a reversal; ends on the start
  // value. Snapping rounds the values; fadeOut shrinks the moves towards the end.
  Tween Shake(TweenGetter<glm::vec3> getter, TweenSetter<glm::vec3> setter, float duration,
              glm::vec3 strength, int vibrato = 10, float randomness = 90.0f, bool snapping = false,
              bool fadeOut = true);
  // A float running from `from` to `to`, handed to `onValue` at each step.
  Tween Virtual(float from, float to, float duration, std::function<void(float)> onValue);
  // Calls `callback` after `delay` seconds (a zero-length tween with a delay).
  Tween DelayedCall(float delay, TweenCallback callback, bool unscaledTime = false);
  Sequence CreateSequence();

  // --- By target (top-level tweens only; the ones inside sequences go with their sequence) ---
  int Kill(const void* target, bool complete = false);
  int Complete(const void* target);
  int Pause(const void* target);
  int Play(const void* target);
  bool IsTweening(const void* target) const;
  // Objects are keyed by their Object address, as SetTarget(const Object*) stores them.
  int Kill(const Object* target, bool complete = false) {
    return Kill(static_cast<const void*>(target), complete);
  }
  int Complete(const Object* target) { return Complete(static_cast<const void*>(target)); }
  int Pause(const Object* target) { return Pause(static_cast<const void*>(target)); }
  int Play(const Object* target) { return Play(static_cast<const void*>(target)); }
  bool IsTweening(const Object* target) const {
    return IsTweening(static_cast<const void*>(target));
  }
  int KillAll(bool complete = false);

  // Live top-level tweens and sequences, and how many of those are playing.
  int ActiveCount() const;
  // The live top-level tweens and sequences, in the order they were made (slot reuse aside).
  std::vector<LiveTween> LiveTweens() const;
  int PlayingCount() const;
  // Seeds the random source of shakes and scrambles (for reproducible runs).
  void SetRandomSeed(std::uint32_t seed);

  struct Impl;

 private:
  friend class Tween;
  friend class Sequence;
  Tween Create(TweenGetter<float> getter, TweenSetter<float> setter, float end, float duration);
  Tween Create(TweenGetter<glm::vec2> getter, TweenSetter<glm::vec2> setter, glm::vec2 end,
               float duration);
  Tween Create(TweenGetter<glm::vec3> getter, TweenSetter<glm::vec3> setter, glm::vec3 end,
               float duration);
  Tween Create(TweenGetter<glm::vec4> getter, TweenSetter<glm::vec4> setter, glm::vec4 end,
               float duration);
  Tween Create(TweenGetter<glm::quat> getter, TweenSetter<glm::quat> setter, glm::quat end,
               float duration);
  Tween Handle(std::uint32_t index) const;

  std::unique_ptr<Impl> impl_;
  std::uint64_t serial_;
};

}  // namespace engine
