/*
 * Hands the agent, surface and source classes to the shared registry as template arguments, with
 * one Register call for each type.
 */
#include "engine/navigation/navigation_components.h"

#include "engine/core/component_registry.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_surface.h"

namespace engine {

void RegisterNavigationComponents() {
  auto& registry = ComponentRegistry::Instance();
  registry.Register<NavMeshAgent>();
  registry.Register<NavMeshSurface>();
  registry.Register<NavMeshSource>();
}

}  // namespace engine
