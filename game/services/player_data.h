#pragma once
// The player's profile record, read from the user and read-only player data (each value a JSON
// text) by the keys below, with its nested records.
#include <optional>
#include <string>
#include <vector>

#include "game/services/json_record.h"

namespace game {

struct PlayerData {
  // A battle-army entry: the monster's code and its slot (0 is the leader's).
  struct MonsterData {
    std::string code;   // "code"
    int slotIndex = 0;  // "slotIndex"
  };
  struct IncubatorStateData {
    int ID = 0;     // "id"
    int State = 0;  // "state"
    int Time = 0;   // "time": hatch moment, Unix seconds
    int Rank = 0;   // "rank"
  };
  struct IncubatorsData {
    std::vector<IncubatorStateData> Incubators;  // "incubators"
  };
  struct ChallengesData {
    struct ChallengeData {
      int Last = 0;    // "last"
      int Period = 0;  // "period"
    };
    ChallengeData Victory;  // "victory"
    ChallengeData Battle;   // "battle"
  };
  struct SelectionData {
    std::string Titan;                  // "titan": catalogue item id of the titan
    std::vector<MonsterData> Monsters;  // "monsters": the battle army
  };
  struct MonstersStateData {
    std::string Code;  // "code"
    int Count = 0;     // "count"
    int Level = 0;     // "level"
  };
  struct MonstersCollectionData {
    std::vector<MonstersStateData> Monsters;  // "monsters"
    // The first entry of that code (exact comparison), or null.
    const MonstersStateData* FindMonster(const std::string& code) const;
  };

  IncubatorsData Incubators;  // "incubators"
  int Experience = 0;         // "experience"
  ChallengesData Challenges;  // "challenges"
  SelectionData Selection;    // "selection"
  bool IsTester = false;      // "tester"
};

void from_json(const Json& j, PlayerData::MonsterData& v);
void to_json(Json& j, const PlayerData::MonsterData& v);
void from_json(const Json& j, PlayerData::IncubatorStateData& v);
void from_json(const Json& j, PlayerData::IncubatorsData& v);
void from_json(const Json& j, PlayerData::ChallengesData::ChallengeData& v);
void from_json(const Json& j, PlayerData::ChallengesData& v);
void from_json(const Json& j, PlayerData::SelectionData& v);
void from_json(const Json& j, PlayerData::MonstersStateData& v);
void from_json(const Json& j, PlayerData::MonstersCollectionData& v);
void from_json(const Json& j, PlayerData& v);

}  // namespace game
