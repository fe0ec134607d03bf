#pragma once
// Registers every UI component class by name, so templates and scenes can create them before
// any code has added one.
namespace engine {
void RegisterUIComponents();
}  // namespace engine
