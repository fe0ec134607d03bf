/*
 * Fills result records from JSON answers and writes query fields into argument objects.
 * BuildResponse calls ReadJson on a fresh record; nested records inside an answer go through the
 * from_json overloads here, which the JSON library finds by argument type. In the other direction
 * ArgumentObject calls WriteFields. The key strings are the agreement with the cloud functions, so
 * a member can be renamed freely but a key cannot.
 */
#include "game/services/cloud_script_records.h"

#include "game/services/service_hooks.h"

namespace game {

void from_json(const Json& j, ErrorHandlerResult& v) {
  ReadKey(j, "ErrorType", v.errorType);
}

namespace {
// Gives null while no hook is installed, so callers must test the pointer even when the code
// itself is good.
MonsterData* LookUpMonster(const std::string& code) {
  auto& hook = ServiceHooks::MonsterByCode();
  return hook ? hook(code) : nullptr;
}
}  // namespace

// The header does not declare this overload or the three after it, so code that converts these
// nested records belongs in this file.
void from_json(const Json& j, GetGameAssetsResult::PlayerAssets::TitanInfo& v) {
  ReadKey(j, "name", v.Name);
  ReadKey(j, "level", v.Level);
}
void from_json(const Json& j, GetGameAssetsResult::PlayerAssets::MonsterInfo& v) {
  ReadKey(j, "code", v.Code);
  ReadKey(j, "slotIndex", v.SlotIndex);
  ReadKey(j, "level", v.Level);
}
void from_json(const Json& j, GetGameAssetsResult::PlayerAssets& v) {
  ReadKey(j, "playerId", v.PlayerID);
  ReadKey(j, "titan", v.Titan);
  ReadKey(j, "monsters", v.Monsters);
}
void from_json(const Json& j, GetfinalGameAssetsResult::PlayerAssets& v) {
  ReadKey(j, "monsters", v.Monsters);
}

void CreateEggResult::ReadJson(const Json& j) {
  // Capitalised keys, where OpenEggResult reads "crystals": the spelling differs from function to
  // function and must not be made uniform on this side alone.
  ReadKey(j, "Rank", EggRank);
  ReadKey(j, "HatchingTime", EggHatchingTime);
  ReadKey(j, "IncubatorID", IncubatorID);
  ReadKey(j, "Crystals", Crystals);
  ReadKey(j, "Gold", Gold);
  ReadKey(j, "ErrorHandler", ErrorHandler);
}

void OpenEggResult::ReadJson(const Json& j) {
  ReadKey(j, "monster", MonsterCode);
  // Shortened in this answer; the level-up and store answers say "experience".
  ReadKey(j, "exp", Experience);
  ReadKey(j, "crystals", Crystals);
  ReadKey(j, "ErrorHandler", ErrorHandler);
}
MonsterData* OpenEggResult::GetMonsterData() const {
  return LookUpMonster(MonsterCode);
}

void BuyIncubatorSlotResult::ReadJson(const Json& j) {
  ReadKey(j, "ErrorHandler", ErrorHandler);
}

void LevelUpMonsterResult::ReadJson(const Json& j) {
  ReadKey(j, "success", Success);
  ReadKey(j, "monsterCode", MonsterCode);
  ReadKey(j, "experience", Experience);
}
MonsterData* LevelUpMonsterResult::Monster() const {
  return LookUpMonster(MonsterCode);
}

void BuyEggFromStoreResult::ReadJson(const Json& j) {
  ReadKey(j, "monster", MonsterCode);
  ReadKey(j, "experience", Experience);
}
MonsterData* BuyEggFromStoreResult::Monster() const {
  return LookUpMonster(MonsterCode);
}

void UnlockTitanResult::ReadJson(const Json& j) {
  ReadKey(j, "titan", titanCode);
  ReadKey(j, "crystals", Crystals);
}
TitanData* UnlockTitanResult::Titan() const {
  // Follows the same rule as LookUpMonster: no hook, null result.
  auto& hook = ServiceHooks::TitanByCode();
  return hook ? hook(titanCode) : nullptr;
}

void GetOpponentDataResult::ReadJson(const Json& j) {
  ReadKey(j, "opponentPoints", Points);
  ReadKey(j, "opponentName", DisplayName);
}

void CalculateRewardResult::ReadJson(const Json& j) {
  ReadKey(j, "reward", Reward);
  ReadKey(j, "gold", Gold);
  ReadKey(j, "crystals", Crystals);
  ReadKey(j, "playerpoints", LeaguePoints);
}

void GetGameAssetsResult::ReadJson(const Json& j) {
  ReadKey(j, "arena", Arena);
  ReadKey(j, "assets", Assets);
}

void GetfinalGameAssetsResult::ReadJson(const Json& j) {
  ReadKey(j, "players", Assets);
}

void CreateEggQuery::WriteFields(Json& a) const {
  a["monsters"] = monsters;
  a["boost"] = boost;
  a["incubatorID"] = incubatorID;
}

void OpenEggQuery::WriteFields(Json& a) const {
  a["incubatorID"] = incubatorID;
  a["crystals"] = crystals;
}

void BuyIncubatorSlotQuery::WriteFields(Json& a) const {
  a["Cost"] = Cost;
  a["ID"] = ID;
}

void BuyEggFromStoreQuery::WriteFields(Json& a) const {
  a["dropTableID"] = dropTableID;
  a["crystals"] = crystals;
}

void UnlockTitanQuery::WriteFields(Json& a) const {
  a["titanId"] = titanId;
  a["crystals"] = crystals;
}

void GetOpponentDataQuery::WriteFields(Json& a) const {
  // The key is sent either way, with JSON null for no opponent. Both branches are wrapped in Json
  // because a bare nullptr beside a string would be taken for a std::string, not for JSON null.
  a["opponentID"] = opponentID ? Json(*opponentID) : Json(nullptr);
}

void SetGameResultQuery::WriteFields(Json& a) const {
  a["opponentID"] = opponentID ? Json(*opponentID) : Json(nullptr);
  a["result"] = result;
  a["scoreDifference"] = scoreDifference;
}

}  // namespace game
