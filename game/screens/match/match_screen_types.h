#pragma once

namespace game {

// Makes the match screens' components known by their scene names.
void RegisterMatchScreenTypes();

}  // namespace game
