#pragma once
// The lanes of the loaded arena as the window lays them on the ground: one line per spawn
// marker, along the way its units walk to its target.
#include <vector>

#include "engine/core/ref.h"
#include "engine/window/scene_drawer.h"

namespace game {
class ArenaLogic;
}

namespace app {

// One line per spawn marker that has a target: the navigation path from the marker to its
// target (as far as the walkable surface leads), or the straight way when there is none (then
// `walked`, when given, is false).
std::vector<engine::GroundLine> ArenaLanes(const game::ArenaLogic& arena, bool* walked = nullptr);

// The lanes of whichever arena is loaded, found again only when the arena changes.
class ArenaLaneCache {
 public:
  std::vector<engine::GroundLine> operator()();

 private:
  engine::Ref<game::ArenaLogic> arena_;
  std::vector<engine::GroundLine> lanes_;
  bool walked_ = false;  // every lane follows a navigation path (the mesh was there)
};

}  // namespace app
