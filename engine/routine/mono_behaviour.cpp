/*
 * Starts and stops coroutines for a behaviour by handing them to the current routine scheduler,
 * listed under the behaviour itself. Starting needs an active game object and a scheduler;
 * otherwise it logs an error and returns an empty handle.
 */
#include "engine/routine/mono_behaviour.h"

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/routine/routine_scheduler.h"

namespace engine {

RoutineHandle MonoBehaviour::StartCoroutine(Routine routine) {
  if (!gameObject() || !gameObject()->activeInHierarchy()) {
    Debug::LogError("Coroutine couldn't be started because the game object '" +
                        (gameObject() ? gameObject()->name() : std::string("?")) + "' is inactive",
                    this);
    return {};
  }
  RoutineScheduler* s = RoutineScheduler::Current();
  if (!s) {
    Debug::LogError("StartCoroutine: no routine scheduler is running", this);
    return {};
  }
  // Listing it under this is what lets StopAllCoroutines find it later.
  return s->StartListed(std::move(routine), this);
}

void MonoBehaviour::StopCoroutine(RoutineHandle handle) {
  // Without a scheduler, stopping does nothing and logs nothing.
  if (RoutineScheduler* s = RoutineScheduler::Current()) s->Stop(handle);
}

void MonoBehaviour::StopAllCoroutines() {
  if (RoutineScheduler* s = RoutineScheduler::Current()) s->StopListed(this);
}

namespace {
// The parameters are taken by value so that they live in the coroutine frame across the wait; a
// reference could dangle by then.
Routine InvokeAfter(std::function<void()> fn, float seconds) {
  co_await WaitForSeconds{seconds};
  fn();
}
}  // namespace

// Follows StartCoroutine's rules, so on an inactive object fn is never called.
RoutineHandle MonoBehaviour::Invoke(std::function<void()> fn, float seconds) {
  return StartCoroutine(InvokeAfter(std::move(fn), seconds));
}

}  // namespace engine
