#pragma once
namespace game {
// Registers the meta-game's scene components and connects the backend records to the monster,
// titan and tutorial managers.
void RegisterMetaTypes();
}  // namespace game
