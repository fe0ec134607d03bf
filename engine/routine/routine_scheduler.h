#pragma once
// Runs started routines: one per engine. Waiting routines cost nothing per frame: timed waits
// sit in two heaps (scaled and real time), frame waits in lists; the vectors keep their
// capacity, so resuming allocates nothing once warm.
#include <cstdint>
#include <functional>
#include <queue>
#include <unordered_map>
#include <vector>

#include "engine/core/ref.h"
#include "engine/routine/routine.h"

namespace engine {

class RoutineScheduler {
 public:
  RoutineScheduler();
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  static RoutineScheduler* Current();
  static void SetCurrent(RoutineScheduler* scheduler);

  // Starts a routine, running it up to its first wait inside the call. `owner` is the object
  // whose deactivation or destruction stops it (null: the persistent host).
  RoutineHandle Start(Routine routine, const Object* owner = nullptr);
  // Start, and list the routine under `owner` while it runs (a behaviour's StartCoroutine), so
  // that StopListed(owner) finds it.
  RoutineHandle StartListed(Routine routine, const Object* owner);
  // Stops every running routine listed under `owner`.
  void StopListed(const Object* owner);
  void Stop(RoutineHandle handle);
  bool IsRunning(RoutineHandle handle) const;
  std::size_t runningCount() const { return running_; }

  // Frame phases, called by the engine.
  void BeginFrame(std::uint64_t frame, double scaledTime, double unscaledTime);
  void ResumeWaiting();  // after Update: next-frame, timed and polled waits
  void ResumeEndOfFrame();
  void StopAll();

  // Used by the waits.
  void ParkNextFrame(std::uint32_t task);
  void ParkEndOfFrame(std::uint32_t task);
  void ParkTimer(std::uint32_t task, double seconds, bool realtime);
  void ParkPoll(std::uint32_t task, std::function<bool()> ready);
  void SetCurrentHandle(std::uint32_t task, std::coroutine_handle<> h);
  void MarkFailed(std::uint32_t task);
  bool HasFailed(std::uint32_t task) const;
  void Finished(std::uint32_t task);

 private:
  struct Task {
    Routine::Handle root;
    std::coroutine_handle<> current;
    RefBase owner;
    bool hasOwner = false;
    bool listed = false;  // in listed_ under its owner
    std::uint32_t generation = 1;
    std::uint32_t wait = 0;  // serial of the current wait; stale queue entries are skipped
    bool live = false;
    bool failed = false;
    bool finished = false;
    int depth = 0;  // > 0 while being resumed
  };
  struct Timer {
    double time;
    std::uint64_t frame;
    std::uint32_t task;
    std::uint32_t generation;
    std::uint32_t wait;
    bool operator>(const Timer& o) const { return time > o.time; }
  };
  struct Parked {
    std::uint32_t task;
    std::uint32_t generation;
    std::uint32_t wait;
    std::uint64_t frame = 0;  // frame in which it parked
  };
  struct Polled {
    Parked who;
    std::function<bool()> ready;
  };

  bool Valid(const Parked& p) const;
  std::uint32_t NewWait(std::uint32_t task);
  void Resume(std::uint32_t task);
  void Release(std::uint32_t task);
  void ResumeList(std::vector<Parked>& list, std::vector<Parked>& scratch, bool laterFramesOnly);

  void Unlist(std::uint32_t task);

  std::vector<Task> tasks_;
  // Running routines listed per owner: only owners that ever started one have an entry.
  std::unordered_map<RefBase, std::vector<std::uint32_t>, RefHash> listed_;
  std::vector<std::uint32_t> free_;
  std::size_t running_ = 0;

  std::vector<Parked> next_frame_, next_frame_scratch_;
  std::vector<Parked> end_of_frame_, end_of_frame_scratch_;
  std::vector<Polled> polled_, polled_scratch_;
  std::priority_queue<Timer, std::vector<Timer>, std::greater<>> scaled_timers_, real_timers_;

  std::vector<Timer> deferred_;
  std::uint64_t frame_ = 0;
  double scaled_time_ = 0.0;
  double unscaled_time_ = 0.0;
};

}  // namespace engine
