#pragma once

namespace game {

// Registers the content catalogue's scene components.
void RegisterContentTypes();

}  // namespace game
