#pragma once
// The game's own match services: the players from match-making, the match assets and results
// through the backend connection, the discard choice, the contents from the content catalogue
// and the units made from their models. The match controller uses them unless it was given
// others.
#include <memory>

#include "game/battle/match/match_services.h"

namespace game {

std::unique_ptr<MatchServices> MakeGameMatchServices();

}  // namespace game
