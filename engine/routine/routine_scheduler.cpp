/*
 * Drives started coroutines through a table of reusable task slots. Start puts a root frame in a
 * slot and runs it to its first wait, which parks the task in a list or heap under the slot's
 * generation and wait serial. BeginFrame sets the clocks; ResumeWaiting and ResumeEndOfFrame then
 * take due entries, skip stale ones and pass the rest to Resume. A task that ends, fails or is
 * stopped while running is only flagged, and Resume releases it once control is back.
 */
#include "engine/routine/routine_scheduler.h"

#include <cassert>

#include "engine/core/debug.h"

namespace engine {

namespace {
RoutineScheduler*& CurrentScheduler() {
  static RoutineScheduler* current = nullptr;
  return current;
}
}  // namespace

// [SECTION] Promise and waits ----------------------------------------------------------------

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) {
    // A nested routine hands control back to the one awaiting it, unless the chain failed.
    if (p.scheduler) {
      // A stopped or failed task must not go on in its parent; control returns to Resume, which
      // releases the whole chain.
      if (p.scheduler->HasFailed(p.task)) return std::noop_coroutine();
      // Set before the transfer, since the parent may park at once and the next Resume must enter
      // it, not this finished child.
      p.scheduler->SetCurrentHandle(p.task, p.continuation);
    }
    return p.continuation;
  }
  // Only a flag: the frame is still in use here, so Resume destroys it afterwards.
  if (p.scheduler) p.scheduler->Finished(p.task);
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  if (continuation) {
    // The awaiting routine rethrows it at its co_await (FinalAwaiter resumes it next).
    exception = std::current_exception();
    return;
  }
  std::string what = "unknown exception";
  try {
    // Rethrown just to read its type; anything not derived from std::exception keeps the default
    // text.
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  Debug::LogError("Routine stopped by an exception: " + what);
  if (scheduler) scheduler->MarkFailed(task);
}

// The child takes over the parent's scheduler and task slot, so its own waits park the same task.
// If A awaits B and B awaits C, the task's current handle goes A, B, C, then back to B and A as
// each ends.
std::coroutine_handle<> Routine::Awaiter::await_suspend(Handle parent) noexcept {
  promise_type& pp = parent.promise();
  promise_type& cp = child.promise();
  cp.scheduler = pp.scheduler;
  cp.task = pp.task;
  cp.continuation = parent;
  if (pp.scheduler) pp.scheduler->SetCurrentHandle(pp.task, child);
  return child;
}

namespace detail {
void ParkNextFrame(Routine::promise_type& p) {
  if (p.scheduler) p.scheduler->ParkNextFrame(p.task);
}
void ParkEndOfFrame(Routine::promise_type& p) {
  if (p.scheduler) p.scheduler->ParkEndOfFrame(p.task);
}
void ParkTimer(Routine::promise_type& p, double seconds, bool realtime) {
  if (p.scheduler) p.scheduler->ParkTimer(p.task, seconds, realtime);
}
void ParkPoll(Routine::promise_type& p, std::function<bool()> ready) {
  if (p.scheduler) p.scheduler->ParkPoll(p.task, std::move(ready));
}
}  // namespace detail

// [SECTION] Scheduler ------------------------------------------------------------------------

RoutineScheduler::RoutineScheduler() {
  tasks_.reserve(64);
  if (!CurrentScheduler()) CurrentScheduler() = this;
}

RoutineScheduler::~RoutineScheduler() {
  StopAll();
  if (CurrentScheduler() == this) CurrentScheduler() = nullptr;
}

RoutineScheduler* RoutineScheduler::Current() {
  return CurrentScheduler();
}
void RoutineScheduler::SetCurrent(RoutineScheduler* s) {
  CurrentScheduler() = s;
}

RoutineHandle RoutineScheduler::Start(Routine routine, const Object* owner) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(tasks_.size());
    tasks_.emplace_back();
  }
  Task& t = tasks_[index];
  t.root = h;
  t.current = h;
  t.owner = owner ? RefBase(owner) : RefBase();
  // An empty reference alone can't tell a routine without an owner from one whose owner died.
  t.hasOwner = owner != nullptr;
  t.live = true;
  t.failed = false;
  t.finished = false;
  t.wait = 0;
  ++running_;
  h.promise().scheduler = this;
  h.promise().task = index;
  // Built before the first run, which may release the slot or grow tasks_ and leave t dangling. A
  // routine that ends within that run in a fresh slot gets a handle of generation 1 while the slot
  // is already at 2, so it reads as not running.
  RoutineHandle handle{index, t.generation};
  Resume(index);
  return handle;
}

