#pragma once
// Registers every navigation component class by name (NavMeshAgent, NavMeshSurface,
// NavMeshSource), so templates and scenes can create them before any code has added one.
namespace engine {
void RegisterNavigationComponents();
}  // namespace engine
