#pragma once
// Where the backend records reach managers that are built on top of them (the monster
// collection, the titans, tutorial progress, localisation, the level-up screen). Each of those
// installs its hook when it is made; until then a hook is empty and its caller does without
// (a lookup gives null, a text is empty, a screen is not shown).
#include <functional>
#include <string>
#include <string_view>

namespace game {

class MonsterData;
class TitanData;

struct ServiceHooks {
  // The player's own monster / titan of a code, or null.
  static std::function<MonsterData*(const std::string& code)>& MonsterByCode();
  static std::function<TitanData*(const std::string& code)>& TitanByCode();
  // The titan the player chose for matches, or null.
  static std::function<TitanData*()>& CurrentTitan();
  // Hands the stored tutorial step of "InitPlayer" to tutorial progress.
  static std::function<void(int step)>& TutorialInit();
  // The current culture's text of a group and text id; empty when it has none.
  static std::function<std::string(std::string_view group, std::string_view id)>& LocalisedText();
  // Starts the level-up screen made under the canvas with the new level and titan stats.
  static std::function<void(int level, int hitPoints, int damage)>& LevelUpScreen();

  // Empties every hook (tests, and a new run in the same process).
  static void Reset();
};

}  // namespace game
