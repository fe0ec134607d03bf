// Index
// [SECTION] Slots and tracks
// [SECTION] Live managers and the current one
// [SECTION] Impl: storage and callbacks
// [SECTION] Impl: start-up and values
// [SECTION] Impl: moving along the timeline
// [SECTION] Impl: sequences
// [SECTION] Impl: control
// [SECTION] TweenManager
// [SECTION] Tween and Sequence handles
#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <variant>
#include <vector>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "engine/core/component.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/runtime/engine.h"
#include "engine/tween/tween_effects.h"
#include "engine/tween/tween_service.h"

namespace engine {

//-----------------------------------------------------------------------------
// [SECTION] Slots and tracks
//-----------------------------------------------------------------------------
namespace {

// Means "no slot": a tween without a parent, or a sequence entry that holds a callback. It is
// larger than a real index, so Get() turns it into nullptr.
constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
// Bound on the loop-end callbacks one step raises (a tiny looping tween after a long frame).
constexpr int kMaxStepCallbacks = 1024;

// Each value is both a bit position in Slot::callbackMask and an index into CallbackSet::fn, so
// the numbering must stay dense and start at 0.
enum CallbackKind : int {
  kOnStart,
  kOnPlay,
  kOnPause,
  kOnUpdate,
  kOnStepComplete,
  kOnComplete,
  kOnKill,
  kCallbackCount
};

template <class T>
struct PropertyTrack {
  // The value written is start + change * k. TweenManager::Create fills this struct by position,
  // so reordering the members means changing those initialisers too.
  TweenSetter<T> set;  // what every step touches comes first
  T start{};
  T change{};
  T given{};  // end value as asked for (an offset when relative)
  TweenGetter<T> get;
};

// Keeps the end rotation instead of a difference because steps interpolate with slerp. `given`
// stays as the caller passed it until start-up, when it is normalised and, if relative, combined
// with the start.
struct QuatTrack {
  TweenGetter<glm::quat> get;
  TweenSetter<glm::quat> set;
  glm::quat given{1, 0, 0, 0};
  glm::quat start{1, 0, 0, 0};
  glm::quat end{1, 0, 0, 0};
};

// Only alpha is stored. The getter supplies the rest of the colour anew at each step, so other
// code can change red, green and blue while the fade runs.
struct AlphaTrack {
  TweenGetter<glm::vec4> get;
  TweenSetter<glm::vec4> set;
  float given = 0, start = 0, change = 0;
};

struct TextData {
  TweenGetter<std::string> get;
  TextSetter set;
  std::string end, start;
  TextOptions options;
  std::string buffer;  // reused every step
};
// Held apart so that the rare text tween does not make every slot large.
struct TextTrack {
  // Made together with the track, so ToText can fill it at once. The unique_ptr also makes Track
  // movable but not copyable.
  std::unique_ptr<TextData> data = std::make_unique<TextData>();
};

// `start` is read once at start-up and each step adds an offset to it, so the value returns to
// `start` when the punch ends.
struct PunchTrack {
  TweenGetter<glm::vec3> get;
  TweenSetter<glm::vec3> set;
  glm::vec3 punch{0.0f}, start{0.0f};
  int vibrato = 10;
  float elasticity = 1.0f;
};

struct ShakeTrack {
  TweenGetter<glm::vec3> get;
  TweenSetter<glm::vec3> set;
  glm::vec3 strength{0.0f}, start{0.0f};
  int vibrato = 10;
  float randomness = 90.0f;
  bool snapping = false, fadeOut = true;
  // Drawn at start-up from the duration and the manager's random generator, then kept, so
  // replaying the tween repeats the same shake.
  std::vector<glm::vec3> points;
};

struct SequenceEntry {
  float time = 0;
  std::uint32_t index = kNone;  // kNone: a callback entry
  // Checked by Get(), so an entry whose tween has died resolves to nullptr and is passed over
  // instead of reaching a slot's next user.
  std::uint32_t generation = 0;
  TweenCallback callback;
};

struct SequenceTrack {
  std::vector<SequenceEntry> entries;
  float lastStart = 0;  // where Join places the next tween
  float local = -1;     // play head; -1 = before the start, so callbacks at 0 fire
  // Set when the sequence starts or becomes nested. From then on the entries keep their number and
  // order, which the loops in RenderSequence depend on while callbacks run.
  bool locked = false;
};

using Track = std::variant<std::monostate, PropertyTrack<float>, PropertyTrack<glm::vec2>,
                           PropertyTrack<glm::vec3>, PropertyTrack<glm::vec4>, QuatTrack,
                           AlphaTrack, TextTrack, PunchTrack, ShakeTrack, SequenceTrack>;

// Dead lies between Kill() and Release(): handles no longer resolve, but the slot's contents stay
// in place for code still running from it.
enum class SlotState : std::uint8_t { Free, Alive, Dead };

struct Slot {
  // Hot: read by every update, kept together at the front.
  std::uint32_t generation = 1;
  SlotState state = SlotState::Free;
  Ease ease = kDefaultEase;
  LoopType loopType = LoopType::Restart;
  bool unscaled = false, autoKill = true, relative = false, speedBased = false;
  bool playing = true, complete = false, delayComplete = false, startupDone = false;
  // startupDone says the start values are known, startFired that OnStart was raised. They differ
  // after From() and Goto(), which read values without raising OnStart.
  bool startFired = false, playPending = true, sequence = false;
  bool hasTarget = false;  // a handle or a liveness test to check before each step
  float position = 0;      // within the current loop
  float duration = 0;      // one loop; a speed until resolved for speed-based tweens
  float delay = 0;
  float delayElapsed = 0;
  float param1 = 0, param2 = 0;
  // The index of the loop being played. It stays at loops - 1 once the tween is complete, which is
  // why FullPosition, MoveTo and CompletedLoops look at `complete` first.
  int completedLoops = 0;
  int loops = 1;  // -1: forever
  // Slot index of the owning sequence. A tween with a parent is skipped by Update and is moved by
  // RunNested instead.
  std::uint32_t parent = kNone;
  // One bit for each CallbackKind that has a function, so steps without callbacks need not follow
  // the pointer to the cold set.
  std::uint32_t callbackMask = 0;
  Track track;
  // Cold.
  float distance = -1;  // for speed-based tweens, known at start-up
  // Compared as an address when tweens are looked up by target, and not dereferenced here; a plain
  // object bound this way may already be gone.
  const void* targetKey = nullptr;
  bool hasRef = false;
  RefBase targetRef;
  std::function<bool()> targetAlive;
  std::unique_ptr<struct CallbackSet> callbacks;  // made when the first callback is set
};

struct CallbackSet {
  std::array<TweenCallback, kCallbackCount> fn;
};

// Slots in fixed chunks: indexing is a shift and a mask, and a slot never moves, so references
// stay valid while callbacks create tweens.
class SlotStore {
 public:
  static constexpr std::uint32_t kChunkBits = 8;
  static constexpr std::uint32_t kChunkSize = 1u << kChunkBits;

  // Index 300 is chunk 1 (300 >> 8), slot 44 (300 & 255).
  Slot& operator[](std::uint32_t i) { return chunks_[i >> kChunkBits][i & (kChunkSize - 1)]; }
  const Slot& operator[](std::uint32_t i) const {
    return chunks_[i >> kChunkBits][i & (kChunkSize - 1)];
  }
  std::uint32_t size() const { return size_; }
  // Adds a chunk when the existing ones are full and returns the new slot's index. The store does
  // not shrink; freed slots come back through Impl::freeList.
  std::uint32_t Grow() {
    if (size_ == chunks_.size() * kChunkSize) {
      chunks_.push_back(std::make_unique<Slot[]>(kChunkSize));
    }
    return size_++;
  }
  template <class F>
  int Count(F&& f) const {
    // Visits free and dead slots as well, so the predicate has to test the state itself.
    int n = 0;
    for (std::uint32_t i = 0; i < size_; ++i) n += f((*this)[i]) ? 1 : 0;
    return n;
  }

