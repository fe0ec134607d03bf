#pragma once
// Team masks. A `Team` value may hold several bits when it is used as a mask.
#include "game/battle/match/game_player.h"

namespace game {

struct TeamUtils {
  // True when every bit of `b` is set in `a`: `b` lies within the mask `a` (always for 0).
  static bool Contains(Team a, Team b) {
    return (static_cast<int>(a) & static_cast<int>(b)) == static_cast<int>(b);
  }
  // Every other bit: the enemies of Blue are Red and Neutral (and any other bit).
  static Team Enemies(Team team);
  // Blue and Red swapped; any other value is complemented as by Enemies.
  static Team Opposite(Team team);
  // "Blue", "Red" or "Neutral"; "" for a mask of several teams.
  static const char* Name(Team team);
};

}  // namespace game
