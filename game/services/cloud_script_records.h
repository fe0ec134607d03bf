/*
 * Pairs cloud functions with the data they take and give: a query's template argument names its
 * result type, so BuildResponse returns the right record without a cast. The query's public
 * members must be set before ToRequest, which copies them into the request through WriteFields.
 * The answer then comes back through ReadJson on a newly made result. ReadJson leaves the error
 * text and the empty flag alone, so check HasValidResponse before trusting a member: a default
 * value looks the same as one the server sent.
 */
#pragma once
// The query and result records of every cloud function the game calls. A query's fields are
// sent under their declared names next to "FunctionName" and "GeneratePlayStreamEvent"; a
// result reads the answer by the keys noted beside each member (absent keys keep defaults).
// Members marked "looked up" are not in the answer: they are found by code in the player's
// tables at each read.
#include <optional>
#include <string>
#include <vector>

#include "game/battle/match/game_player.h"
#include "game/services/cloud_script.h"
#include "game/services/error_handler_result.h"
#include "game/services/player_data.h"

namespace game {

// A different type from PlayerData::MonsterData, which the army records below carry. The forward
// declaration is enough here because the results only return pointers to it.
class MonsterData;
class TitanData;

// Declared here so that any file including this header can convert an ErrorHandlerResult, also
// inside an optional or a vector.
void from_json(const Json& j, ErrorHandlerResult& v);

// [SECTION] Results

struct InitPlayerResult : CloudScriptResult {
  // Also 0 after a failed call or an empty answer; HasValidResponse tells that apart from a real
  // step 0.
  int TutorialStep = 0;  // "tutorialStep"
  void ReadJson(const Json& j) override { ReadKey(j, "tutorialStep", TutorialStep); }
};

struct CurrentTimeResult : CloudScriptResult {
  // Needs double: near 1.7 billion seconds a float can only move in steps of 128 seconds. A value
  // of 0 may just mean that no time was received.
  double Time = 0.0;  // "time": Unix seconds
  void ReadJson(const Json& j) override { ReadKey(j, "time", Time); }
};

struct CheckIncubatorStateResult : CloudScriptResult {
  // A failed check also leaves this false, so false alone does not prove that nothing is pending.
  bool changesPending = false;  // "changesPending"
  void ReadJson(const Json& j) override { ReadKey(j, "changesPending", changesPending); }
};

struct UpdateBattleArmyResult : CloudScriptResult {
  // Same element type as UpdateBattleArmyQuery sends, so a change to its JSON form touches both
  // the request and the answer.
  std::vector<PlayerData::MonsterData> Monsters;  // "monsters"
  void ReadJson(const Json& j) override { ReadKey(j, "monsters", Monsters); }
};

struct CreateEggResult : CloudScriptResult {
  int EggRank = 0;                                 // "Rank"
  float EggHatchingTime = 0.0f;                    // "HatchingTime"
  int IncubatorID = 0;                             // "IncubatorID"
  int Crystals = 0;                                // "Crystals"
  int Gold = 0;                                    // "Gold"
  // Separate from Error(): ReadJson does not turn it into a failed record, so IsValid() can be
  // true while this is set. Callers have to look at both.
  std::optional<ErrorHandlerResult> ErrorHandler;  // "ErrorHandler"
  void ReadJson(const Json& j) override;
};

struct OpenEggResult : CloudScriptResult {
  std::string MonsterCode;                         // "monster"
  int Experience = 0;                              // "exp"
  int Crystals = 0;                                // "crystals"
  std::optional<ErrorHandlerResult> ErrorHandler;  // "ErrorHandler"
  // Can return null even for a valid answer, so test the pointer before use.
  MonsterData* GetMonsterData() const;             // looked up by MonsterCode
  void ReadJson(const Json& j) override;
};

struct BuyIncubatorSlotResult : CloudScriptResult {
  // The only member, so a valid answer without it says no more than that the function replied.
  std::optional<ErrorHandlerResult> ErrorHandler;  // "ErrorHandler"
  void ReadJson(const Json& j) override;
};

struct LevelUpMonsterResult : CloudScriptResult {
  // The function's own verdict, apart from IsValid(), which only says that the call went through
  // and the answer could be read.
  bool Success = false;          // "success"
  std::string MonsterCode;       // "monsterCode"
  int Experience = 0;            // "experience"
  MonsterData* Monster() const;  // looked up by MonsterCode
  void ReadJson(const Json& j) override;
};

struct BuyGoldWithGemsResult : CloudScriptResult {
  // Stays false for a failed call, an empty answer or a missing key; only true confirms the
  // purchase.
  bool IsSuccessful = false;  // "isSuccessful"
  void ReadJson(const Json& j) override { ReadKey(j, "isSuccessful", IsSuccessful); }
};

struct BuyEggFromStoreResult : CloudScriptResult {
  std::string MonsterCode;       // "monster"
  int Experience = 0;            // "experience"
  MonsterData* Monster() const;  // looked up by MonsterCode
  void ReadJson(const Json& j) override;
};

struct UnlockTitanResult : CloudScriptResult {
  std::string titanCode;     // "titan"
  int Crystals = 0;          // "crystals"
  TitanData* Titan() const;  // looked up by titanCode
  void ReadJson(const Json& j) override;
};

struct SelectTitanResult : CloudScriptResult {
  // Just the code: unlike UnlockTitanResult, this record offers no lookup of the titan.
  std::string titanCode;  // "titan"
  void ReadJson(const Json& j) override { ReadKey(j, "titan", titanCode); }
};

struct GetOpponentDataResult : CloudScriptResult {
  int Points = 0;           // "opponentPoints"
  std::string DisplayName;  // "opponentName"
  void ReadJson(const Json& j) override;
};

struct CalculateRewardResult : CloudScriptResult {
  int Reward = 0;        // "reward"
  int Gold = 0;          // "gold"
  int Crystals = 0;      // "crystals"
  int LeaguePoints = 0;  // "playerpoints"
  void ReadJson(const Json& j) override;
};

struct DoubleGoldResult : CloudScriptResult {
  int Gold = 0;  // "gold"
  void ReadJson(const Json& j) override { ReadKey(j, "gold", Gold); }
};

// Entries should be matched to players by PlayerID, not by position, since nothing here ties their
// order to the order of the ids sent.
struct GetGameAssetsResult : CloudScriptResult {
  struct PlayerAssets {
    struct TitanInfo {
      std::string Name;  // "name"
      int Level = 0;     // "level"
    };
    struct MonsterInfo {
      std::string Code;       // "code"
      std::string SlotIndex;  // "slotIndex", held as text
      int Level = 0;          // "level"
    };
    std::string PlayerID;               // "playerId"
    // Optional so that a player without titan data differs from one whose titan has level 0.
    std::optional<TitanInfo> Titan;     // "titan"
    std::vector<MonsterInfo> Monsters;  // "monsters"
  };
  std::string Arena;                 // "arena"
  std::vector<PlayerAssets> Assets;  // "assets": empty, never absent
  void ReadJson(const Json& j) override;
};

// Entries hold no player id, so within this record only their position tells them apart.
struct GetfinalGameAssetsResult : CloudScriptResult {
  struct PlayerAssets {
    // Plain strings, not the MonsterInfo records of GetGameAssetsResult, so slot and level are not
    // available here.
    std::vector<std::string> Monsters;  // "monsters"
  };
  std::vector<PlayerAssets> Assets;  // "players": empty, never absent
  void ReadJson(const Json& j) override;
};

// [SECTION] Queries

struct InitPlayerQuery : CloudScriptQuery<InitPlayerResult> {
  // With no WriteFields override, the argument object holds just the two common keys.
  std::string FunctionName() const override { return "InitPlayer"; }
};

struct CurrentTimeQuery : CloudScriptQuery<CurrentTimeResult> {
  std::string FunctionName() const override { return "CurrentTime"; }
};

struct CheckIncubatorsStateQuery : CloudScriptQuery<CheckIncubatorStateResult> {
  std::string FunctionName() const override { return "CheckIncubatorsState"; }
};

struct UpdateBattleArmyQuery : CloudScriptQuery<UpdateBattleArmyResult> {
  std::vector<PlayerData::MonsterData> monsters;
  std::string FunctionName() const override { return "UpdateBattleArmy"; }

