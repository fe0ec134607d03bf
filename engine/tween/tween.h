#pragma once
// Tween handles.
//
// A Tween is a small value (manager, slot, generation) naming a tween that lives in the
// TweenManager's pooled storage. Every call on a handle whose tween has died (completed with
// autoKill, killed, its target destroyed, its manager gone) is a harmless no-op, and the queries
// return the values of a dead tween (inactive, not playing, zero times).
//
// Timeline of one tween: an optional delay, then `loops` runs of `Duration(false)` seconds
// (-1 loops: forever). Callbacks, in the order they can occur within one update:
//   OnStart        once, the first time the tween runs after its delay (again after Rewind/Restart)
//   OnPlay         each time it enters its playing state after the delay: at its first run and
//                  after Play() resumed it. Not raised when the tween completes at once (zero
//                  length, Complete() before it ran).
//   OnUpdate       after every step that applied a value (also Goto)
//   OnStepComplete at the end of each loop
//   OnComplete     when the last loop ends (updates, Complete(), Goto to the end)
//   OnKill         when the tween dies, for whatever reason (after OnComplete with autoKill)
//   OnPause        when Pause() stops a playing tween
// Kill(false) raises only OnKill. A tween with zero length completes on its first update with
// OnStart, OnUpdate, OnStepComplete, OnComplete (and OnKill with autoKill).
//
// Settings that change the timeline (delay, loops, speed basis, From) are taken before the tween
// has started and while it is not inside a sequence; later they are refused with a warning.
// Tweens inside a sequence are run by it: control calls on them are refused with a warning.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/tween/ease.h"

namespace engine {

class Object;
class TweenManager;

enum class LoopType : std::uint8_t {
  Restart,      // each loop starts again from the start value
  Yoyo,         // every other loop runs backwards
  Incremental,  // each loop continues from where the previous ended (start += change)
};

enum class ScrambleMode { None, All, Uppercase, Lowercase, Numerals, Custom };

// How a text tween reveals its end text (see TweenManager::ToText).
struct TextOptions {
  bool richText = false;                       // tags are kept whole and never counted as letters
  ScrambleMode scramble = ScrambleMode::None;  // what fills the unrevealed part
  std::string scrambleChars;                   // for ScrambleMode::Custom
};

using TweenCallback = std::function<void()>;

class Tween {
 public:
  Tween() = default;

  // --- Settings (chainable) ---
  Tween& SetEase(Ease ease, float param1 = 0.0f, float param2 = 0.0f);
  Tween& SetDelay(float seconds);
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Run on unscaled (real) time instead of the game's scaled time.
  Tween& SetUnscaledTime(bool unscaled = true);
  // Kill the tween when it completes (default). Off: it stays, complete, for Restart/Goto.
  Tween& SetAutoKill(bool autoKill = true);
  // The end value is an offset from the value the tween starts from.
  Tween& SetRelative(bool relative = true);
  // The duration given at creation is a speed (units per second; degrees per second for
  // rotations); the duration becomes distance / speed when the tween starts.
  Tween& SetSpeedBased(bool speedBased = true);
  // Run from the given value to the current one: the given value is applied at once.
  Tween& From(bool relative = false);
  // Bind to an object: the tween dies (OnKill only) once the object is destroyed, and
  // TweenManager::Kill(target) finds it.
  Tween& SetTarget(const Object* target);
  // Identity only (for Kill by target), with an optional liveness test checked every update.
  Tween& SetTarget(const void* key, std::function<bool()> alive = {});

  Tween& OnStart(TweenCallback callback);
  Tween& OnPlay(TweenCallback callback);
  Tween& OnPause(TweenCallback callback);
  Tween& OnUpdate(TweenCallback callback);
  Tween& OnStepComplete(TweenCallback callback);
  Tween& OnComplete(TweenCallback callback);
  Tween& OnKill(TweenCallback callback);

  // --- Control ---
  void Play();  // resume a paused tween (no effect once complete: use Restart)
  void Pause();
  void TogglePause();
  void Restart(bool includeDelay = true);
  void Rewind(bool includeDelay = true);  // back to the start value, paused
  // Jump to `time` seconds of the whole timeline (loops included, delay excluded). Sequence
  // callbacks and the callbacks of nested tweens on the way are skipped; OnUpdate is raised, and
  // OnComplete when the jump lands on the end.
  void Goto(float time, bool andPlay = false);
  void Kill(bool complete = false);
  void Complete();  // jump to the end with callbacks; ignored for infinite loops

  // --- State ---
  bool IsActive() const;
  bool IsPlaying() const;
  bool IsComplete() const;
  float Elapsed(bool includeLoops = true) const;
  float ElapsedPercentage(bool includeLoops = true) const;
  // Infinite loops give +infinity with includeLoops.
  float Duration(bool includeLoops = true) const;
  float Delay() const;
  int Loops() const;
  int CompletedLoops() const;

  explicit operator bool() const { return IsActive(); }
  friend bool operator==(const Tween& a, const Tween& b) {
    return a.manager_ == b.manager_ && a.serial_ == b.serial_ && a.index_ == b.index_ &&
           a.generation_ == b.generation_;
  }

 protected:
  friend class TweenManager;
  friend class Sequence;
  Tween(TweenManager* manager, std::uint64_t serial, std::uint32_t index, std::uint32_t generation)
      : manager_(manager), serial_(serial), index_(index), generation_(generation) {}
  // The manager when it is still alive, else nullptr.
  TweenManager* manager() const;

  TweenManager* manager_ = nullptr;
  std::uint64_t serial_ = 0;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

// A timeline of tweens and callbacks, itself a tween (default ease Linear). The tweens added are
// owned by the sequence from then on: it runs them, and they die with it (each with OnKill). A
// sequence is built before it starts (the first update); adding to a started or nested
// sequence, or adding a tween that has started, is refused with a warning.
//
// Running rules:
// - A nested tween reads its start value when the play head first reaches it, so tweens queued
//   on one property continue from each other. Its delay counts as part of its place.
// - Within one step the entries are visited in order of their start times (backwards when the
//   play head moves back, as in yoyo loops), so several tweens on one property settle on the
//   value that belongs to the new time. Callbacks fire when the play head passes them, after the
//   tweens placed before them have run up to the callback's time: one long step keeps the order
//   of many short ones.
// - Restart loops replay every callback each loop; yoyo loops fire a callback once per pass, and
//   the one at the turning point once per turn.
// - A nested tween whose target is gone is dropped (OnKill); the rest of the sequence goes on.
// - Goto moves the play head without firing callbacks on the way; Complete and Kill(true) run
//   to the end with them.
class Sequence : public Tween {
 public:
  Sequence() = default;

  Sequence& Append(Tween tween);   // at the current end
  Sequence& Prepend(Tween tween);  // at 0, moving everything else later
  Sequence& Join(Tween tween);     // at the start of the last tween added
  Sequence& Insert(float time, Tween tween);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(TweenCallback callback);
  Sequence& InsertCallback(float time, TweenCallback callback);

 private:
  friend class TweenManager;
  explicit Sequence(const Tween& tween) : Tween(tween) {}
};

}  // namespace engine
