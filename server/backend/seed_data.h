#pragma once
// The backend's seed content, read once at start from a folder (content/backend by default):
//   title_data.json   title data, key -> JSON value (served as key -> JSON text)
//   catalog.json      {"catalogVersion", "items": [catalogue items]}
//   drop_tables.json  drop table id -> [{"monster", "weight"}]
//   player_start.json the state a new account starts with
//   rules.json        server-side rules of rewards and prices that the client never sees
// Broken content fails the load with an error naming the file and the field.
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/backend/protocol/backend_models.h"

namespace backend::server {

class SeedError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct DropEntry {
  std::string monster;
  int weight = 1;
};

struct MatchReward {
  int gold = 0;
  int crystals = 0;
  int leaguePoints = 0;
  int experience = 0;
};

// The numbers the cloud functions compute with, taken from the title data and the rules.
struct GameTuning {
  std::map<int, int> eggBoostCost;   // boost -> crystals
  std::map<int, int> eggRankCost;    // rank -> gold per parent / crystals to open at once
  std::map<int, double> hatchHours;  // egg rank -> hours
  double levelBase = 100, levelMult = 50, levelPow = 1.5;
  std::map<int, int> monsterLevelCopies;  // level -> copies needed to reach it
  std::map<int, int> monsterLevelCost;    // level -> gold to reach it
  std::map<int, int> titanCosts;          // titans owned -> crystals for the next
  std::map<int, int> incubatorCosts;      // incubator id -> gold
  std::map<int, int> incubatorLevels;     // incubator id -> player level that makes it available
  int maxEggBoost = 0;
  double goldToGemsRate = 0.1;
  std::vector<std::string> arenas;  // arena content names, document order

  MatchReward win, tie, loss;
  int leaguePointsPerScorePoint = 0;
  // How many of the opponent's monsters a player discards before a match.
  int discardCount = 2;
  // A result between two players is paid once both reports agree; when the other report has
  // not come this many seconds after one's own, the opponent is taken as gone and the one
  // report is paid alone.
  int resultPairingSeconds = 6;
  // Two players' match records belong to one match when they name each other and started at
  // most this many seconds apart.
  int matchPairWindowSeconds = 120;
  std::string computerPlayerId = "computer";
  std::string computerDisplayName = "Rival";
  int computerDiscardCount = 2;
  std::map<int, int> eggExperience;  // egg rank -> experience for opening
  int storeEggExperience = 0;
  int levelUpExperience = 0;
  int firstEggRank = 1;
  int maxGoldPerPurchase = 100000;
  int openEggPriceGraceSeconds = 120;
  int requestIdRetentionSeconds = 172800;

  // Experience needed at player level `level` to reach the next one.
  int ExpForNextLevel(int level) const;
};

struct MonsterInfo {
  std::string code;  // also the catalogue item id
  int rank = 1;
};

class SeedData {
 public:
  static SeedData Load(const std::filesystem::path& folder);

  const std::map<std::string, std::string>& titleDataTexts() const { return titleDataTexts_; }
  const std::string& catalogVersion() const { return catalogVersion_; }
  const std::vector<protocol::CatalogItem>& catalog() const { return catalog_; }
  const protocol::CatalogItem* FindItem(const std::string& itemId) const;
  const MonsterInfo* FindMonster(const std::string& code) const;
  const std::vector<MonsterInfo>& monsters() const { return monsters_; }
  const std::vector<std::string>& titanIds() const { return titanIds_; }
  const std::vector<DropEntry>* FindDropTable(const std::string& id) const;
  const nlohmann::json& playerStart() const { return playerStart_; }
  const GameTuning& tuning() const { return tuning_; }

 private:
  std::map<std::string, std::string> titleDataTexts_;
  std::string catalogVersion_;
  std::vector<protocol::CatalogItem> catalog_;
  std::map<std::string, size_t> itemIndex_;
  std::vector<MonsterInfo> monsters_;
  std::vector<std::string> titanIds_;
  std::map<std::string, std::vector<DropEntry>> dropTables_;
  nlohmann::json playerStart_;
  GameTuning tuning_;
};

}  // namespace backend::server
