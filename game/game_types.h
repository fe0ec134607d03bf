#pragma once

namespace game {

// Makes every engine and game component known by name, so templates and scenes can use them.
// Call once at start-up, before the first scene loads.
// Also names the game's render layers (R::Layer) beyond the engine's built-in ones.
void RegisterAllTypes();

}  // namespace game
