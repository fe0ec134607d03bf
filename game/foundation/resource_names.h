/*
 * Gives compile-time constants for strings that must match names kept elsewhere, so callers write
 * R::Tag::Player rather than a literal. R and its nested structs hold only static members and
 * serve as scopes, so there is no state and no order of calls. The compiler checks the identifier
 * but not the text: a value that no longer matches its outside counterpart still compiles.
 * Identifier and text are the same, except that spaces in the text are dropped from the
 * identifier.
 */
#pragma once
// Names of things that live outside the code: layers, tags, sorting layers, the start-up
// scene, localised text keys and the configuration's settings and vars.
#include <string_view>

namespace game {

// Static constexpr members are implicitly inline, so many sources can include them without a
// separate definition and no string is built at start-up. The views point at literals, which last
// for the whole program, so a view can be stored without copying its text. Comparison is by
// content and respects case.
struct R {
  // These are names, not layer numbers or masks. IgnoreRaycast holds "Ignore Raycast" and UI3DView
  // holds "UI 3D View", so a lookup must use the constant's value, not the spelling of its
  // identifier.
  struct Layer {
    static constexpr std::string_view Default = "Default";
    static constexpr std::string_view TransparentFX = "TransparentFX";
    static constexpr std::string_view IgnoreRaycast = "Ignore Raycast";
    static constexpr std::string_view Water = "Water";
    static constexpr std::string_view UI = "UI";
    static constexpr std::string_view UI3DView = "UI 3D View";
    static constexpr std::string_view Invisible = "Invisible";
    static constexpr std::string_view Egg = "Egg";
    static constexpr std::string_view Incubator = "Incubator";
    static constexpr std::string_view Monster = "Monster";
  };
  // Keys for text, not the text itself: general_accept used directly as a label would show that
  // very word. The part before the first underscore groups most keys by area, but this is spelling
  // only and no code here depends on it. Adding a constant does not add its text, which has to
  // exist under the same key.
  struct Locale {
    static constexpr std::string_view loading_playfab = "loading_playfab";
    static constexpr std::string_view loading_content = "loading_content";
    static constexpr std::string_view general_accept = "general_accept";
    static constexpr std::string_view general_cancel = "general_cancel";
    static constexpr std::string_view general_continue = "general_continue";
    static constexpr std::string_view general_exit = "general_exit";
    static constexpr std::string_view general_yes = "general_yes";
    static constexpr std::string_view general_namelimit = "general_namelimit";
    static constexpr std::string_view general_checkupdate = "general_checkupdate";
    static constexpr std::string_view general_needupdate = "general_needupdate";
    static constexpr std::string_view general_newversion = "general_newversion";
    static constexpr std::string_view general_currentversion = "general_currentversion";
    static constexpr std::string_view general_update = "general_update";
    static constexpr std::string_view name_label = "name_label";
    static constexpr std::string_view name_placeholder = "name_placeholder";
    static constexpr std::string_view errors_no_gold = "errors_no_gold";
    static constexpr std::string_view errors_no_crystals = "errors_no_crystals";
    static constexpr std::string_view game_searching = "game_searching";
    static constexpr std::string_view game_victory = "game_victory";
    static constexpr std::string_view game_tie = "game_tie";
    static constexpr std::string_view game_defeat = "game_defeat";
    static constexpr std::string_view game_disconnected = "game_disconnected";
    static constexpr std::string_view tutorial_defeat_titan_1 = "tutorial_defeat_titan_1";
    static constexpr std::string_view tutorial_defeat_titan_2 = "tutorial_defeat_titan_2";
    static constexpr std::string_view tutorial_use_skill = "tutorial_use_skill";
    // These three keys are written without an underscore, so they fall outside the monsters_ group
    // further down and a search for that prefix misses them.
    static constexpr std::string_view monsterfeatures = "monsterfeatures";
    static constexpr std::string_view monsterdescriptions = "monsterdescriptions";
    static constexpr std::string_view monsternames = "monsternames";
    static constexpr std::string_view sections_shop = "sections_shop";
    static constexpr std::string_view sections_monsters = "sections_monsters";
    static constexpr std::string_view sections_home = "sections_home";
    static constexpr std::string_view sections_eggs = "sections_eggs";
    static constexpr std::string_view sections_ranking = "sections_ranking";
    static constexpr std::string_view home_play = "home_play";
    static constexpr std::string_view home_unlock = "home_unlock";
    static constexpr std::string_view home_use = "home_use";
    static constexpr std::string_view home_choose = "home_choose";
    static constexpr std::string_view shop_eggs = "shop_eggs";
    static constexpr std::string_view shop_energy = "shop_energy";
    static constexpr std::string_view shop_gold = "shop_gold";
    static constexpr std::string_view shop_rank = "shop_rank";
    // The numbered keys count from 1, so position 0 in a zero-based list pairs with shop_energy_1
    // and position 5 with shop_energy_6. The unnumbered shop_energy is a key of its own. No array
    // or count ties the numbers together, so a further one needs its own constant.
    static constexpr std::string_view shop_energy_1 = "shop_energy_1";
    static constexpr std::string_view shop_energy_2 = "shop_energy_2";
    static constexpr std::string_view shop_energy_3 = "shop_energy_3";
    static constexpr std::string_view shop_energy_4 = "shop_energy_4";
    static constexpr std::string_view shop_energy_5 = "shop_energy_5";
    static constexpr std::string_view shop_energy_6 = "shop_energy_6";
    static constexpr std::string_view shop_gold_1 = "shop_gold_1";
    static constexpr std::string_view shop_gold_2 = "shop_gold_2";
    static constexpr std::string_view shop_gold_3 = "shop_gold_3";
    static constexpr std::string_view shop_buygoldwithgems_title = "shop_buygoldwithgems_title";
    static constexpr std::string_view shop_buygold_title = "shop_buygold_title";
    static constexpr std::string_view shop_buygol_description = "shop_buygol_description";
    static constexpr std::string_view monsters_battle_army = "monsters_battle_army";
    static constexpr std::string_view monsters_monster_collection = "monsters_monster_collection";
    static constexpr std::string_view monsters_upgrade = "monsters_upgrade";
    static constexpr std::string_view monsters_use = "monsters_use";
    static constexpr std::string_view monsters_info = "monsters_info";
    static constexpr std::string_view monsters_make_leader = "monsters_make_leader";
    static constexpr std::string_view monsters_reached = "monsters_reached";
    static constexpr std::string_view monsters_maxlevel = "monsters_maxlevel";
    static constexpr std::string_view monsters_damage = "monsters_damage";
    static constexpr std::string_view monsters_attackspeed = "monsters_attackspeed";
    static constexpr std::string_view monsters_range = "monsters_range";
    static constexpr std::string_view monsters_hitpoints = "monsters_hitpoints";
    static constexpr std::string_view monsters_criticalchance = "monsters_criticalchance";
    static constexpr std::string_view monsters_speed = "monsters_speed";
    static constexpr std::string_view eggs_createegg = "eggs_createegg";
    static constexpr std::string_view eggs_selectmonster = "eggs_selectmonster";
    static constexpr std::string_view eggs_luckyboost = "eggs_luckyboost";
    static constexpr std::string_view eggs_empty = "eggs_empty";
    static constexpr std::string_view eggs_open = "eggs_open";
    // This key is also the beginning of eggs_unlocksat, as eggs_create is of eggs_createegg, so
    // keys have to be compared whole and not by their start.
    static constexpr std::string_view eggs_unlock = "eggs_unlock";
    static constexpr std::string_view eggs_unlocksat = "eggs_unlocksat";
    static constexpr std::string_view eggs_locked = "eggs_locked";
    static constexpr std::string_view eggs_hatch = "eggs_hatch";
    static constexpr std::string_view eggs_combine = "eggs_combine";
    static constexpr std::string_view eggs_create = "eggs_create";
    static constexpr std::string_view titans_human = "titans_human";
    static constexpr std::string_view titans_forest = "titans_forest";
    static constexpr std::string_view titans_mechanical = "titans_mechanical";
    static constexpr std::string_view titans_night = "titans_night";
    static constexpr std::string_view notifications_long_time = "notifications_long_time";
    static constexpr std::string_view notifications_open_egg = "notifications_open_egg";
    static constexpr std::string_view notifications_create_egg = "notifications_create_egg";
    static constexpr std::string_view notifications_ready_egg = "notifications_ready_egg";
  };
  // The value is the plain word path, a name and not a file location.
  struct Path {
    static constexpr std::string_view path = "path";
  };
  struct Scene {
    static constexpr std::string_view Main = "Main";
  };
  // Names of settings, not their values: fullscreen is non-empty text here and says nothing about
  // whether the mode is on. Spelling is mixed, as in show_cursor and preferredRefreshRate, and
  // evening it out in the text would break the match with the configuration.
  struct Setting {
    static constexpr std::string_view show_cursor = "show_cursor";
    static constexpr std::string_view resolution = "resolution";
    static constexpr std::string_view fullscreen = "fullscreen";
    static constexpr std::string_view preferredRefreshRate = "preferredRefreshRate";
    static constexpr std::string_view quality = "quality";
    static constexpr std::string_view cursor = "cursor";
  };
  // Default has the same text as Layer::Default, so the two compare equal and neither the compiler
  // nor a comparison notices if one is used for the other. The order of these lines sets no
  // drawing order.
  struct SortingLayer {
    static constexpr std::string_view Default = "Default";
    static constexpr std::string_view PopUp = "PopUp";
    static constexpr std::string_view Loading = "Loading";
  };
  // BlueTeam and RedTeam hold a space in their text, "Blue Team" and "Red Team", so a tag typed by
  // hand without it does not match.
  struct Tag {
    static constexpr std::string_view Untagged = "Untagged";
    static constexpr std::string_view Respawn = "Respawn";
    static constexpr std::string_view Finish = "Finish";
    static constexpr std::string_view EditorOnly = "EditorOnly";
    static constexpr std::string_view MainCamera = "MainCamera";
    static constexpr std::string_view Player = "Player";
    static constexpr std::string_view GameController = "GameController";
    static constexpr std::string_view BlueTeam = "Blue Team";
    static constexpr std::string_view RedTeam = "Red Team";
  };
  // The value of debug is the text "debug"; whether the var is on has to be read under that name.
  struct Var {
    static constexpr std::string_view debug = "debug";
    static constexpr std::string_view ui_anim_time = "ui_anim_time";
    static constexpr std::string_view ui_window_check = "ui_window_check";
  };
};

}  // namespace game
