/*
 * Fills the engine's component registry with the components of the match screens, from the
 * opponent search to the end panel. The registry is a shared instance, so one call serves later
 * lookups by name.
 */
#include "game/screens/match/match_screen_types.h"

#include "engine/core/component_registry.h"
#include "game/screens/match/ui_discard_monsters.h"
#include "game/screens/match/ui_end_game.h"
#include "game/screens/match/ui_game.h"
#include "game/screens/match/ui_game_overlay.h"
#include "game/screens/match/ui_monster_button.h"
#include "game/screens/match/ui_pre_game.h"
#include "game/screens/match/ui_search_game.h"
#include "game/screens/match/ui_skill_button.h"
#include "game/screens/match/ui_unit_info_bar.h"

namespace game {

void RegisterMatchScreenTypes() {
  auto& r = engine::ComponentRegistry::Instance();
  // Each string is the key that scenes and templates use, and it is independent of the C++
  // identifier: renaming a class here leaves the key, and so the existing data, valid.
  r.Register<UISearchGame>("UISearchGame");
  r.Register<UIPreGame>("UIPreGame");
  r.Register<UIGame>("UIGame");
  r.Register<UITerrainCatcher>("UITerrainCatcher");
  r.Register<UIGameOverlay>("UIGameOverlay");
  r.Register<UISimpleInfoBar>("UISimpleInfoBar");
  r.Register<UIMonsterInfoBar>("UIMonsterInfoBar");
  r.Register<UITitanInfoBar>("UITitanInfoBar");
  r.Register<UIMonsterMenu>("UIMonsterMenu");
  r.Register<UIMonsterButton>("UIMonsterButton");
  r.Register<UISkillButton>("UISkillButton");
  r.Register<UISkillMark>("UISkillMark");
  r.Register<UIEnergyBar>("UIEnergyBar");
  r.Register<UIEndGame>("UIEndGame");
  r.Register<UIWatchVideoAd>("UIWatchVideoAd");
  r.Register<UIDiscardMonsters>("UIDiscardMonsters");
}

}  // namespace game
