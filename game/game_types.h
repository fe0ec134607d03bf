#pragma once

namespace game {

// Makes every engine and game component known by name, so templates and scenes can use them.
// Call once at start-up, before the first scene loads.
void RegisterAllTypes();

}  // namespace game