 private:
  std::vector<std::unique_ptr<Slot[]>> chunks_;
  std::uint32_t size_ = 0;
};

// Tells MoveTo which side effects a move may have. The value is applied in every mode.
struct Mode {
  bool callbacks;   // loop ends, completion, sequence callbacks, nested tweens' callbacks
  bool onUpdate;    // OnUpdate
  bool completion;  // OnComplete and autoKill on reaching the end
};
// Playing raises everything. Goto skips loop ends and sequence callbacks but still completes, and
// so may kill the tween. Silent moves serve rewinds and the nested tweens of a sequence moved
// without callbacks.
constexpr Mode kUpdateMode{true, true, true};
constexpr Mode kGotoMode{false, true, true};
constexpr Mode kSilentMode{false, false, false};

template <class T>
struct IsProperty : std::false_type {};
template <class T>
struct IsProperty<PropertyTrack<T>> : std::true_type {};

float Distance(float v) {
  return std::abs(v);
}
template <class V>
float Distance(const V& v) {
  return glm::length(v);
}

// Negative, NaN and infinite times all become 0, so durations and time steps are finite from here
// on.
float SafeTime(float t) {
  return std::isfinite(t) && t > 0.0f ? t : 0.0f;
}

// A degenerate quaternion (all zero, say from uninitialised data) counts as no rotation rather
// than spreading NaNs into the transform.
glm::quat SafeNormalize(glm::quat q) {
  float len = glm::length(q);
  return len > 1e-6f && std::isfinite(len) ? q / len : glm::quat(1, 0, 0, 0);
}

void Warn(std::string_view message) {
  Debug::LogWarning(fmt::format("[Tween] {}", message));
}

}  // namespace

//-----------------------------------------------------------------------------
// [SECTION] Live managers and the current one
//-----------------------------------------------------------------------------
namespace {

struct LiveManager {
  // The address alone is not enough: a new manager may be created where an old one stood. The
  // serial tells the two apart.
  const TweenManager* manager;
  std::uint64_t serial;
};

// Lookup only: which managers exist, so that handles outliving theirs stay harmless.
std::vector<LiveManager>& LiveManagers() {
  static std::vector<LiveManager> live;
  return live;
}

std::uint64_t NextSerial() {
  // Counts from 1, so the serial 0 of a default-constructed Tween belongs to no manager.
  static std::uint64_t next = 0;
  return ++next;
}

// Returned by reference because SetCurrent and the destructor assign through it.
TweenManager*& CurrentManager() {
  static TweenManager* current = nullptr;
  return current;
}

}  // namespace

//-----------------------------------------------------------------------------
// [SECTION] Impl: storage and callbacks
//-----------------------------------------------------------------------------
struct TweenManager::Impl {
  SlotStore slots;
  std::vector<std::uint32_t> freeList;
  std::vector<std::uint32_t> active;    // top-level tweens in creation order
  // Slots listed here are not in freeList yet, so Allocate cannot hand one out while a callback,
  // Update or a loop over `active` may still refer to it.
  std::vector<std::uint32_t> released;  // killed, freed at the next safe point
  bool updating = false;
  // Set when a tween dies or joins a sequence, so that Compact can return at once when there is
  // nothing to tidy.
  bool dirty = false;
  // Counts nested runs of user code, including getters and setters. Compact does nothing while it
  // is above zero.
  int depth = 0;  // callbacks running
  // Starts from a fixed seed, so the same order of calls gives the same shakes and scrambled
  // letters until SetRandomSeed is used.
  std::mt19937 random{0x7eed5u};

  struct Depth {
    // Tied to a scope so the count falls again on each way out, an exception from user code
    // included.
    explicit Depth(Impl& impl) : impl(impl) { ++impl.depth; }
    ~Depth() { --impl.depth; }
    Impl& impl;
  };

  // The test behind every handle: the index must exist, the slot must be alive and the generation
  // must match. Kill() raises the generation, so old handles fail even after the slot is used
  // again.
  Slot* Get(std::uint32_t index, std::uint32_t generation) {
    if (index >= slots.size()) return nullptr;
    Slot& s = slots[index];
    return s.state == SlotState::Alive && s.generation == generation ? &s : nullptr;
  }
  bool Alive(std::uint32_t index, std::uint32_t generation) {
    return Get(index, generation) != nullptr;
  }

  std::uint32_t Allocate(Track track, float duration) {
    std::uint32_t index;
    if (!freeList.empty()) {
      index = freeList.back();
      freeList.pop_back();
    } else {
      index = slots.Grow();
    }
    Slot& s = slots[index];
    // The generation survives the reset. Starting again from 1 would let a handle to an earlier
    // tween in this slot match the new one.
    std::uint32_t generation = s.generation;
    s = Slot{};
    s.generation = generation;
    s.state = SlotState::Alive;
    s.duration = SafeTime(duration);
    s.track = std::move(track);
    // Goes on the update list at once, even in the middle of an update. Update and ForTarget take
    // the list's size first and walk by index, because this push may move the list's storage.
    active.push_back(index);
    return index;
  }

  // Drops the captured functions and references so they do not live on in an idle slot. The
  // generation needs no change here, as Kill() has already raised it.
  void Release(std::uint32_t index) {
    Slot& s = slots[index];
    s.track = std::monostate{};
    s.targetAlive = nullptr;
    s.targetRef = RefBase();
    s.state = SlotState::Free;
    s.callbacks.reset();
    freeList.push_back(index);
  }

  // Drops dead and nested tweens from the update list and frees killed slots, when no
  // callback can still be running from one of them.
  void Compact() {
    // Refusing while user code or an update runs keeps two promises: references to a killed slot's
    // contents stay valid, and `active` does not shrink under a loop that is walking it. The dirty
    // flag stays set, so a later call does the work.
    if (!dirty || depth > 0 || updating) return;
    // Must go together with the releases below. If a freed index stayed in the list, reuse would
    // add it a second time and the new tween would be updated twice per frame. Nested tweens leave
    // the list but keep their slots.
    std::erase_if(active, [this](std::uint32_t i) {
      return slots[i].state != SlotState::Alive || slots[i].parent != kNone;
    });
    for (std::uint32_t i : released) Release(i);
    released.clear();
    dirty = false;
  }

  static void SetCallback(Slot& s, CallbackKind kind, TweenCallback fn) {
    // An empty function clears the bit, which is how a callback is removed. Fire() also relies on
    // this to notice that a callback removed itself while running.
    if (fn) {
      s.callbackMask |= 1u << kind;
    } else {
      s.callbackMask &= ~(1u << kind);
    }
    if (!s.callbacks) s.callbacks = std::make_unique<CallbackSet>();
    s.callbacks->fn[kind] = std::move(fn);
  }

  // Runs one callback; false when the tween died meanwhile. The callback is moved out while it
  // runs, so it may replace itself or kill its tween without destroying the running function.
  bool Fire(std::uint32_t index, std::uint32_t generation, CallbackKind kind) {
    Slot& s = slots[index];
    // Having no callback counts as success without a liveness test, so callers must already know
    // that the tween is alive.
    if (!(s.callbackMask & (1u << kind))) return true;
    // The set lives until the slot is released, which never happens inside a callback.
    CallbackSet& set = *s.callbacks;
    // While the function is out, the same callback triggered from within itself finds an empty
    // entry and does nothing, which stops endless recursion.
    TweenCallback fn = std::move(set.fn[kind]);
    set.fn[kind] = nullptr;
    if (fn) {
      Depth d(*this);
      fn();
    }
    if (!Alive(index, generation)) return false;
    // Put back only if the callback neither replaced itself (the entry is filled) nor removed
    // itself (the bit is clear).
    if (!set.fn[kind] && (s.callbackMask & (1u << kind))) set.fn[kind] = std::move(fn);
    return true;
  }

  void Kill(std::uint32_t index) {
    Slot& s = slots[index];
    if (s.state != SlotState::Alive) return;
    // Marked dead before user code runs: inside OnKill the tween's handles are already inactive,
    // and killing it again returns at the top.
    s.state = SlotState::Dead;
    ++s.generation;
    s.playing = false;
    dirty = true;
    released.push_back(index);
    if (auto* q = std::get_if<SequenceTrack>(&s.track)) {
      // The children die first, each with its own OnKill, so the sequence's OnKill runs after
      // theirs. Entries whose tween died earlier are skipped by the generation test.
      for (const SequenceEntry& e : q->entries) {
        if (e.index != kNone && Alive(e.index, e.generation)) Kill(e.index);
      }
    }
    if (s.callbackMask & (1u << kOnKill)) {
      TweenCallback fn = std::move(s.callbacks->fn[kOnKill]);
      s.callbacks->fn[kOnKill] = nullptr;
      if (fn) {
        Depth d(*this);
        fn();
      }
    }
  }

  // The liveness test is user code and may kill the tween itself, so callers check Alive() again
  // after a false result.
  bool TargetGone(std::uint32_t index) {
    Slot& s = slots[index];
    if (s.hasRef && !s.targetRef) return true;
    if (s.targetAlive) {
      Depth d(*this);
      return !s.targetAlive();
    }
    return false;
  }

  //---------------------------------------------------------------------------
  // [SECTION] Impl: start-up and values
  //---------------------------------------------------------------------------

  static void SetQuatEnd(Slot& s, QuatTrack& t, glm::quat end) {
    t.end = SafeNormalize(end);
    // q and -q are the same rotation, but slerp would take the long way between them when the dot
    // product is negative. t.start must be set before this is called.
    if (glm::dot(t.start, t.end) < 0.0f) t.end = -t.end;  // the shortest way round
    // The angle in degrees, which lets speed-based rotations count in degrees per second: a dot
    // product of 0.7071 is 45 degrees, doubled to 90. The clamp keeps rounding above 1 from giving
    // acos a bad argument.
    s.distance = glm::degrees(2.0f * std::acos(std::clamp(glm::dot(t.start, t.end), -1.0f, 1.0f)));
  }

