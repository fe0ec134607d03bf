#pragma once
// Small runtime pieces: the persistent routine host for plain objects, the application-pause
// event, one-purpose components, a random frame countdown and delayed calls on a component.
#include <functional>
#include <random>

#include "engine/core/event.h"
#include "engine/routine/mono_behaviour.h"

namespace game {

// Runs routines for plain objects, which cannot run them themselves; they survive scene loads.
class HostCoroutine : public engine::MonoBehaviour {
 public:
  static engine::RoutineHandle Start(engine::Routine routine);
  static HostCoroutine* me();
};

// Turns the application's pause and resume into one event per world (true on pause).
class ApplicationPauseHelper : public engine::MonoBehaviour {
 public:
  using PauseEvent = std::function<void(bool pause)>;
  static engine::Event<bool>& OnPause();
  static ApplicationPauseHelper* instance();
  void OnApplicationPause(bool paused) override;
};

// Quits when the back key (Escape) goes down.
class QuitOnEscapeOrBack : public engine::MonoBehaviour {
 protected:
  void Update() override;
};

class AutoDestroy : public engine::MonoBehaviour {
 public:
  enum class WHEN { ON_CREATE = 0, ON_START = 1, ON_UPDATE = 2 };
  WHEN when = WHEN::ON_CREATE;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
};

class DestroyOnCreation : public engine::MonoBehaviour {
 protected:
  void Awake() override;
};

// Counts frames down to a random delay: Completed() is true every n-th call, n drawn anew
// from [minDelay, maxDelay) each time; the first call is true.
class FrameDelay {
 public:
  FrameDelay() = default;
  FrameDelay(int minDelay, int maxDelay) : minDelay(minDelay), maxDelay(maxDelay) {}
  bool Completed();
  void ResetDelay();

  int minDelay = 5;
  int maxDelay = 10;

 private:
  int Draw();
  int frame_delay_ = 0;
  std::minstd_rand random_{std::random_device{}()};
};

// Delayed and repeated calls as routines of `source`; they stop with it.
struct BehaviourExtensions {
  static engine::RoutineHandle Invoke(engine::MonoBehaviour* source, std::function<void()> callback,
                                      float seconds);
  static engine::RoutineHandle InvokeAfterFrames(engine::MonoBehaviour* source,
                                                 std::function<void()> callback, int frameCount);
  static engine::RoutineHandle InvokeRepeating(engine::MonoBehaviour* source,
                                               std::function<void()> callback, float time,
                                               float repeatRate);
  static void CancelInvoke(engine::MonoBehaviour* source, engine::RoutineHandle handle);
};

}  // namespace game
