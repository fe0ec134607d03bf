/*
 * Builds a monster from its catalogue item: Init parses the profile, folds the feature names into
 * flags and then subscribes to the next player-data load. When that load arrives, the subscription
 * is dropped and the profile is initialised at the stored level. The destructor drops it too, so
 * the token is non-zero only while a handler is registered.
 */
#include "game/services/monster_data.h"

#include <cmath>

#include "game/services/player_data_manager.h"
#include "game/services/service_hooks.h"

namespace game {

void from_json(const Json& j, MonsterData::MonsterProfile::PropertiesData& v) {
  ReadKey(j, "name", v.Name);
  ReadKey(j, "code", v.Code);
  ReadKey(j, "rank", v.Rank);
  ReadKey(j, "features", v.Features);
  ReadKey(j, "special", v.Special);
  ReadKey(j, "flying", v.Flying);
  ReadKey(j, "reviveTime", v.ReviveTime);
}

void from_json(const Json& j, MonsterData::MonsterProfile::SkillData& v) {
  ReadKey(j, "cost", v.Cost);
  ReadKey(j, "cooldown", v.Cooldown);
  ReadKey(j, "damage", v.Damage);
  ReadKey(j, "range", v.Range);
  ReadKey(j, "splash", v.SplashRadius);
  ReadKey(j, "speed", v.Speed);
  ReadKey(j, "duration", v.Duration);
  ReadKey(j, "pierces", v.Percing);
  ReadKey(j, "buff", v.BuffFactor);
  // Keeps the catalogue damage apart, because UpdateLevel overwrites Damage and must start from
  // the same base each time.
  v.BaseDamage = v.Damage;
}

void from_json(const Json& j, MonsterData::MonsterProfile& v) {
  ReadUnitProfile(j, v);
  ReadKey(j, "properties", v.Properties);
  ReadKey(j, "skill", v.Skill);
}

void MonsterData::MonsterProfile::UpdateLevel(int level) {
  UnitProfile::UpdateLevel(level);
  // Growth is exponential from level 1, where the factor is 1. With a SkillFactor of 1.1 and a
  // base of 100, level 3 gives 1.21 * 100 = 121.
  const float factor = std::pow(levelUp.SkillFactor, static_cast<float>(level - 1));
  Skill.Damage = RoundHalfEven(factor * static_cast<float>(Skill.BaseDamage));
}

MonsterData::~MonsterData() {
  StopListening();
}

const std::string& MonsterData::Name() {
  if (name_.empty()) {
    if (auto& text = ServiceHooks::LocalisedText()) name_ = text("monsternames", Code());
  }
  return name_;
}

void MonsterData::Init(const CatalogItem& item) {
  BaseItemData::Init(item);
  Profile = ParseData<MonsterProfile>(item);
  Features = game::Features::None;
  for (const auto& name : Profile.Properties.Features) {
    if (auto kind = ParseFeatures(name))
      Features = Features | *kind;
    else
      engine::Debug::LogWarning("[Catalog] Monster '" + item.itemId + "': unknown feature '" +
                                name + "'");
  }
  ListenForPlayerData();
}

void MonsterData::ListenForPlayerData() {
  // Dropping the earlier token first means that a repeated Init leaves one subscription, not two.
  StopListening();
  PlayerDataManager* manager = PlayerDataManager::GetInstance();
  if (!manager) return;
  // The handler holds a weak pointer, so the event does not keep a replaced monster alive.
  std::weak_ptr<MonsterData> self = weak_from_this();
  data_token_ = manager->OnDataLoaded.Add([self] {
    if (auto monster = self.lock()) monster->OnDataLoaded();
  });
}

void MonsterData::StopListening() {
  if (!data_token_) return;
  if (PlayerDataManager* manager = PlayerDataManager::GetInstance())
    manager->OnDataLoaded.Remove(data_token_);
  data_token_ = 0;
}

void MonsterData::OnDataLoaded() {
  StopListening();
  int level = 1;
  if (PlayerDataManager* manager = PlayerDataManager::GetInstance())
    if (const auto* stored = manager->MonstersData().FindMonster(Code())) level = stored->Level;
  Profile.Init(level);
}

void MonsterData::ChangeState(STATE newState, int slotID) {
  state = newState;
  IsLeader = newState == STATE::LEADER;
  SlotID = slotID;
}

}  // namespace game
