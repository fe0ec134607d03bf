#pragma once

namespace game {

// Makes the menu's pages, widgets and popups, the 3D previews and the small UI behaviours
// known to scenes and templates by name, and installs the hooks through which the services
// reach the menu's screens.
void RegisterMenuTypes();

}  // namespace game
