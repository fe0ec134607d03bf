#pragma once

namespace game {

// Makes the window framework, the UI loader and the loading window known to scenes by name.
void RegisterUiTypes();

}  // namespace game
