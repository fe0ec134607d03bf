#pragma once
// The frame loop. One Engine is one running game: its world of objects, clocks, input,
// application state, stored preferences, routines and the services that higher engine
// libraries plug in (web requests, UI events, physics, tweens, ...).
//
// Step(dt), in this order:
//   1. clocks advance (scaled by timeScale), delayed destroys come due
//   2. services: OnFrameBegin   -- results handed over by worker threads (web, relay)
//   3. input of this frame, then services: OnInput (pointer events)
//   4. Start for components enabled since the last frame
//   5. services: OnPhysics(scaled dt) and trigger callbacks
//   6. Update
//   7. routines waiting for a frame, for time or for a condition
//   8. services: OnAfterUpdate
//   9. LateUpdate
//  10. services: OnAfterLateUpdate  -- tweens
//  11. routines waiting for the end of the frame
//  12. destruction of the objects destroyed during the frame
//  13. services: OnFrameEnd  -- stored preferences written when changed
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/routine/routine_scheduler.h"
#include "engine/runtime/application.h"
#include "engine/runtime/input.h"
#include "engine/runtime/player_prefs.h"
#include "engine/runtime/time.h"

namespace engine {

class Engine;

class EngineService {
 public:
  virtual ~EngineService() = default;
  virtual void OnFrameBegin() {}
  virtual void OnInput() {}
  virtual void OnPhysics(float /*scaledDt*/) {}
  virtual void OnAfterUpdate() {}
  virtual void OnAfterLateUpdate() {}
  virtual void OnFrameEnd() {}
  virtual void OnShutdown() {}
  // True while work outside the frame (a worker thread, a socket) is under way, so a headless
  // run that steps as fast as it can gives that work a moment between frames.
  virtual bool HasPendingWork() const { return false; }
};

struct EngineDef {
  std::string persistentDataPath;  // empty: MONSTER_DATA_DIR, else ~/.local/share/monster-arena
  std::string assetsPath;  // empty: MONSTER_ASSETS_DIR, else assets beside the executable or under
                           // its prefix
  float fixedDeltaTime = 1.0f / 60.0f;
  float maximumDeltaTime = 1.0f / 3.0f;
};
EngineDef DefaultEngineDef();

class Engine {
 public:
  explicit Engine(EngineDef def = DefaultEngineDef());
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine that static calls act on: the most recently made current one.
  static Engine* Current();
  static Engine& Require();
  void MakeCurrent();

  // One frame of `dt` seconds of unscaled time.
  void Step(float dt);
  // Frames at the fixed step, as fast as possible (headless: it only pauses briefly while a
  // service waits on outside work) or paced to the wall clock.
  void Run(int frames, bool realtime = false);
  void RunFor(double seconds, bool realtime = false);
  bool quitRequested() const { return application_.quitRequested(); }

  // Pause and focus as the platform reports them (broadcast to components).
  void SetPaused(bool paused);
  void SetFocused(bool focused);
  void Quit();

  World& world() { return world_; }
  RoutineScheduler& routines() { return routines_; }
  TimeState& time() { return time_; }
  InputState& input() { return input_; }
  ApplicationState& application() { return application_; }
  PlayerPrefsStore& prefs() { return *prefs_; }
  const EngineDef& def() const { return def_; }

  // The service of type S, made on first use (with this engine when S takes an Engine&).
  // Each service type has a process-wide slot number, so a lookup is one array read (services
  // are asked for many times a frame: the screen, the canvas registry, the event system ...).
  template <class S>
  S& Service() {
    const std::size_t slot = ServiceSlot<S>();
    if (slot < by_slot_.size() && by_slot_[slot]) return static_cast<S&>(*by_slot_[slot]);
    std::unique_ptr<EngineService> made;
    if constexpr (std::is_constructible_v<S, Engine&>)
      made = std::make_unique<S>(*this);
    else
      made = std::make_unique<S>();
    S& ref = static_cast<S&>(*made);
    // The constructor may have asked for other services: size the table after it.
    if (by_slot_.size() <= slot) by_slot_.resize(slot + 1, nullptr);
    by_slot_[slot] = made.get();
    service_order_.push_back(std::move(made));
    return ref;
  }
  template <class S>
  S* FindService() {
    const std::size_t slot = ServiceSlot<S>();
    return slot < by_slot_.size() ? static_cast<S*>(by_slot_[slot]) : nullptr;
  }

 private:
  static std::size_t NextServiceSlot();
  template <class S>
  static std::size_t ServiceSlot() {
    static const std::size_t slot = NextServiceSlot();
    return slot;
  }

  template <class Fn>
  void ForServices(Fn&& fn) {
    // Index loop: a hook may create another service.
    for (std::size_t i = 0; i < service_order_.size(); ++i) fn(*service_order_[i]);
  }

  EngineDef def_;
  World world_;
  RoutineScheduler routines_;
  TimeState time_;
  InputState input_;
  ApplicationState application_;
  std::unique_ptr<PlayerPrefsStore> prefs_;
  std::vector<EngineService*> by_slot_;  // by ServiceSlot<S>(); null where none is made
  std::vector<std::unique_ptr<EngineService>> service_order_;
  Engine* previous_current_ = nullptr;
};

// Runs routines that belong to no component (plain objects); they survive scene changes.
struct HostRoutines {
  static RoutineHandle Start(Routine routine);
  static void Stop(RoutineHandle handle);
};

}  // namespace engine
