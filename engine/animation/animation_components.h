#pragma once
// Registers the Animator class by name, so templates and scenes can create it before any code
// has added one.
namespace engine {
void RegisterAnimationComponents();
}  // namespace engine