 protected:
  void WriteFields(Json& a) const override { a["monsters"] = monsters; }
};

struct CreateEggQuery : CloudScriptQuery<CreateEggResult> {
  std::vector<std::string> monsters;  // catalogue item ids of the two parents
  int boost = 0;
  int incubatorID = 0;
  std::string FunctionName() const override { return "CreateEgg"; }

 protected:
  void WriteFields(Json& a) const override;
};

// Inherits the fields, WriteFields and result type of CreateEggQuery and changes only the function
// name. A field added to the parent is therefore sent to both functions.
struct CreateFirstEggQuery : CreateEggQuery {
  std::string FunctionName() const override { return "CreateFirstEgg"; }
};

struct OpenEggQuery : CloudScriptQuery<OpenEggResult> {
  int incubatorID = 0;
  int crystals = 0;  // price of opening now; 0 for a ready egg
  std::string FunctionName() const override { return "OpenEgg"; }

 protected:
  void WriteFields(Json& a) const override;
};

struct BuyIncubatorSlotQuery : CloudScriptQuery<BuyIncubatorSlotResult> {
  int Cost = 0;
  int ID = 0;
  std::string FunctionName() const override { return "BuyIncubatorSlot"; }

 protected:
  void WriteFields(Json& a) const override;
};

struct LevelUpMonsterQuery : CloudScriptQuery<LevelUpMonsterResult> {
  // Sent as "monsterID", though the answer names the monster under "monsterCode".
  std::string monsterID;  // the monster's code
  std::string FunctionName() const override { return "LevelUpMonster"; }

 protected:
  void WriteFields(Json& a) const override { a["monsterID"] = monsterID; }
};

struct BuyGoldWithGemsQuery : CloudScriptQuery<BuyGoldWithGemsResult> {
  int gold = 0;
  std::string FunctionName() const override { return "BuyGoldWithGems"; }

