#pragma once

namespace game {

// Registers the match-making components by their scene names.
void RegisterMatchTypes();

}  // namespace game