  // Reads the start values (once). False when the tween died in the getter.
  bool Startup(std::uint32_t index, std::uint32_t generation) {
    Slot& s = slots[index];
    if (s.startupDone) return true;
    // Set before the getter runs, so a getter that moves this same tween does not start it a
    // second time.
    s.startupDone = true;
    Depth d(*this);
    std::visit(
        [&](auto& t) {
          using X = std::decay_t<decltype(t)>;
          if constexpr (IsProperty<X>::value) {
            using T = std::decay_t<decltype(t.given)>;
            t.start = t.get ? t.get() : T{};
            // Starting at 2 with 3 given, a relative tween ends at 5 (change 3) and an absolute
            // one at 3 (change 1).
            T end = s.relative ? t.start + t.given : t.given;
            t.change = end - t.start;
            s.distance = Distance(t.change);
          } else if constexpr (std::is_same_v<X, QuatTrack>) {
            t.start = SafeNormalize(t.get ? t.get() : glm::quat(1, 0, 0, 0));
            // Multiplying on the right applies the given rotation in the start rotation's own
            // axes.
            SetQuatEnd(s, t, s.relative ? t.start * t.given : t.given);
          } else if constexpr (std::is_same_v<X, AlphaTrack>) {
            t.start = t.get ? t.get().a : 0.0f;
            t.change = (s.relative ? t.start + t.given : t.given) - t.start;
            s.distance = std::abs(t.change);
          } else if constexpr (std::is_same_v<X, TextTrack>) {
            if (t.data->get) t.data->start = t.data->get();
          } else if constexpr (std::is_same_v<X, PunchTrack>) {
            t.start = t.get ? t.get() : glm::vec3(0.0f);
          } else if constexpr (std::is_same_v<X, ShakeTrack>) {
            t.start = t.get ? t.get() : glm::vec3(0.0f);
            // The duration is already final here: a shake has no distance, so a speed-based one
            // keeps its number as seconds.
            t.points =
                ShakePoints(t.strength, s.duration, t.vibrato, t.randomness, t.fadeOut, random);
          } else if constexpr (std::is_same_v<X, SequenceTrack>) {
            t.locked = true;
            // Stable, so entries with equal times keep their order in the list. RenderSequence
            // needs the order by time to decide who runs before a callback and who writes a shared
            // property last.
            std::stable_sort(
                t.entries.begin(), t.entries.end(),
                [](const SequenceEntry& x, const SequenceEntry& y) { return x.time < y.time; });
          }
        },
        s.track);
    return Alive(index, generation);
  }

  // Start values read and, for speed-based tweens, the duration known.
  bool EnsureStarted(std::uint32_t index, std::uint32_t generation) {
    // The start must be read first, because the distance is only known afterwards.
    if (!Startup(index, generation)) return false;
    Slot& s = slots[index];
    if (s.speedBased) {
      // Cleared at once, so a later call does not divide by a duration that is no longer a speed.
      s.speedBased = false;
      float speed = s.duration;
      if (s.distance < 0.0f) {
        Warn(
            "speed-based timing needs a value tween with a distance; the speed is used as the "
            "duration");
      } else {
        // A distance of 10 at speed 5 takes 2 seconds. A speed of 0 gives zero length, which
        // completes at once.
        s.duration = speed > 0.0f ? SafeTime(s.distance / speed) : 0.0f;
      }
    }
    return true;
  }

  // From(): the given value becomes the start, the current one the end, applied at once.
  bool ApplyFrom(std::uint32_t index, std::uint32_t generation, bool relative) {
    Slot& s = slots[index];
    bool supported = true;
    Depth d(*this);
    std::visit(
        [&](auto& t) {
          using X = std::decay_t<decltype(t)>;
          if constexpr (IsProperty<X>::value) {
            using T = std::decay_t<decltype(t.given)>;
            T current = t.get ? t.get() : T{};
            // With 10 as the current value, From(true) given -3 starts at 7 and changes by 3 to
            // end at 10 again. The flag set by SetRelative plays no part here.
            t.start = relative ? current + t.given : t.given;
            t.change = current - t.start;
            s.distance = Distance(t.change);
            if (t.set) t.set(t.start);
          } else if constexpr (std::is_same_v<X, QuatTrack>) {
            glm::quat current = SafeNormalize(t.get ? t.get() : glm::quat(1, 0, 0, 0));
            t.start = SafeNormalize(relative ? current * t.given : t.given);
            // Comes after t.start is assigned, since the shorter way round is chosen against it.
            SetQuatEnd(s, t, current);
            if (t.set) t.set(t.start);
          } else if constexpr (std::is_same_v<X, AlphaTrack>) {
            glm::vec4 c = t.get ? t.get() : glm::vec4(0.0f);
            float current = c.a;
            t.start = relative ? current + t.given : t.given;
            t.change = current - t.start;
            s.distance = std::abs(t.change);
            c.a = t.start;
            if (t.set) t.set(c);
          } else {
            supported = false;
          }
        },
        s.track);
    if (!supported) {
      Warn("From() works on value tweens (float, vectors, colours, alpha, rotations) only");
      return Alive(index, generation);
    }
    // Keeps Startup from reading the start again, which would replace the given value by the one
    // just applied. Looked up afresh because the setter may have killed the tween.
    if (Slot* alive = Get(index, generation)) alive->startupDone = true;
    return Alive(index, generation);
  }

  // Applies the value of `loop` at `pos` seconds into it. False when the tween died.
  bool ApplyValue(std::uint32_t index, std::uint32_t generation, int loop, float pos,
                  bool nestedCallbacks) {
    Slot& s = slots[index];
    float dur = s.duration;
    // A zero-length tween has no progress to divide, so it goes straight to its end value.
    float x = dur > 0.0f ? pos / dur : 1.0f;
    // Flipped before easing, so the way back retraces the same curve: 0.25 into loop 1 is
    // evaluated as 0.75.
    if (s.loopType == LoopType::Yoyo && (loop & 1)) x = 1.0f - x;
    float e = EvaluateEase(s.ease, x, s.param1, s.param2);
    // In loop 2 with e = 0.5, k is 2.5; a tween from 0 with change 4 is then at 10.
    float k = e + (s.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f);
    if (s.sequence) {
      // The eased time becomes the play head. It is clamped because some eases leave the range
      // 0..1, and a timeline has nothing before its start or after its end.
      return RenderSequence(index, generation, std::clamp(e * dur, 0.0f, dur), nestedCallbacks);
    }
    {
      Depth d(*this);
      ApplyTrack(s, e, k);
    }
    return Alive(index, generation);
  }

  // Writes the value of a non-sequence tween for eased progress e (k: e plus the offset of
  // incremental loops). Runs user setters: callers check the tween is still alive.
  void ApplyTrack(Slot& s, float e, float k) {
    // Plain values and alpha use k and so build up over Incremental loops. Rotations, texts,
    // punches and shakes use e and repeat the same motion instead. A delayed call has no value, so
    // nothing is written for it.
    std::visit(
        [&](auto& t) {
          using X = std::decay_t<decltype(t)>;
          if constexpr (IsProperty<X>::value) {
            if (t.set) t.set(t.start + t.change * k);
          } else if constexpr (std::is_same_v<X, QuatTrack>) {
            if (t.set) t.set(glm::slerp(t.start, t.end, e));
          } else if constexpr (std::is_same_v<X, AlphaTrack>) {
            // Read again on each step so that only alpha is overwritten; a colour kept from
            // start-up would undo changes made by others.
            glm::vec4 c = t.get ? t.get() : glm::vec4(0.0f);
            c.a = t.start + t.change * k;
            if (t.set) t.set(c);
          } else if constexpr (std::is_same_v<X, TextTrack>) {
            TextData& text = *t.data;
            // The buffer belongs to the track and is rewritten in place, so a setter that wants to
            // keep the text has to copy it.
            RevealText(text.start, text.end, e, text.options, random, text.buffer);
            if (text.set) text.set(text.buffer);
          } else if constexpr (std::is_same_v<X, PunchTrack>) {
            if (t.set) t.set(t.start + PunchOffset(t.punch, e, t.vibrato, t.elasticity));
          } else if constexpr (std::is_same_v<X, ShakeTrack>) {
            glm::vec3 v = t.start + ShakeOffset(t.points, e);
            if (t.snapping) v = glm::round(v);
            if (t.set) t.set(v);
          }
        },
        s.track);
  }

  //---------------------------------------------------------------------------
  // [SECTION] Impl: moving along the timeline
  //---------------------------------------------------------------------------
  static int EffectiveLoops(const Slot& s) { return s.duration <= 0.0f ? 1 : s.loops; }

  // Double, because a float sum over many loops would lose the small steps. Four loops of 0.5 s
  // give 2; endless loops give infinity, except that a zero-length tween counts as one loop.
  static double FullDuration(const Slot& s) {
    int loops = EffectiveLoops(s);
    return loops < 0 ? std::numeric_limits<double>::infinity()
                     : static_cast<double>(s.duration) * loops;
  }

  static double FullPosition(const Slot& s) {
    if (s.complete) return FullDuration(s);
    // Two finished loops of 0.5 s and 0.1 s into the third give 1.1.
    return static_cast<double>(s.completedLoops) * s.duration + s.position;
  }

