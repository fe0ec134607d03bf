#pragma once
namespace game {
// Registers the configuration, localisation and localised-label components for scenes.
void RegisterDataTypes();
}  // namespace game
