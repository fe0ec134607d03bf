#pragma once
// Resumable routines on C++20 coroutines.
//
//   engine::Routine Blink(Ref<GameObject> go) {
//     while (go) { go->SetActive(!go->activeSelf()); co_await engine::WaitForSeconds{0.5f}; }
//   }
//   behaviour->StartCoroutine(Blink(go));
//
// A Routine is lazy: it runs when started (StartCoroutine, RoutineScheduler::Start) or awaited
// from another routine (`co_await Child();` runs the child to its end, then goes on). Started
// routines run synchronously up to their first wait; the scheduler resumes them once per frame
// after Update (end-of-frame waits after LateUpdate). A waiting routine costs nothing per frame:
// timed waits sit in a heap, frame waits in a list.
//
// Exceptions: one thrown out of an awaited routine is rethrown at the `co_await` in the routine
// awaiting it, so callers can catch what a child routine throws. One that leaves a started
// (outermost) routine is logged as an error and stops that routine only.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class RoutineScheduler;

// Identifies a started routine; safe to keep after the routine ended.
struct RoutineHandle {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

class Routine {
 public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    std::uint32_t task = 0;
    std::coroutine_handle<> continuation;  // the routine awaiting this one, if any
    std::exception_ptr exception;          // thrown out of an awaited routine, for its awaiter

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }

  // Awaiting a routine runs it inside the awaiting one.
  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const {
      if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
    }
  };
  Awaiter operator co_await() & noexcept { return Awaiter{handle_}; }
  Awaiter operator co_await() && noexcept { return Awaiter{handle_}; }

  // Hands the coroutine frame to the caller (the scheduler owns started routines).
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// --- Waits --------------------------------------------------------------------------------
namespace detail {
Routine::promise_type& PromiseOf(std::coroutine_handle<> h);
void ParkNextFrame(Routine::promise_type& p);
void ParkEndOfFrame(Routine::promise_type& p);
void ParkTimer(Routine::promise_type& p, double seconds, bool realtime);
void ParkPoll(Routine::promise_type& p, std::function<bool()> ready);
}  // namespace detail

// Resumes in the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    detail::ParkNextFrame(h.promise());
  }
  void await_resume() const noexcept {}
};

// Resumes at the end of this frame, after LateUpdate and the tweens.
struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    detail::ParkEndOfFrame(h.promise());
  }
  void await_resume() const noexcept {}
};

// Resumes once `seconds` of scaled time have passed (in a later frame, never the same one).
struct WaitForSeconds {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    detail::ParkTimer(h.promise(), seconds, false);
  }
  void await_resume() const noexcept {}
};

// As WaitForSeconds, on unscaled time.
struct WaitForSecondsRealtime {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    detail::ParkTimer(h.promise(), seconds, true);
  }
  void await_resume() const noexcept {}
};

// Resumes in the first frame in which `predicate` holds (checked once per frame).
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    detail::ParkPoll(h.promise(), std::move(predicate));
  }
  void await_resume() const noexcept {}
};

struct WaitWhile {
  std::function<bool()> predicate;
  bool await_ready() const { return !predicate(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    detail::ParkPoll(h.promise(), [p = std::move(predicate)] { return !p(); });
  }
  void await_resume() const noexcept {}
};

}  // namespace engine