RoutineHandle RoutineScheduler::StartListed(Routine routine, const Object* owner) {
  RoutineHandle h = Start(std::move(routine), owner);
  // Listed only once it survived its first run, as a routine that stops all of its owner's
  // routines right away does not stop itself.
  if (owner && IsRunning(h)) {
    Task& t = tasks_[h.slot];
    t.listed = true;
    listed_[t.owner].push_back(h.slot);
  }
  return h;
}

void RoutineScheduler::StopListed(const Object* owner) {
  if (listed_.empty() || !owner) return;
  auto it = listed_.find(RefBase(owner));
  if (it == listed_.end()) return;
  // Taken out first: stopping runs destructors of the routines' locals, which may start more.
  std::vector<std::uint32_t> list = std::move(it->second);
  listed_.erase(it);
  for (std::uint32_t index : list) {
    tasks_[index].listed = false;
    Stop({index, tasks_[index].generation});
  }
}

// Looks the list up by the owner reference, so Release has to call it before resetting the owner.
void RoutineScheduler::Unlist(std::uint32_t index) {
  Task& t = tasks_[index];
  if (!t.listed) return;
  t.listed = false;
  auto it = listed_.find(t.owner);
  if (it == listed_.end()) return;
  std::erase(it->second, index);
  if (it->second.empty()) listed_.erase(it);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  if (handle.slot >= tasks_.size()) return false;
  const Task& t = tasks_[handle.slot];
  return t.live && (handle.generation == 0 || t.generation == handle.generation);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (!handle || handle.slot >= tasks_.size()) return;
  Task& t = tasks_[handle.slot];
  if (!t.live || t.generation != handle.generation) return;
  // A frame can't be destroyed while it executes, so a routine that stops itself still runs on to
  // its next wait or its end.
  if (t.depth > 0) {
    // Stopped from inside itself: finish once control comes back.
    t.failed = true;
    return;
  }
  Release(handle.slot);
}

void RoutineScheduler::StopAll() {
  for (std::uint32_t i = 0; i < tasks_.size(); ++i)
    if (tasks_[i].live) {
      if (tasks_[i].depth > 0)
        tasks_[i].failed = true;
      else
        Release(i);
    }
}

void RoutineScheduler::Release(std::uint32_t index) {
  Task& t = tasks_[index];
  if (!t.live) return;
  // The slot is fully retired before the frame is destroyed, because destructors of its locals may
  // start routines and reuse this very slot.
  t.live = false;
  ++t.generation;
  // 0 marks an empty handle, so the count wraps from 4294967295 to 1.
  if (t.generation == 0) t.generation = 1;
  ++t.wait;
  Unlist(index);
  Routine::Handle root = t.root;
  t.root = {};
  t.current = {};
  t.owner.Reset();
  --running_;
  free_.push_back(index);
  // Destroying the root frame destroys the nested routines it holds.
  if (root) root.destroy();
}

void RoutineScheduler::Resume(std::uint32_t index) {
  Task* t = &tasks_[index];
  if (!t->live) return;
  if (t->hasOwner && !t->owner) {
    Release(index);
    return;
  }
  ++t->wait;  // whatever it waited for is consumed
  ++t->depth;
  std::coroutine_handle<> h = t->current;
  h.resume();
  t = &tasks_[index];  // the vector may have grown inside the resume
  --t->depth;
  if (t->failed || t->finished) Release(index);
}

bool RoutineScheduler::HasFailed(std::uint32_t task) const {
  return tasks_[task].failed;
}
void RoutineScheduler::Finished(std::uint32_t task) {
  tasks_[task].finished = true;
}
void RoutineScheduler::MarkFailed(std::uint32_t task) {
  tasks_[task].failed = true;
}
void RoutineScheduler::SetCurrentHandle(std::uint32_t task, std::coroutine_handle<> h) {
  tasks_[task].current = h;
}

