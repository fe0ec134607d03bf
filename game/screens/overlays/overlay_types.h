#pragma once

namespace game {

// Makes the overlay screens' components known by name to templates and scenes.
void RegisterOverlayTypes();

}  // namespace game
