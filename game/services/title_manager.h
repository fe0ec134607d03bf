#pragma once
// Holds the current title data, replaced whole at every player-data delivery, and the lookups the
// economy screens, the egg and titan managers and the battle make on it. Made and fed before
// every other data manager, so later handlers of a delivery see the new record.
#include <limits>
#include <memory>
#include <vector>

#include <glm/vec4.hpp>

#include "game/battle/match/game_player.h"
#include "game/foundation/extensions/date_time.h"
#include "game/services/game_data_manager.h"
#include "game/services/title_data.h"

namespace game {

class TitleManager : public GameDataManager<TitleManager> {
 public:
  static constexpr PriorityLoad kPriorityLoad{};

  // The current record; null before the first readable delivery.
  const TitleData* Data() const { return data_.get(); }

  // Hours of an egg rank; the largest float (and an error) when the rank has none.
  float GetEggHatchingTime(int eggRank) const;
  // The value of the last "availableIncubators" key, in document order, not above the player's
  // level; 0 when none qualifies.
  int GetAvailableIncubators() const;
  int MaxIncubators() const;
  // "incubatorCosts" values in document order.
  std::vector<int> GetIncubatorCosts() const;
  int GetCrystalTimeCost(const TimeSpan& span) const;
  // ceil(seconds / TimeCrystalCost), in single precision.
  int GetCrystalTimeCost(int seconds) const;
  // Blue's colour for Blue, Red's for every other team.
  glm::vec4 GetTeamColor(Team team) const;
  // The crystal price of the next titan; int max (a price no balance reaches) when none.
  int GetNextTitanCrystalCost() const;

  // How many titans the player owns (installed by the titan manager; 0 until then).
  static std::function<int()>& OwnedTitanCount();

  // Reads the record from a title-data map; the current record stays when it cannot be read.
  bool ReadTitleData(const std::map<std::string, std::string>& titleData);

 protected:
  void PlayerDataLoaded(const PlayerCombinedInfo& info) override;

 private:
  std::shared_ptr<const TitleData> data_;
};

}  // namespace game