  // Moves the tween to `target` seconds of its whole timeline, applying the value and raising
  // what `mode` allows. False when the tween died on the way.
  bool MoveTo(std::uint32_t index, std::uint32_t generation, double target, Mode mode) {
    Slot& s = slots[index];
    float dur = s.duration;
    int loops = EffectiveLoops(s);
    bool infinite = loops < 0;
    double full = FullDuration(s);
    // Written as a negation so that NaN also becomes 0.
    if (!(target > 0.0)) target = 0.0;
    if (target > full) target = full;
    bool wasComplete = s.complete;
    // A complete tween still has completedLoops at loops - 1, so the real count is used; otherwise
    // its last loop end would be raised again.
    int oldDone = wasComplete ? loops : s.completedLoops;
    int newLoop;
    float newPos;
    // The end is the last loop at full length, not a further loop at 0. With 3 loops of 1 s, 2.5
    // is loop 2 at 0.5 and 3 is loop 2 at 1. Zero length always lands here, so the division below
    // never sees a zero duration.
    bool end = !infinite && target >= full;
    if (end) {
      newLoop = loops - 1;
      newPos = dur;
    } else {
      // Capped so that a huge target still fits an int.
      newLoop = static_cast<int>(std::min(std::floor(target / dur), 2.0e9));
      newPos =
          std::clamp(static_cast<float>(target - static_cast<double>(newLoop) * dur), 0.0f, dur);
    }
    int newDone = end ? loops : newLoop;
    // The number of loop ends passed: going from 0.5 to 2.5 with 1 s loops passes two. Moving
    // backwards gives a negative number, which becomes 0.
    int steps = mode.callbacks ? std::clamp(newDone - oldDone, 0, kMaxStepCallbacks) : 0;

    // A sequence replays each loop end it passes, so its callbacks fire in order.
    if (std::holds_alternative<SequenceTrack>(s.track) && steps > 0) {
      // Handles the loops that are passed completely. The loop the move ends in is rendered
      // further down, and its own end, when reached, is raised from the steps left over.
      for (int l = s.completedLoops; l < newLoop && steps > 0; ++l) {
        if (!ApplyValue(index, generation, l, dur, true)) return false;
        if (!Fire(index, generation, kOnStepComplete)) return false;
        --steps;
        if (s.loopType != LoopType::Yoyo) {
          // Back to the start without callbacks, so the nested tweens begin the next loop from
          // their start values. Yoyo skips this because its next loop runs back from where the
          // play head stands.
          if (!RenderSequence(index, generation, 0.0f, false)) return false;
          // Just before 0, so that callbacks placed at 0 fire in the next loop too.
          std::get<SequenceTrack>(s.track).local = -1.0f;
        }
      }
    }

    // Stored before user code runs, so a setter or callback that asks for the elapsed time sees
    // the new position.
    s.completedLoops = newLoop;
    s.position = newPos;
    s.complete = end;
    if (!ApplyValue(index, generation, newLoop, newPos, mode.callbacks)) return false;
    if (mode.onUpdate && !Fire(index, generation, kOnUpdate)) return false;
    for (; steps > 0; --steps) {
      if (!Fire(index, generation, kOnStepComplete)) return false;
    }
    // `complete` is read again because OnUpdate or OnStepComplete may have rewound the tween; it
    // must not then finish. wasComplete stops a second OnComplete when a finished tween is moved
    // to its end again.
    if (end && !wasComplete && s.complete) {
      s.playing = false;
      if ((mode.callbacks || mode.completion) && !Fire(index, generation, kOnComplete)) {
        return false;
      }
      // A nested tween stays alive after its end, since its sequence may loop or be rewound and
      // need it once more.
      if (mode.completion && s.autoKill && s.parent == kNone) {
        Kill(index);
        return false;
      }
    }
    return true;
  }

  // One update of a top-level tween that is past its delay.
  void Step(std::uint32_t index, std::uint32_t generation, float dt) {
    Slot& s = slots[index];
    // speedBased is tested as well because From() marks the start as done while the speed is still
    // to be turned into a duration.
    if ((!s.startupDone || s.speedBased) && !EnsureStarted(index, generation)) return;
    if (!s.startFired) {
      s.startFired = true;
      if (!Fire(index, generation, kOnStart)) return;
    }
    if (s.playPending) {
      s.playPending = false;
      if (FullDuration(s) > 0.0 && !Fire(index, generation, kOnPlay)) return;
    }
    // OnStart or OnPlay may have paused the tween; it then keeps its position.
    if (!s.playing) return;
    // Most steps stay inside the current loop: no loop or end bookkeeping needed.
    float pos = s.position + dt;
    if (pos < s.duration && !s.complete) {
      s.position = pos;
      if (ApplyValue(index, generation, s.completedLoops, pos, true)) {
        Fire(index, generation, kOnUpdate);
      }
      return;
    }
    // The time beyond the loop's end is carried over: 0.9 + 0.3 with a 1 s loop lands at 0.2 in
    // the next one, so looping tweens do not drift.
    MoveTo(index, generation, FullPosition(s) + dt, kUpdateMode);
  }

  void Update(float scaledDt, float unscaledDt) {
    if (updating) {
      Warn("Update called from inside a tween update; ignored");
      return;
    }
    Compact();
    updating = true;
    scaledDt = SafeTime(scaledDt);
    unscaledDt = SafeTime(unscaledDt);
    const std::size_t count = active.size();  // tweens made during this update wait for the next
    // By index, since callbacks may add tweens and move the list's storage. Nothing is removed
    // meanwhile, as Compact waits for `updating` to clear.
    for (std::size_t i = 0; i < count; ++i) {
      std::uint32_t index = active[i];
      Slot& s = slots[index];
      if (s.state != SlotState::Alive || s.parent != kNone) continue;
      std::uint32_t generation = s.generation;
      // Tested before the paused check, so a paused tween also dies with its target. The callbacks
      // for completion are not raised.
      if (s.hasTarget && TargetGone(index)) {
        Kill(index);
        continue;
      }
      if (!s.playing || !Alive(index, generation)) continue;
      float dt = s.unscaled ? unscaledDt : scaledDt;
      if (!s.delayComplete) {
        s.delayElapsed += dt;
        if (s.delayElapsed < s.delay) continue;
        // The part of the step beyond the delay goes to the tween: a 0.5 s delay at 0.4 with a
        // step of 0.2 leaves 0.1 to play.
        dt = s.delayElapsed - s.delay;
        s.delayComplete = true;
      }
      // The common case, kept short: a running value tween that stays inside its loop.
      if (s.startFired && !s.playPending && !s.complete && !s.sequence) {
        float pos = s.position + dt;
        if (pos < s.duration) {
          s.position = pos;
          float x = pos / s.duration;
          if (s.loopType == LoopType::Yoyo && (s.completedLoops & 1)) x = 1.0f - x;
          float e = EvaluateEase(s.ease, x, s.param1, s.param2);
          float k =
              s.loopType == LoopType::Incremental ? e + static_cast<float>(s.completedLoops) : e;
          ApplyTrack(s, e, k);
          // The setter may have killed the tween. Comparing generations is enough, because Kill()
          // raises it and no slot is reused during an update.
          if ((s.callbackMask & (1u << kOnUpdate)) && s.generation == generation) {
            Fire(index, generation, kOnUpdate);
          }
          continue;
        }
      }
      Step(index, generation, dt);
    }
    // Cleared first, or Compact would refuse to run.
    updating = false;
    Compact();
  }

  //---------------------------------------------------------------------------
  // [SECTION] Impl: sequences
  //---------------------------------------------------------------------------
  float Span(const SequenceEntry& e) {
    // The time an entry takes on the sequence's timeline: a 0.5 s delay and 3 loops of 1 s give
    // 3.5. Callbacks and dead tweens take none.
    Slot* c = Get(e.index, e.generation);
    if (!c) return 0.0f;
    return c->delay + c->duration * static_cast<float>(std::max(1, c->loops));
  }

  // Moves a sequence's play head to `to`, running its nested tweens and, with `fire`, the
  // callbacks passed. Forward moves visit entries by start time, backward moves in reverse, so
  // that with several tweens on one property the one that belongs at `to` is applied last.
  bool RenderSequence(std::uint32_t index, std::uint32_t generation, float to, bool fire) {
    auto& q = std::get<SequenceTrack>(slots[index].track);
    float from = q.local;
    // Stored before anything runs, so the next move starts from here; the old position is kept in
    // `from`.
    q.local = to;
    auto& entries = q.entries;  // fixed while the sequence runs
    const std::size_t n = entries.size();
    bool forward = to >= from;
    if (fire) {
      // The tweens run up to each callback passed before it fires, so that a long step keeps
      // the order of a sequence of short ones.
      float cursor = from;
      if (forward) {
        for (std::size_t i = 0; i < n; ++i) {
          SequenceEntry& e = entries[i];
          // The range leaves out `from` and includes `to`, and the backward test does the same. A
          // callback at 2 therefore fires when the head arrives at 2 and not again when it leaves,
          // which gives yoyo loops one call at each turning point.
          if (e.index != kNone || !e.callback || !(from < e.time && e.time <= to)) continue;
          // Only the entries before i are moved. A tween placed at the same time but later in the
          // order runs after the callback.
          if (!RenderNested(index, generation, cursor, e.time, true, 0, i)) return false;
          if (!RunCallback(index, generation, e)) return false;
          cursor = e.time;
        }
      } else {
        for (std::size_t i = n; i-- > 0;) {
          SequenceEntry& e = entries[i];
          if (e.index != kNone || !e.callback || !(to <= e.time && e.time < from)) continue;
          if (!RenderNested(index, generation, cursor, e.time, true, i + 1, n)) return false;
          if (!RunCallback(index, generation, e)) return false;
          cursor = e.time;
        }
      }
      // What has been played up to the last callback is not played again; the final pass covers
      // the remaining stretch for the whole list.
      from = cursor;
    }
    return RenderNested(index, generation, from, to, fire, 0, n);
  }

