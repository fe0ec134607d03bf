#pragma once

namespace game {

// Makes the online services' components known by name to templates and scenes.
void RegisterServiceTypes();

}  // namespace game
