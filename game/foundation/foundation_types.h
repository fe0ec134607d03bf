#pragma once

namespace game {

// Makes the foundation's components known by name to templates and scenes.
void RegisterFoundationTypes();

}  // namespace game