  bool RunCallback(std::uint32_t index, std::uint32_t generation, SequenceEntry& e) {
    {
      Depth d(*this);
      // Called in place, not moved out. Entries cannot change once the sequence is locked, and the
      // slot is not released while the depth is above zero, even if the callback kills the
      // sequence.
      e.callback();
    }
    return Alive(index, generation);
  }

  // Moves the nested tweens among entries [begin, end) from `from` to `to` on the sequence's
  // timeline: by start time going forward, in reverse going back.
  bool RenderNested(std::uint32_t index, std::uint32_t generation, float from, float to, bool fire,
                    std::size_t begin, std::size_t end) {
    auto& entries = std::get<SequenceTrack>(slots[index].track).entries;
    if (to >= from) {
      for (std::size_t i = begin; i < end; ++i) {
        SequenceEntry& e = entries[i];
        // A tween that starts after `to` is left untouched, so its start value is still read when
        // the head gets there.
        if (e.index == kNone || e.time > to) continue;
        const float done = e.time + Span(e);
        if (from >= done) continue;  // already at its end
        // Reached its end: taken there exactly, as to - e.time can fall a rounding short of it
        // (a typed text would then never show its last letter).
        RunNested(e, to - e.time, fire, to >= done);
        if (!Alive(index, generation)) return false;
      }
    } else {
      for (std::size_t i = end; i-- > begin;) {
        SequenceEntry& e = entries[i];
        if (e.index == kNone || e.time > from) continue;  // never reached
        // Entries that end at or before `to` already hold their end value. Going from 4 back to 2,
        // a tween at 1 that lasts 2 s moves to 1 s on its own clock, while one that ended at 2 is
        // skipped.
        if (to >= e.time + Span(e)) continue;
        RunNested(e, to - e.time, fire);
        if (!Alive(index, generation)) return false;
      }
    }
    return true;
  }

  void RunNested(const SequenceEntry& e, float local, bool fire, bool atEnd = false) {
    std::uint32_t index = e.index;
    std::uint32_t generation = e.generation;
    Slot* c = Get(index, generation);
    if (!c) return;
    // Checked here because nested tweens are not on Update's list. Only this tween is dropped; the
    // caller goes on with the next entry.
    if (c->hasTarget && TargetGone(index)) {
      Kill(index);
      return;
    }
    if (!Alive(index, generation)) return;
    float t = local - c->delay;
    if (t < 0.0f) {
      // Still inside its delay. A tween that never started must not write its property; one that
      // did is being run backwards and returns to its start value.
      if (!c->startupDone) return;
      t = 0.0f;
    }
    // The start value is read as late as this so that a queued tween continues from where the one
    // before it left the property.
    if (!EnsureStarted(index, generation)) return;
    // A silent pass leaves startFired alone, so OnStart is still raised when the sequence later
    // plays through this tween.
    if (fire && !slots[index].startFired) {
      slots[index].startFired = true;
      if (!Fire(index, generation, kOnStart)) return;
    }
    MoveTo(index, generation, atEnd ? FullDuration(slots[index]) : t,
           fire ? kUpdateMode : kSilentMode);
  }

  // Back to "not yet started" for the play head and every nested tween, so a rewound sequence
  // raises its nested OnStart callbacks again.
  void ResetSequenceClock(Slot& s) {
    auto* q = std::get_if<SequenceTrack>(&s.track);
    if (!q) return;
    q->local = -1.0f;
    for (const SequenceEntry& e : q->entries) {
      // Callback entries and dead tweens both give nullptr here and are skipped. Nested sequences
      // are reset in turn, so their callbacks at 0 fire again as well.
      if (Slot* c = Get(e.index, e.generation)) {
        c->startFired = false;
        ResetSequenceClock(*c);
      }
    }
  }

  // The sequence when it may still be built, else nullptr (with a warning).
  std::pair<Slot*, SequenceTrack*> Editable(std::uint32_t index, std::uint32_t generation) {
    Slot* s = Get(index, generation);
    if (!s) return {nullptr, nullptr};
    auto* q = std::get_if<SequenceTrack>(&s->track);
    if (!q) {
      Warn("not a sequence; build sequences with CreateSequence()");
      return {nullptr, nullptr};
    }
    // Refusing nested sequences also prevents cycles: once B is inside A, A can no longer be added
    // to B.
    if (q->locked || s->startupDone || s->parent != kNone) {
      Warn("a sequence that has started or is nested cannot change; build it before it runs");
      return {nullptr, nullptr};
    }
    return {s, q};
  }

  enum class Place { Append, Prepend, Join, Insert };

  // Places `child` in `sequence`, both handles of `owner` (this manager's own).
  void Add(const TweenManager* owner, const Tween& sequence, const Tween& child, Place place,
           float time) {
    // Index and generation mean something only within one manager, so a handle from another could
    // name an unrelated tween. A default or outlived handle has no manager and is refused here
    // too.
    if (child.manager() != owner) {
      Warn("a sequence takes live tweens of its own manager only");
      return;
    }
    Add(sequence.index_, sequence.generation_, child.index_, child.generation_, place, time);
  }

  void Add(std::uint32_t seqIndex, std::uint32_t seqGeneration, std::uint32_t childIndex,
           std::uint32_t childGeneration, Place place, float time) {
    auto [s, q] = Editable(seqIndex, seqGeneration);
    if (!s) return;
    Slot* c = Get(childIndex, childGeneration);
    if (!c) {
      Warn("a dead tween cannot join a sequence");
      return;
    }
    if (c == s || c->parent != kNone) {
      Warn("a tween can be in one sequence only, and not in itself");
      return;
    }
    // Time already played would not match the place on the sequence's timeline. As with the other
    // refusals, the tween stays on its own and goes on running by itself.
    if (c->startFired || c->delayElapsed > 0.0f || c->completedLoops > 0 || c->position > 0.0f ||
        c->complete) {
      Warn("a tween that has started cannot join a sequence; add it right after creating it");
      return;
    }
    if (c->loops < 0) {
      Warn("infinite loops inside a sequence run once; loop the sequence instead");
      // An endless child would have no end for the next Append to start from.
      c->loops = 1;
    }
    if (c->speedBased) {
      Warn("speed-based tweens cannot join a sequence; the speed is used as the duration");
      c->speedBased = false;
    }
    if (auto* nested = std::get_if<SequenceTrack>(&c->track)) nested->locked = true;
    // From here on the sequence owns the tween. It may still be on the update list until the next
    // Compact, and Update skips it because it has a parent.
    c->parent = seqIndex;
    dirty = true;
    SequenceEntry entry{0.0f, childIndex, childGeneration, {}};
    // Measured after the loop count is corrected, because Span multiplies by it.
    float span = Span(entry);
    switch (place) {
      case Place::Append:
        // With a duration of 2, a tween of 1.5 s starts at 2 and the sequence grows to 3.5.
        // Joining another of 1 s then starts it at 2 as well and leaves 3.5, as 3 is less.
        entry.time = s->duration;
        break;
      case Place::Join:
        entry.time = q->lastStart;
        break;
      case Place::Insert:
        entry.time = SafeTime(time);
        break;
      case Place::Prepend:
        // Moves every entry, callbacks included, and has already lengthened the sequence, which is
        // why this case returns instead of reaching the common code below.
        for (SequenceEntry& e : q->entries) e.time += span;
        s->duration += span;
        q->lastStart = 0.0f;
        // At the front, so that the sort at start-up, which keeps the order of equal times, leaves
        // it ahead of other entries at 0.
        q->entries.insert(q->entries.begin(), std::move(entry));
        return;
    }
    q->lastStart = entry.time;
    s->duration = std::max(s->duration, entry.time + span);
    q->entries.push_back(std::move(entry));
  }

  void AddInterval(std::uint32_t index, std::uint32_t generation, float seconds, bool prepend) {
    auto [s, q] = Editable(index, generation);
    if (!s) return;
    seconds = SafeTime(seconds);
    if (prepend) {
      for (SequenceEntry& e : q->entries) e.time += seconds;
    }
    // An interval adds no entry: the longer duration is what makes the next Append start later.
    s->duration += seconds;
  }

  void AddCallback(std::uint32_t index, std::uint32_t generation, float time, bool atEnd,
                   TweenCallback callback) {
    auto [s, q] = Editable(index, generation);
    if (!s) return;
    float at = atEnd ? s->duration : SafeTime(time);
    // A callback beyond the end stretches the sequence, or the play head would never reach it: at
    // 3 in a sequence of 2 s, the duration becomes 3. lastStart is not changed, so Join still
    // lines up with the last tween.
    s->duration = std::max(s->duration, at);
    q->entries.push_back(SequenceEntry{at, kNone, 0, std::move(callback)});
  }

