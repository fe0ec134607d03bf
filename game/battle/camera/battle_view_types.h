#pragma once

namespace game {

// Registers what a match is seen and heard through (camera, fog of sight, battle audio) by the
// components' scene names.
void RegisterBattleViewTypes();

}  // namespace game
