#pragma once
// The contents of one match, built from the backend's match assets: the arena, and for each
// side its titan model and level, the titan's minion model and up to three monsters of its army
// in slot order. The first load stage merges the final discard choices into the first answer
// (MergeFinalAssets) and builds these from it; the second stage loads the contents not loaded
// yet, strictly one after another.
//
// A broken answer ends the match load with a clear error instead of a match that stalls later:
// final lists that do not fit the first answer (another number of entries, a code the entry
// does not hold, a code twice), two entries on one team, or a content the catalogue lacks.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/battle/match/game_player.h"
#include "game/battle/units/monster_controller.h"
#include "game/services/cloud_script_records.h"

namespace game {

class ArenaScene;
class Content;
class ContentManager;
class LoadStage;
class MinionModel;
class TitanModel;

struct TitanGameData {
  TitanGameData(TitanModel* model, int level) : Model(model), Level(level) {}
  TitanModel* Model = nullptr;
  int Level = 1;
};

class PlayerGameContents {
 public:
  PlayerGameContents(TitanGameData titan, MinionModel* minion,
                     std::vector<MonsterControllerData> monsters)
      : titan_(titan), minion_(minion), monsters_(std::move(monsters)) {}

  const TitanGameData& Titan() const { return titan_; }
  MinionModel* Minion() const { return minion_; }
  // Each with its team, monster code, model content and level; no template or data yet.
  const std::vector<MonsterControllerData>& Monsters() const { return monsters_; }
  // The monsters' models in order, then the titan's, then the minion's.
  std::vector<Content*> Contents() const;

 private:
  TitanGameData titan_;
  MinionModel* minion_;
  std::vector<MonsterControllerData> monsters_;
};

class GameContents {
 public:
  static constexpr std::size_t MAX_MONSTERS = 3;
  static constexpr const char* TITAN_PREFIX = "titan_";
  using Failed = std::function<void(const std::string& error)>;

  // From the merged answer: each entry's team is its player's when a match player has its id,
  // else Red. Null, with `error` set, when the answer is broken (see above).
  static std::unique_ptr<GameContents> Create(const GetGameAssetsResult& assets,
                                              const std::vector<GamePlayer>& players,
                                              const ContentManager& catalogue, std::string& error);

  ArenaScene* Arena() const { return arena_; }
  // That team's contents; null (and a warning) when it has none.
  PlayerGameContents* GetPlayerContents(Team team) const;
  PlayerGameContents* GetLocalPlayerContents() const { return GetPlayerContents(Team::Blue); }
  // The arena, then every team's contents in team order, each content once.
  std::vector<Content*> Contents() const;

  // Loads the contents not loaded yet, one after another, driving `stage` until it completes;
  // a content that cannot be loaded calls `failed` with why, and the stage stays incomplete.
  void Load(LoadStage& stage, Failed failed);

 private:
  GameContents() = default;
  void LoadNext();

  ArenaScene* arena_ = nullptr;
  std::map<Team, std::unique_ptr<PlayerGameContents>> playerContents_;
  LoadStage* loadStage_ = nullptr;
  std::vector<Content*> loadContents_;
  std::size_t loaded_ = 0;
  Failed failed_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

 public:
  ~GameContents() { *alive_ = false; }
};

// The kind of a titan name: "titan_forest" gives "forest"; a name without the prefix stays.
std::string TitanKind(const std::string& titanName);

// Replaces each entry's monsters by its final list, in that list's order (final entry i lands on
// first-answer entry n - 1 - i). False, with `error` set and `assets` unchanged, when the final
// lists do not fit the first answer.
bool MergeFinalAssets(GetGameAssetsResult& assets, const GetfinalGameAssetsResult& final,
                      std::string& error);

}  // namespace game