  //---------------------------------------------------------------------------
  // [SECTION] Impl: control
  //---------------------------------------------------------------------------
  Slot* TopLevel(std::uint32_t index, std::uint32_t generation, std::string_view what) {
    // A dead tween gives nullptr without a warning, a nested one with a warning. Callers treat
    // both as "do nothing".
    Slot* s = Get(index, generation);
    if (s && s->parent != kNone) {
      Warn(
          fmt::format("{} ignored: a tween inside a sequence is run by its sequence; control "
                      "the sequence",
                      what));
      return nullptr;
    }
    return s;
  }

  // Timeline settings are taken only before the tween runs and outside sequences.
  Slot* Configurable(std::uint32_t index, std::uint32_t generation, std::string_view what) {
    Slot* s = Get(index, generation);
    if (!s) return nullptr;
    // startupDone is left out on purpose of this test: From() sets it before the tween runs, and
    // the delay or the loops may still be chosen afterwards.
    if (s->parent != kNone || s->startFired || s->delayElapsed > 0.0f || s->completedLoops > 0 ||
        s->position > 0.0f || s->complete) {
      Warn(
          fmt::format("{} ignored: set it right after creating the tween, before it runs and "
                      "before it joins a sequence",
                      what));
      return nullptr;
    }
    return s;
  }

  void Play(std::uint32_t index, std::uint32_t generation) {
    Slot* s = TopLevel(index, generation, "Play");
    if (!s || s->complete || s->playing) return;
    s->playing = true;
    // OnPlay is left to the next Step instead of being raised here, so a tween still waiting for
    // its delay raises it when it begins to run.
    s->playPending = true;
  }

  void Pause(std::uint32_t index, std::uint32_t generation) {
    Slot* s = TopLevel(index, generation, "Pause");
    if (!s || !s->playing) return;
    // Cleared before the callback, so OnPause already sees the tween as paused and may resume it.
    // Pausing twice raises one OnPause.
    s->playing = false;
    Fire(index, generation, kOnPause);
  }

  void Rewind(std::uint32_t index, std::uint32_t generation, bool includeDelay) {
    Slot* s = TopLevel(index, generation, "Rewind");
    if (!s) return;
    // Without start values nothing has been written, so there is nothing to put back.
    if (s->startupDone) {
      if (!MoveTo(index, generation, 0.0, kSilentMode)) return;
      // After the move, because the move itself leaves the play head at 0, and callbacks at 0
      // would then not fire again.
      ResetSequenceClock(*s);
    }
    // The flags are set by hand even after MoveTo, which marks a zero-length tween complete at
    // time 0. startupDone stays set: the tween replays from its first start value and does not
    // read a new one.
    s->completedLoops = 0;
    s->position = 0.0f;
    s->complete = false;
    s->playing = false;
    s->startFired = false;
    s->playPending = true;
    if (includeDelay) {
      s->delayComplete = false;
      s->delayElapsed = 0.0f;
    }
  }

  void Restart(std::uint32_t index, std::uint32_t generation, bool includeDelay) {
    Rewind(index, generation, includeDelay);
    // Looked up again because the setter run by Rewind may have killed the tween. `playing` has to
    // be set after Rewind, which leaves it paused.
    if (Slot* s = TopLevel(index, generation, "Restart")) {
      s->playing = true;
      s->playPending = true;
    }
  }

  void Goto(std::uint32_t index, std::uint32_t generation, float time, bool andPlay) {
    Slot* s = TopLevel(index, generation, "Goto");
    if (!s) return;
    bool wasPlaying = s->playing;
    s->delayComplete = true;
    // OnStart is not raised by a jump; startFired stays false, so it follows when the tween next
    // runs.
    if (!EnsureStarted(index, generation)) return;
    if (!MoveTo(index, generation, std::isfinite(time) ? std::max(0.0f, time) : 0.0f, kGotoMode)) {
      return;
    }
    // A tween that lands on its end and is kept by SetAutoKill(false) stays stopped even with
    // andPlay.
    if (s->complete) {
      s->playing = false;
      return;
    }
    s->playing = andPlay;
    // OnPlay is due only if the tween was paused before; one that keeps playing does not raise it
    // again.
    if (andPlay && !wasPlaying) s->playPending = true;
  }

  void Complete(std::uint32_t index, std::uint32_t generation) {
    Slot* s = TopLevel(index, generation, "Complete");
    if (!s || s->complete) return;
    // Zero-length tweens count as one loop, so they can be completed even when set to loop
    // forever.
    if (EffectiveLoops(*s) < 0) {
      Warn("Complete ignored for infinite loops; Kill the tween or give it a loop count");
      return;
    }
    s->delayComplete = true;
    if (!EnsureStarted(index, generation)) return;
    if (!s->startFired) {
      s->startFired = true;
      if (!Fire(index, generation, kOnStart)) return;
    }
    // A tween completed before it ran never enters the playing state, so its pending OnPlay is
    // dropped.
    s->playPending = false;
    // The length is computed after EnsureStarted, which may just have turned a speed into a
    // duration.
    MoveTo(index, generation, FullDuration(*s), kUpdateMode);
  }

  void KillTween(std::uint32_t index, std::uint32_t generation, bool complete) {
    Slot* s = TopLevel(index, generation, "Kill");
    if (!s) return;
    if (complete && !s->complete && EffectiveLoops(*s) >= 0) {
      Complete(index, generation);
      // With autoKill, completing has already killed the tween. The kill below is for those kept
      // alive, those already complete and those that loop forever.
      if (!Alive(index, generation)) return;
    }
    Kill(index);
  }

