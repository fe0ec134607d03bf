#pragma once
// One titan with the profile of the titan and of the minions its side sends. The titan follows
// the player's level; its minions stay at level 1.
#include <string>

#include "game/services/base_item_data.h"
#include "game/services/features.h"
#include "game/services/unit_profile.h"

namespace game {

class TitanData : public BaseItemData<TitanData> {
 public:
  static constexpr std::string_view ItemDefinition = "Titan";
  // The catalogue item id of a titan is this prefix and its code.
  static constexpr std::string_view ItemIdPrefix = "titan_";

  class MinionProfile : public UnitProfile {};

  class TitanProfile : public UnitProfile {
   public:
    struct PropertiesData {
      std::string Code;  // "code": a kind name in any letter case
    };
    PropertiesData Properties;  // "properties"
    MinionProfile Minion;       // "minion"
  };

  TitanProfile Profile;
  Features Feature = Features::None;

  void Init(const CatalogItem& item) override;
  using BaseItemData::Init;
  void Update(const ItemInstance& instance) override;
  // The titan's stats at the player's "Level" statistic.
  void UpdateLevelData();
  void SetAvailable() { SetCount(1); }
};

void from_json(const Json& j, TitanData::TitanProfile::PropertiesData& v);
void from_json(const Json& j, TitanData::MinionProfile& v);
void from_json(const Json& j, TitanData::TitanProfile& v);

}  // namespace game
