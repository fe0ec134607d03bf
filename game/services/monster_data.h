#pragma once
// One monster kind as the player knows it: its catalogue profile with the skill, its kinds, its
// localised name, its level and its place in the collection or the battle army.
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "game/services/base_item_data.h"
#include "game/services/features.h"
#include "game/services/unit_profile.h"

namespace game {

class MonsterData : public BaseItemData<MonsterData> {
 public:
  static constexpr std::string_view ItemDefinition = "Monster";

  enum class STATE { LEADER = 0, BATTLEARMY = 1, COLLECTION = 2 };

  class MonsterProfile : public UnitProfile {
   public:
    struct PropertiesData {
      std::string Name;                   // "name"
      std::string Code;                   // "code", such as "01-000"
      std::string Rank;                   // "rank", decimal digits
      std::vector<std::string> Features;  // "features": kind names
      bool Special = false;               // "special"
      bool Flying = false;                // "flying"
      float ReviveTime = 0.0f;            // "reviveTime", seconds
    };
    struct SkillData {
      int Cost = 0;               // "cost"
      float Cooldown = 0.0f;      // "cooldown"
      int Damage = 0;             // "damage": at the profile's level
      float Range = 0.0f;         // "range"
      float SplashRadius = 0.0f;  // "splash"
      float Speed = 0.0f;         // "speed"
      float Duration = 0.0f;      // "duration"
      bool Percing = false;       // "pierces"
      float BuffFactor = 0.0f;    // "buff"
      int BaseDamage = 0;         // the catalogue's "damage": skill damage at level 1
    };

    PropertiesData Properties;  // "properties"
    SkillData Skill;            // "skill"

    // Hit points and damage, then the skill damage of the level.
    void UpdateLevel(int level) override;
  };

  MonsterData() = default;
  ~MonsterData() override;

  MonsterProfile Profile;
  game::Features Features = game::Features::None;
  STATE state = STATE::COLLECTION;
  bool IsLeader = false;
  int SlotID = 0;

  // The localised name, asked for on the first read and kept; empty while there is no text.
  const std::string& Name();
  const std::string& Code() const { return Profile.Properties.Code; }

  void Init(const CatalogItem& item) override;
  using BaseItemData::Init;
  // One shot, after the next player-data load: the profile at the stored level (1 if none).
  void OnDataLoaded();
  void LevelUp() { Profile.UpdateLevel(Profile.Level + 1); }
  void ChangeState(STATE newState, int slotID);

 private:
  void ListenForPlayerData();
  void StopListening();
  std::string name_;
  engine::EventToken data_token_ = 0;
};

void from_json(const Json& j, MonsterData::MonsterProfile::PropertiesData& v);
void from_json(const Json& j, MonsterData::MonsterProfile::SkillData& v);
void from_json(const Json& j, MonsterData::MonsterProfile& v);

}  // namespace game
