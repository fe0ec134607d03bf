/*
 * Converts the profile records from JSON, each outer record reaching its nested ones through
 * ReadKey and their own from_json, and looks up a collected monster by code. Only the army entry
 * can also be written back.
 */
#include "game/services/player_data.h"

namespace game {

const PlayerData::MonstersStateData* PlayerData::MonstersCollectionData::FindMonster(
    const std::string& code) const {
  // The pointer returned refers into Monsters, so it is valid only while that vector is unchanged.
  for (const auto& monster : Monsters)
    if (monster.Code == code) return &monster;
  return nullptr;
}

void from_json(const Json& j, PlayerData::MonsterData& v) {
  ReadKey(j, "code", v.code);
  ReadKey(j, "slotIndex", v.slotIndex);
}
void to_json(Json& j, const PlayerData::MonsterData& v) {
  // The keys must match those read above. A leader entry becomes {"code": "01-000", "slotIndex":
  // 0}.
  j = Json{{"code", v.code}, {"slotIndex", v.slotIndex}};
}
void from_json(const Json& j, PlayerData::IncubatorStateData& v) {
  ReadKey(j, "id", v.ID);
  ReadKey(j, "state", v.State);
  ReadKey(j, "time", v.Time);
  ReadKey(j, "rank", v.Rank);
}
void from_json(const Json& j, PlayerData::IncubatorsData& v) {
  ReadKey(j, "incubators", v.Incubators);
}
void from_json(const Json& j, PlayerData::ChallengesData::ChallengeData& v) {
  ReadKey(j, "last", v.Last);
  ReadKey(j, "period", v.Period);
}
void from_json(const Json& j, PlayerData::ChallengesData& v) {
  ReadKey(j, "victory", v.Victory);
  ReadKey(j, "battle", v.Battle);
}
void from_json(const Json& j, PlayerData::SelectionData& v) {
  ReadKey(j, "titan", v.Titan);
  ReadKey(j, "monsters", v.Monsters);
}
void from_json(const Json& j, PlayerData::MonstersStateData& v) {
  ReadKey(j, "code", v.Code);
  ReadKey(j, "count", v.Count);
  ReadKey(j, "level", v.Level);
}
// This record is not a member of PlayerData, so the conversion below does not fill it.
void from_json(const Json& j, PlayerData::MonstersCollectionData& v) {
  ReadKey(j, "monsters", v.Monsters);
}
void from_json(const Json& j, PlayerData& v) {
  ReadKey(j, "incubators", v.Incubators);
  ReadKey(j, "experience", v.Experience);
  ReadKey(j, "challenges", v.Challenges);
  ReadKey(j, "selection", v.Selection);
  ReadKey(j, "tester", v.IsTester);
}

}  // namespace game