 protected:
  void WriteFields(Json& a) const override { a["gold"] = gold; }
};

struct BuyEggFromStoreQuery : CloudScriptQuery<BuyEggFromStoreResult> {
  std::string dropTableID;
  int crystals = 0;  // always 0
  std::string FunctionName() const override { return "BuyEggFromStore"; }

 protected:
  void WriteFields(Json& a) const override;
};

struct UnlockTitanQuery : CloudScriptQuery<UnlockTitanResult> {
  // Sent as "titanId", while the answer carries the titan under "titan".
  std::string titanId;
  int crystals = 0;
  std::string FunctionName() const override { return "UnlockTitan"; }

 protected:
  void WriteFields(Json& a) const override;
};

struct SelectTitanQuery : CloudScriptQuery<SelectTitanResult> {
  std::string titanId;
  std::string FunctionName() const override { return "SelectTitan"; }

 protected:
  void WriteFields(Json& a) const override { a["titanId"] = titanId; }
};

// Uses the base result, whose ReadJson does nothing: any content of the answer is ignored, and
// only failure, empty or answered can be told.
struct SetTutorialStepQuery : CloudScriptQuery<CloudScriptResult> {
  int tutorialStep = 0;
  std::string FunctionName() const override { return "SetTutorialStep"; }

 protected:
  void WriteFields(Json& a) const override { a["tutorialStep"] = tutorialStep; }
};

// The match's player ids, in the order of the players given.
template <class Players>
std::vector<std::string> PlayerIds(const Players& players) {
  // Duplicates are kept, and an empty range gives an empty list.
  std::vector<std::string> ids;
  for (const auto& player : players) {
    // Chosen at compile time by element type: player objects take the first branch, raw or smart
    // pointers the second. An ordinary if would not compile, since both calls would have to be
    // valid for the same type. Pointers in the range must not be null.
    if constexpr (requires { player.ID(); })
      ids.push_back(player.ID());
    else
      ids.push_back(player->ID());
  }
  return ids;
}

struct GetGameAssetsQuery : CloudScriptQuery<GetGameAssetsResult> {
  std::vector<std::string> players;
  // Written out because the constructor below would otherwise suppress the implicit default one.
  GetGameAssetsQuery() = default;
  // Copies the ids at once, so the players need not outlive the query. A ready list of id strings
  // does not fit here, as a string has no ID(); assign it to `players` instead.
  template <class Players>
  explicit GetGameAssetsQuery(const Players& matchPlayers) : players(PlayerIds(matchPlayers)) {}
  std::string FunctionName() const override { return "GetGameAssets"; }

 protected:
  void WriteFields(Json& a) const override { a["players"] = players; }
};

struct SetFinalOpponentMonstersQuery : CloudScriptQuery<CloudScriptResult> {
  std::vector<std::string> monsters;
  std::string FunctionName() const override { return "SetFinalOpponentMonsters"; }

 protected:
  void WriteFields(Json& a) const override { a["monsters"] = monsters; }
};

struct GetFinalGameAssetsQuery : CloudScriptQuery<GetfinalGameAssetsResult> {
  std::vector<std::string> players;
  GetFinalGameAssetsQuery() = default;
  // Takes the same kinds of range as GetGameAssetsQuery, through PlayerIds.
  template <class Players>
  explicit GetFinalGameAssetsQuery(const Players& matchPlayers)
      : players(PlayerIds(matchPlayers)) {}
  std::string FunctionName() const override { return "GetFinalGameAssets"; }

 protected:
  void WriteFields(Json& a) const override { a["players"] = players; }
};

struct GetOpponentDataQuery : CloudScriptQuery<GetOpponentDataResult> {
  // Leaving this unset still sends the key, with JSON null as its value.
  std::optional<std::string> opponentID;  // no value without an opponent
  std::string FunctionName() const override { return "GetOpponentData"; }

 protected:
  void WriteFields(Json& a) const override;
};

// Reads nothing back from the answer; reward figures are asked for separately with
// CalculateRewardsQuery.
struct SetGameResultQuery : CloudScriptQuery<CloudScriptResult> {
  std::optional<std::string> opponentID;  // no value without an opponent
  std::string result;                     // the winning team: "Blue", "Red" or "Neutral"
  int scoreDifference = 0;
  std::string FunctionName() const override { return "SetGameResult"; }

 protected:
  void WriteFields(Json& a) const override;
};

// Sends no fields of its own, so the function has to work from what the backend already knows.
struct CalculateRewardsQuery : CloudScriptQuery<CalculateRewardResult> {
  std::string FunctionName() const override { return "CalculateRewards"; }
};

struct DoubleGoldQuery : CloudScriptQuery<DoubleGoldResult> {
  int gold = 0;
  std::string FunctionName() const override { return "DoubleGold"; }

 protected:
  // "gold" is used in both directions: this is the caller's figure, while DoubleGoldResult::Gold
  // is the server's and stays 0 when the call fails.
  void WriteFields(Json& a) const override { a["gold"] = gold; }
};

}  // namespace game
