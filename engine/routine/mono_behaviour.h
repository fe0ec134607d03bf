#pragma once
// The usual base of game components: a Behaviour that can run routines. Its routines stop when
// its object is deactivated or destroyed (not when only the component is disabled).
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/routine/routine.h"

namespace engine {

class MonoBehaviour : public Behaviour {
 public:
  // Starts a routine owned by this component. On an inactive object it is refused (error).
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

  // Calls `fn` after `seconds` of scaled time (a routine owned by this component).
  RoutineHandle Invoke(std::function<void()> fn, float seconds);

 protected:
  MonoBehaviour() = default;
  // Copies do not inherit running routines.
  MonoBehaviour(const MonoBehaviour& other) : Behaviour(other) {}
  void StopOwnedRoutines() override { StopAllCoroutines(); }
  // No fields: the scheduler lists each behaviour's routines, which keeps behaviours small for
  // the update pass (most never start a routine).
};

}  // namespace engine
