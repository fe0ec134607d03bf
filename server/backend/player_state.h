#pragma once
// One player's state as the cloud functions see it during one request: the read-only
// documents the game reads ("selection", "incubators", "monsters", "experience",
// "tutorialStep"), the server's own internal document, balances, statistics and inventory.
// Documents are loaded on first use and written back by Save(); currency changes go straight
// to the ledger. Everything happens inside the request's transaction.
#include <cstdint>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "server/backend/seed_data.h"
#include "server/backend/storage.h"

namespace backend::server {

inline constexpr const char* kGold = "MR";
inline constexpr const char* kCrystals = "EC";
inline constexpr const char* kStatLevel = "Level";
inline constexpr const char* kStatLeaguePoints = "LeaguePoints";
inline constexpr const char* kStatWins = "Wins";

// Incubator states shared with the eggs page.
enum IncubatorState : int {
  kIncubatorUnavailable = 0,
  kIncubatorLocked = 1,
  kIncubatorEmpty = 2,
  kIncubatorIncubating = 3,
  kIncubatorReady = 4,
};

class PlayerState {
 public:
  PlayerState(StorageTransaction& tx, const SeedData& seed, std::string playerId,
              std::string requestId, std::int64_t nowUnix);

  const std::string& playerId() const { return playerId_; }
  std::int64_t now() const { return now_; }
  StorageTransaction& tx() { return tx_; }

  // Read-only documents: `Doc` to read, `Edit` to change (saved by Save()).
  const nlohmann::json& Doc(const std::string& key);
  nlohmann::json& Edit(const std::string& key);
  // The server's private document (match in progress, egg credits, first-egg flag...).
  nlohmann::json& Internal();
  void Save();

  int Balance(const std::string& currency);
  // False (nothing written) when the balance does not cover the amount.
  bool Spend(const std::string& currency, int amount, const std::string& reason);
  void Grant(const std::string& currency, int amount, const std::string& reason);

  int Statistic(const std::string& name);
  void SetStatistic(const std::string& name, int value);

  bool OwnsItem(const std::string& itemId);
  int CountItems(const std::string& itemClass);
  protocol::ItemInstance GrantItem(const protocol::CatalogItem& item, const std::string& currency,
                                   unsigned price);

  // Adds experience and raises the player level as often as it covers; returns the levels won.
  int AddExperience(int amount);

  // The stored state {"code", "count", "level"} of a monster, or null when the player has none.
  nlohmann::json* FindMonsterState(const std::string& code);
  // Gives the player one monster: a new kind joins the collection with count 0, a kind already
  // held gains a copy.
  void GrantMonster(const std::string& code);
  // The incubator record of that id; a ScriptFailure when there is none.
  nlohmann::json& Incubator(int id);

 private:
  nlohmann::json& Load(DataScope scope, const std::string& key, bool dirty);

  StorageTransaction& tx_;
  const SeedData& seed_;
  std::string playerId_;
  std::string requestId_;
  std::int64_t now_;
  struct Entry {
    nlohmann::json value;
    bool dirty = false;
  };
  std::map<std::pair<int, std::string>, Entry> docs_;
  std::map<std::string, int> stats_;
  bool statsLoaded_ = false;
};

}  // namespace backend::server
