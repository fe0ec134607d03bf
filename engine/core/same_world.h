#pragma once
// Two engines can run side by side in one process (a match's two devices in a test); class-wide
// events reach the listeners of both, and each listener keeps to its own world.
#include "engine/core/ref.h"

namespace engine {

inline bool SameWorld(const Object* a, const Object* b) {
  return RefBase(a).world() == RefBase(b).world();
}

}  // namespace engine
