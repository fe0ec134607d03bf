/*
 * Enters Animator in the shared component registry when its one function is called.
 */
#include "engine/animation/animation_components.h"

#include "engine/animation/animator.h"
#include "engine/core/component_registry.h"

namespace engine {

void RegisterAnimationComponents() {
  ComponentRegistry::Instance().Register<Animator>();
}

}  // namespace engine
