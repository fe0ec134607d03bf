/*
 * Works out opposing teams and display names from Team bits.
 */
#include "game/battle/match/team_utils.h"

namespace game {

Team TeamUtils::Enemies(Team team) {
  // Flips every bit of the int: a value of 1 becomes -2, which has all bits set but the lowest.
  return static_cast<Team>(~static_cast<int>(team));
}

Team TeamUtils::Opposite(Team team) {
  switch (team) {
    case Team::Blue:
      return Team::Red;
    case Team::Red:
      return Team::Blue;
    default:
      return Enemies(team);
  }
}

const char* TeamUtils::Name(Team team) {
  switch (team) {
    case Team::Blue:
      return "Blue";
    case Team::Red:
      return "Red";
    case Team::Neutral:
      return "Neutral";
  }
  return "";
}

}  // namespace game