// Makes earlier queue entries of the task stale. A first run raises wait from 0 to 1 and its first
// park to 2, so the entry carries 2; the next resume makes it 3 and the old entry no longer
// matches.
std::uint32_t RoutineScheduler::NewWait(std::uint32_t task) {
  return ++tasks_[task].wait;
}

// The generation rejects a slot that was freed or reused, the serial a wait that was already
// consumed.
bool RoutineScheduler::Valid(const Parked& p) const {
  const Task& t = tasks_[p.task];
  return t.live && t.generation == p.generation && t.wait == p.wait;
}

void RoutineScheduler::ParkNextFrame(std::uint32_t task) {
  next_frame_.push_back({task, tasks_[task].generation, NewWait(task), frame_});
}
void RoutineScheduler::ParkEndOfFrame(std::uint32_t task) {
  end_of_frame_.push_back({task, tasks_[task].generation, NewWait(task)});
}
void RoutineScheduler::ParkTimer(std::uint32_t task, double seconds, bool realtime) {
  // Counts from the clock of the last BeginFrame: at 3.0, a wait of 0.5 is due once the clock
  // reaches 3.5.
  Timer timer{(realtime ? unscaled_time_ : scaled_time_) + seconds, frame_, task,
              tasks_[task].generation, NewWait(task)};
  (realtime ? real_timers_ : scaled_timers_).push(timer);
}
void RoutineScheduler::ParkPoll(std::uint32_t task, std::function<bool()> ready) {
  polled_.push_back({{task, tasks_[task].generation, NewWait(task)}, std::move(ready)});
}

void RoutineScheduler::BeginFrame(std::uint64_t frame, double scaledTime, double unscaledTime) {
  frame_ = frame;
  scaled_time_ = scaledTime;
  unscaled_time_ = unscaledTime;
}

void RoutineScheduler::ResumeList(std::vector<Parked>& list, std::vector<Parked>& scratch,
                                  bool laterFramesOnly) {
  if (list.empty()) return;
  scratch.clear();
  scratch.swap(list);  // routines parking again go to the fresh list
  for (const Parked& p : scratch) {
    if (!Valid(p)) continue;
    if (laterFramesOnly && p.frame >= frame_) {
      // Parked earlier in this very frame (in Start or Update): next frame it is.
      list.push_back(p);
      continue;
    }
    // A routine whose owner died is dropped, not resumed.
    Resume(p.task);
  }
  scratch.clear();
}

void RoutineScheduler::ResumeWaiting() {
  ResumeList(next_frame_, next_frame_scratch_, true);
  auto drain = [&](auto& heap, double now) {
    deferred_.clear();
    // A due timer of this frame is set aside, as pushing it straight back would bring it up again
    // without end. A wait of 0 seconds parked in frame 7 thus resumes in frame 8.
    while (!heap.empty() && heap.top().time <= now) {
      Timer timer = heap.top();
      heap.pop();
      // Timers parked in this frame wait at least until the next one.
      if (timer.frame >= frame_)
        deferred_.push_back(timer);
      else if (Valid({timer.task, timer.generation, timer.wait}))
        Resume(timer.task);
    }
    for (const Timer& t : deferred_) heap.push(t);
  };
  drain(scaled_timers_, scaled_time_);
  drain(real_timers_, unscaled_time_);
  if (!polled_.empty()) {
    polled_scratch_.clear();
    polled_scratch_.swap(polled_);
    for (auto& p : polled_scratch_) {
      if (!Valid(p.who)) continue;
      // Checked before the condition is called, as that may refer to the dead owner.
      if (p.who.task < tasks_.size() && tasks_[p.who.task].hasOwner && !tasks_[p.who.task].owner) {
        Release(p.who.task);
        continue;
      }
      bool ready = false;
      try {
        ready = p.ready();
      } catch (const std::exception& e) {
        Debug::LogError(std::string("Routine wait condition threw: ") + e.what());
        Release(p.who.task);
        continue;
      }
      // An unmet condition is queued again under its old serial, which still matches because the
      // task was not resumed.
      if (ready)
        Resume(p.who.task);
      else
        polled_.push_back(std::move(p));
    }
    polled_scratch_.clear();
  }
}

void RoutineScheduler::ResumeEndOfFrame() {
  // A routine that waits for the end of the frame again from here lands in the fresh list and runs
  // next frame.
  ResumeList(end_of_frame_, end_of_frame_scratch_, false);
}

}  // namespace engine