  template <class F>
  int ForTarget(const void* target, F&& f) {
    // Tweens without a target have a null key, so a null argument would otherwise match all of
    // them.
    if (!target) return 0;
    int count = 0;
    // Every live top-level tween is on the update list; ones made meanwhile are left alone.
    const std::size_t size = active.size();
    for (std::size_t i = 0; i < size; ++i) {
      std::uint32_t index = active[i];
      Slot& s = slots[index];
      if (s.state == SlotState::Alive && s.parent == kNone && s.targetKey == target) {
        f(index, s.generation);
        // Counts the tweens found, whether or not the action changed them: pausing one that is
        // already paused still counts.
        ++count;
      }
    }
    return count;
  }
};

//-----------------------------------------------------------------------------
// [SECTION] TweenManager
//-----------------------------------------------------------------------------
TweenManager::TweenManager() : impl_(std::make_unique<Impl>()), serial_(NextSerial()) {
  LiveManagers().push_back({this, serial_});
}

TweenManager::~TweenManager() {
  // Taken off the list before the slots are destroyed, so a handle used by something that dies
  // with them finds no manager. Tweens still alive are dropped without OnKill.
  auto& live = LiveManagers();
  std::erase_if(live, [this](const LiveManager& m) { return m.manager == this; });
  if (CurrentManager() == this) CurrentManager() = nullptr;
}

TweenManager* TweenManager::Current() {
  // A manager given to SetCurrent goes before the one of the running engine. With neither, the
  // result is nullptr.
  if (TweenManager* m = CurrentManager()) return m;
  Engine* engine = Engine::Current();
  TweenService* service = engine ? engine->FindService<TweenService>() : nullptr;
  return service ? &service->manager() : nullptr;
}

TweenManager* TweenManager::Require() {
  // Unlike Current(), asks the engine for its tween service when none was found, and logs an error
  // when there is no engine either. Callers still have to handle nullptr.
  if (TweenManager* m = Current()) return m;
  if (Engine* engine = Engine::Current()) return &engine->Service<TweenService>().manager();
  Debug::LogError(
      "[Tween] no tween manager: tweens need a running Engine (or TweenManager::SetCurrent in "
      "tools and tests)");
  return nullptr;
}

void TweenManager::SetCurrent(TweenManager* manager) {
  // Ownership stays with the caller. Passing nullptr returns to the engine's manager, and a
  // manager that is destroyed while current clears this itself.
  CurrentManager() = manager;
}

void TweenManager::Update(float scaledDt, float unscaledDt) {
  impl_->Update(scaledDt, unscaledDt);
}

Tween TweenManager::Handle(std::uint32_t index) const {
  // Takes the slot's present generation, so it must be called while the tween is alive; for a
  // killed slot it would already hold the next one.
  return Tween(const_cast<TweenManager*>(this), serial_, index, impl_->slots[index].generation);
}

Tween TweenManager::Create(TweenGetter<float> getter, TweenSetter<float> setter, float end,
                           float duration) {
  // Nothing is read or written yet. The getter runs when the tween starts, so changes made to the
  // value in between still count.
  return Handle(impl_->Allocate(
      PropertyTrack<float>{std::move(setter), {}, {}, end, std::move(getter)}, duration));
}
Tween TweenManager::Create(TweenGetter<glm::vec2> getter, TweenSetter<glm::vec2> setter,
                           glm::vec2 end, float duration) {
  return Handle(impl_->Allocate(
      PropertyTrack<glm::vec2>{std::move(setter), {}, {}, end, std::move(getter)}, duration));
}
Tween TweenManager::Create(TweenGetter<glm::vec3> getter, TweenSetter<glm::vec3> setter,
                           glm::vec3 end, float duration) {
  return Handle(impl_->Allocate(
      PropertyTrack<glm::vec3>{std::move(setter), {}, {}, end, std::move(getter)}, duration));
}
Tween TweenManager::Create(TweenGetter<glm::vec4> getter, TweenSetter<glm::vec4> setter,
                           glm::vec4 end, float duration) {
  return Handle(impl_->Allocate(
      PropertyTrack<glm::vec4>{std::move(setter), {}, {}, end, std::move(getter)}, duration));
}
Tween TweenManager::Create(TweenGetter<glm::quat> getter, TweenSetter<glm::quat> setter,
                           glm::quat end, float duration) {
  QuatTrack track;
  track.get = std::move(getter);
  track.set = std::move(setter);
  // Kept as given; Startup normalises it, and a degenerate value becomes "no rotation" there.
  track.given = end;
  return Handle(impl_->Allocate(std::move(track), duration));
}

Tween TweenManager::ToAlpha(TweenGetter<glm::vec4> getter, TweenSetter<glm::vec4> setter,
                            float endAlpha, float duration) {
  AlphaTrack track;
  track.get = std::move(getter);
  track.set = std::move(setter);
  track.given = endAlpha;
  return Handle(impl_->Allocate(std::move(track), duration));
}

Tween TweenManager::ToText(TweenGetter<std::string> getter, TextSetter setter, std::string end,
                           float duration, TextOptions options) {
  TextTrack track;
  track.data->get = std::move(getter);
  track.data->set = std::move(setter);
  track.data->end = std::move(end);
  track.data->options = std::move(options);
  return Handle(impl_->Allocate(std::move(track), duration));
}

Tween TweenManager::Punch(TweenGetter<glm::vec3> getter, TweenSetter<glm::vec3> setter,
                          glm::vec3 punch, float duration, int vibrato, float elasticity) {
  // Has no distance and no single end value, so From() is refused with a warning and a speed is
  // used as plain seconds.
  PunchTrack track;
  track.get = std::move(getter);
  track.set = std::move(setter);
  track.punch = punch;
  track.vibrato = vibrato;
  track.elasticity = elasticity;
  return Handle(impl_->Allocate(std::move(track), duration));
}

Tween TweenManager::Shake(TweenGetter<glm::vec3> getter, TweenSetter<glm::vec3> setter,
                          float duration, glm::vec3 strength, int vibrato, float randomness,
                          bool snapping, bool fadeOut) {
  ShakeTrack track;
  track.get = std::move(getter);
  track.set = std::move(setter);
  track.strength = strength;
  track.vibrato = vibrato;
  track.randomness = randomness;
  track.snapping = snapping;
  track.fadeOut = fadeOut;
  return Handle(impl_->Allocate(std::move(track), duration));
}

Tween TweenManager::Virtual(float from, float to, float duration,
                            std::function<void(float)> onValue) {
  // The getter always returns the captured `from`, so the tween does not depend on outside state.
  // With SetRelative, `to` becomes an offset from `from`.
  return Create([from] { return from; }, std::move(onValue), to, duration);
}

Tween TweenManager::DelayedCall(float delay, TweenCallback callback, bool unscaledTime) {
  // A zero-length tween without a value: once its delay is over it completes in the same update,
  // and OnComplete is the call. Even a delay of 0 waits for the next update.
  std::uint32_t index = impl_->Allocate(std::monostate{}, 0.0f);
  Slot& s = impl_->slots[index];
  s.delay = SafeTime(delay);
  s.unscaled = unscaledTime;
  // The call occupies OnComplete, so setting OnComplete on the returned handle replaces it.
  // Kill(true) runs the call early, Kill() cancels it.
  impl_->SetCallback(s, kOnComplete, std::move(callback));
  return Handle(index);
}

Sequence TweenManager::CreateSequence() {
  std::uint32_t index = impl_->Allocate(SequenceTrack{}, 0.0f);
  // Linear keeps the play head in step with time; another ease bends the whole timeline. The
  // duration starts at 0 and grows with what is added, so an empty sequence completes on its first
  // update.
  impl_->slots[index].ease = Ease::Linear;
  impl_->slots[index].sequence = true;
  return Sequence(Handle(index));
}

// Nested tweens are not found by their own target; the sequence has to be bound to be killed this
// way.
int TweenManager::Kill(const void* target, bool complete) {
  return impl_->ForTarget(
      target, [&](std::uint32_t i, std::uint32_t g) { impl_->KillTween(i, g, complete); });
}
int TweenManager::Complete(const void* target) {
  return impl_->ForTarget(target, [&](std::uint32_t i, std::uint32_t g) { impl_->Complete(i, g); });
}
int TweenManager::Pause(const void* target) {
  return impl_->ForTarget(target, [&](std::uint32_t i, std::uint32_t g) { impl_->Pause(i, g); });
}
int TweenManager::Play(const void* target) {
  return impl_->ForTarget(target, [&](std::uint32_t i, std::uint32_t g) { impl_->Play(i, g); });
}

bool TweenManager::IsTweening(const void* target) const {
  if (!target) return false;
  // A paused tween counts, and so does a finished one kept by SetAutoKill(false).
  return std::any_of(impl_->active.begin(), impl_->active.end(), [&](std::uint32_t i) {
    const Slot& s = impl_->slots[i];
    return s.state == SlotState::Alive && s.parent == kNone && s.targetKey == target;
  });
}

int TweenManager::KillAll(bool complete) {
  int count = 0;
  // Works on a copy, so tweens made by OnComplete or OnKill meanwhile survive.
  std::vector<std::uint32_t> snapshot = impl_->active;
  for (std::uint32_t i : snapshot) {
    Slot& s = impl_->slots[i];
    // An earlier callback may have killed this one. The index still means the same tween, because
    // slots are freed in Update and not while this loop's callbacks run.
    if (s.state != SlotState::Alive || s.parent != kNone) continue;
    impl_->KillTween(i, s.generation, complete);
    ++count;
  }
  return count;
}

int TweenManager::ActiveCount() const {
  // A sequence counts as one, whatever it contains.
  return impl_->slots.Count(
      [](const Slot& s) { return s.state == SlotState::Alive && s.parent == kNone; });
}

int TweenManager::PlayingCount() const {
  return impl_->slots.Count([](const Slot& s) {
    return s.state == SlotState::Alive && s.parent == kNone && s.playing && !s.complete;
  });
}

std::vector<LiveTween> TweenManager::LiveTweens() const {
  std::vector<LiveTween> live;
  for (std::uint32_t index : impl_->active) {
    const Slot& s = impl_->slots[index];
    if (s.state != SlotState::Alive || s.parent != kNone) continue;
    LiveTween t;
    t.tween = Handle(index);
    t.target = s.targetKey;
    if (s.hasRef) {
      // Can be null for a target destroyed since the last update. Both casts then give null as
      // well, so the owner is null too.
      t.targetObject = s.targetRef.GetObject();
      if (const auto* component = dynamic_cast<const Component*>(t.targetObject))
        t.owner = component->gameObject();
      else
        t.owner = dynamic_cast<const GameObject*>(t.targetObject);
    }
    t.sequence = s.sequence;
    t.playing = s.playing && !s.complete;
    t.unscaledTime = s.unscaled;
    t.loops = s.loops;
    live.push_back(t);
  }
  return live;
}

void TweenManager::SetRandomSeed(std::uint32_t seed) {
  // Shakes draw when they start and scrambled texts at each step, so a seed repeats a run only if
  // the tweens run in the same order.
  impl_->random.seed(seed);
}

//-----------------------------------------------------------------------------
// [SECTION] Tween and Sequence handles
//-----------------------------------------------------------------------------
TweenManager* Tween::manager() const {
  if (!manager_) return nullptr;
  // The stored pointer is only compared, never followed, until a live entry matches both address
  // and serial.
  for (const LiveManager& m : LiveManagers()) {
    if (m.manager == manager_ && m.serial == serial_) return manager_;
  }
  return nullptr;
}

// Opens a handle method: returns `ret` when the manager is gone, else leaves `m` and `impl` in
// scope. Void methods pass nothing, which makes a plain return. It says nothing about the tween
// itself, so Get() is still needed.
#define TWEEN_IMPL_OR(ret)              \
  TweenManager* m = manager();          \
  if (!m) return ret;                   \
  TweenManager::Impl& impl = *m->impl_; \
  (void)impl

Tween& Tween::SetEase(Ease ease, float param1, float param2) {
  // Accepted at any time, also while running or nested; the value then jumps to the new curve at
  // the next step.
  TWEEN_IMPL_OR(*this);
  if (Slot* s = impl.Get(index_, generation_)) {
    s->ease = ease;
    s->param1 = param1;
    s->param2 = param2;
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  TWEEN_IMPL_OR(*this);
  if (Slot* s = impl.Configurable(index_, generation_, "SetDelay")) s->delay = SafeTime(seconds);
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  TWEEN_IMPL_OR(*this);
  if (Slot* s = impl.Configurable(index_, generation_, "SetLoops")) {
    // Any negative count means forever and 0 becomes 1, so EffectiveLoops returns either -1 or a
    // positive number.
    s->loops = loops < 0 ? -1 : std::max(1, loops);
    s->loopType = type;
  }
  return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
  TWEEN_IMPL_OR(*this);
  // Has no effect inside a sequence, whose children follow the play head and not a clock of their
  // own.
  if (Slot* s = impl.Get(index_, generation_)) s->unscaled = unscaled;
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  TWEEN_IMPL_OR(*this);
  // Looked at when the end is reached. Turning it on for a tween that has already completed does
  // not remove it.
  if (Slot* s = impl.Get(index_, generation_)) s->autoKill = autoKill;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  TWEEN_IMPL_OR(*this);
  if (Slot* s = impl.Configurable(index_, generation_, "SetRelative")) {
    // From() has already fixed start and change, so the flag would no longer be read.
    if (s->startupDone) {
      Warn("SetRelative ignored after From(); use From(true) for a relative start");
    } else {
      s->relative = relative;
    }
  }
  return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
  TWEEN_IMPL_OR(*this);
  if (Slot* s = impl.Configurable(index_, generation_, "SetSpeedBased")) s->speedBased = speedBased;
  return *this;
}

Tween& Tween::From(bool relative) {
  TWEEN_IMPL_OR(*this);
  if (Slot* s = impl.Configurable(index_, generation_, "From")) {
    if (s->startupDone) {
      Warn("From ignored: the tween already has its start values");
    } else {
      // Takes effect now, not after the delay: the object shows the start value while the tween
      // waits.
      impl.ApplyFrom(index_, generation_, relative);
    }
  }
  return *this;
}

Tween& Tween::SetTarget(const Object* target) {
  TWEEN_IMPL_OR(*this);
  if (Slot* s = impl.Get(index_, generation_)) {
    // Replaces an earlier binding completely, the liveness test included. nullptr unbinds the
    // tween, which then runs until it ends or is killed by handle.
    s->targetKey = target;
    s->hasRef = target != nullptr;
    s->targetRef = target ? RefBase(target) : RefBase();
    s->targetAlive = nullptr;
    s->hasTarget = s->hasRef;
  }
  return *this;
}

Tween& Tween::SetTarget(const void* key, std::function<bool()> alive) {
  TWEEN_IMPL_OR(*this);
  if (Slot* s = impl.Get(index_, generation_)) {
    s->targetKey = key;
    s->hasRef = false;
    s->targetRef = RefBase();
    s->targetAlive = std::move(alive);
    // With a key alone there is nothing to check, so the tween does not notice the object's end:
    // its owner must kill the tweens before freeing it.
    s->hasTarget = static_cast<bool>(s->targetAlive);
  }
  return *this;
}

// There is one function for each kind: setting it again replaces the earlier one, and an empty
// function removes it. Running and nested tweens accept it too.
#define TWEEN_CALLBACK_SETTER(Name, kind)              \
  Tween& Tween::Name(TweenCallback callback) {         \
    TWEEN_IMPL_OR(*this);                              \
    if (Slot* s = impl.Get(index_, generation_)) {     \
      impl.SetCallback(*s, kind, std::move(callback)); \
    }                                                  \
    return *this;                                      \
  }
TWEEN_CALLBACK_SETTER(OnStart, kOnStart)
TWEEN_CALLBACK_SETTER(OnPlay, kOnPlay)
TWEEN_CALLBACK_SETTER(OnPause, kOnPause)
TWEEN_CALLBACK_SETTER(OnUpdate, kOnUpdate)
TWEEN_CALLBACK_SETTER(OnStepComplete, kOnStepComplete)
TWEEN_CALLBACK_SETTER(OnComplete, kOnComplete)
TWEEN_CALLBACK_SETTER(OnKill, kOnKill)
#undef TWEEN_CALLBACK_SETTER

void Tween::Play() {
  TWEEN_IMPL_OR();
  impl.Play(index_, generation_);
}
void Tween::Pause() {
  TWEEN_IMPL_OR();
  impl.Pause(index_, generation_);
}
void Tween::TogglePause() {
  // A complete tween does not count as playing, so this calls Play(), which leaves it as it is.
  if (IsPlaying()) {
    Pause();
  } else {
    Play();
  }
}
void Tween::Restart(bool includeDelay) {
  TWEEN_IMPL_OR();
  impl.Restart(index_, generation_, includeDelay);
}
void Tween::Rewind(bool includeDelay) {
  TWEEN_IMPL_OR();
  impl.Rewind(index_, generation_, includeDelay);
}
void Tween::Goto(float time, bool andPlay) {
  TWEEN_IMPL_OR();
  impl.Goto(index_, generation_, time, andPlay);
}
void Tween::Kill(bool complete) {
  TWEEN_IMPL_OR();
  impl.KillTween(index_, generation_, complete);
}
void Tween::Complete() {
  TWEEN_IMPL_OR();
  impl.Complete(index_, generation_);
}

bool Tween::IsActive() const {
  TWEEN_IMPL_OR(false);
  return impl.Get(index_, generation_) != nullptr;
}
bool Tween::IsPlaying() const {
  TWEEN_IMPL_OR(false);
  Slot* s = impl.Get(index_, generation_);
  return s && s->playing && !s->complete;
}
bool Tween::IsComplete() const {
  TWEEN_IMPL_OR(false);
  Slot* s = impl.Get(index_, generation_);
  return s && s->complete;
}
float Tween::Elapsed(bool includeLoops) const {
  TWEEN_IMPL_OR(0.0f);
  Slot* s = impl.Get(index_, generation_);
  if (!s) return 0.0f;
  if (includeLoops) return static_cast<float>(TweenManager::Impl::FullPosition(*s));
  return s->complete ? s->duration : s->position;
}
float Tween::ElapsedPercentage(bool includeLoops) const {
  TWEEN_IMPL_OR(0.0f);
  Slot* s = impl.Get(index_, generation_);
  if (!s) return 0.0f;
  // Zero length has no ratio: 0 until complete, then 1.
  if (s->duration <= 0.0f) return s->complete ? 1.0f : 0.0f;
  double full = TweenManager::Impl::FullDuration(*s);
  // One loop and 1 s into 4 loops of 2 s gives 3 / 8 = 0.375, against 0.5 for the current loop
  // alone. Endless loops have no total and always report the current loop.
  if (includeLoops && std::isfinite(full)) {
    return static_cast<float>(TweenManager::Impl::FullPosition(*s) / full);
  }
  return (s->complete ? s->duration : s->position) / s->duration;
}
float Tween::Duration(bool includeLoops) const {
  TWEEN_IMPL_OR(0.0f);
  Slot* s = impl.Get(index_, generation_);
  if (!s) return 0.0f;
  // A speed-based tween that has not started returns its speed here, since both share the field
  // until start-up.
  return includeLoops ? static_cast<float>(TweenManager::Impl::FullDuration(*s)) : s->duration;
}
float Tween::Delay() const {
  TWEEN_IMPL_OR(0.0f);
  Slot* s = impl.Get(index_, generation_);
  return s ? s->delay : 0.0f;
}
int Tween::Loops() const {
  TWEEN_IMPL_OR(0);
  Slot* s = impl.Get(index_, generation_);
  return s ? s->loops : 0;
}
int Tween::CompletedLoops() const {
  TWEEN_IMPL_OR(0);
  Slot* s = impl.Get(index_, generation_);
  if (!s) return 0;
  // After 3 loops the slot still says 2, so a finished tween reports its loop count instead.
  return s->complete ? TweenManager::Impl::EffectiveLoops(*s) : s->completedLoops;
}

Sequence& Sequence::Append(Tween tween) {
  TWEEN_IMPL_OR(*this);
  // A refused tween is not killed: it stays a tween of its own and plays by itself.
  impl.Add(m, *this, tween, TweenManager::Impl::Place::Append, 0.0f);
  return *this;
}
Sequence& Sequence::Prepend(Tween tween) {
  TWEEN_IMPL_OR(*this);
  impl.Add(m, *this, tween, TweenManager::Impl::Place::Prepend, 0.0f);
  return *this;
}
Sequence& Sequence::Join(Tween tween) {
  TWEEN_IMPL_OR(*this);
  impl.Add(m, *this, tween, TweenManager::Impl::Place::Join, 0.0f);
  return *this;
}
Sequence& Sequence::Insert(float time, Tween tween) {
  TWEEN_IMPL_OR(*this);
  impl.Add(m, *this, tween, TweenManager::Impl::Place::Insert, time);
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  TWEEN_IMPL_OR(*this);
  impl.AddInterval(index_, generation_, seconds, false);
  return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
  TWEEN_IMPL_OR(*this);
  impl.AddInterval(index_, generation_, seconds, true);
  return *this;
}
Sequence& Sequence::AppendCallback(TweenCallback callback) {
  TWEEN_IMPL_OR(*this);
  // The time passed is not used, as atEnd takes the duration at this moment. Tweens appended later
  // start at the same time and run after the callback.
  impl.AddCallback(index_, generation_, 0.0f, true, std::move(callback));
  return *this;
}
Sequence& Sequence::InsertCallback(float time, TweenCallback callback) {
  TWEEN_IMPL_OR(*this);
  impl.AddCallback(index_, generation_, time, false, std::move(callback));
  return *this;
}

#undef TWEEN_IMPL_OR

}  // namespace engine
