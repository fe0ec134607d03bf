#include "engine/routine/mono_behaviour.h"

#include <algorithm>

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
  if (!routines_) routines_ = std::make_unique<std::vector<RoutineHandle>>();
  // Forget finished routines so the list stays short.
  std::erase_if(*routines_, [s](RoutineHandle h) { return !s->IsRunning(h); });
  RoutineHandle h = s->Start(std::move(routine), this);
  if (s->IsRunning(h)) routines_->push_back(h);
  return h;
}

void MonoBehaviour::StopCoroutine(RoutineHandle handle) {
  if (RoutineScheduler* s = RoutineScheduler::Current()) s->Stop(handle);
  if (routines_) std::erase(*routines_, handle);
}

void MonoBehaviour::StopAllCoroutines() {
  if (!routines_ || routines_->empty()) return;
  RoutineScheduler* s = RoutineScheduler::Current();
  auto list = std::move(*routines_);
  routines_->clear();
  if (s)
    for (RoutineHandle h : list) s->Stop(h);
}

namespace {
Routine InvokeAfter(std::function<void()> fn, float seconds) {
  co_await WaitForSeconds{seconds};
  fn();
}
}  // namespace

RoutineHandle MonoBehaviour::Invoke(std::function<void()> fn, float seconds) {
  return StartCoroutine(InvokeAfter(std::move(fn), seconds));
}

}  // namespace engine
