/*
 * Keeps the title data as one immutable record and answers price, time and colour questions from
 * it. A player-data delivery runs the base handler and then ReadTitleData, which swaps the record
 * only after a complete read. Until the first swap the lookups see a null record, so each of them
 * has a fallback value.
 */
#include "game/services/title_manager.h"

#include <cmath>

#include "game/foundation/game_debug.h"
#include "game/services/player_manager.h"

namespace game {

// A function-local static, so the hook can be installed before a manager exists. It starts empty,
// and calling an empty std::function throws, so test it first.
std::function<int()>& TitleManager::OwnedTitanCount() {
  static std::function<int()> hook;
  return hook;
}

bool TitleManager::ReadTitleData(const std::map<std::string, std::string>& titleData) {
  std::string error;
  auto record = JsonObjectDictConverter::Deserialize<TitleData>(
      JsonObjectDictConverter::EntriesOf(titleData), &error);
  if (!record) {
    GameDebug::LogError("The title data could not be read; keeping the previous record: " + error);
    return false;
  }
  // The swap releases the previous record, so a pointer taken earlier from Data() must not be used
  // after this.
  data_ = std::make_shared<const TitleData>(std::move(*record));
  return true;
}

// The result can be ignored: ReadTitleData logs a failure itself and leaves the old record in
// place.
void TitleManager::PlayerDataLoaded(const PlayerCombinedInfo& info) {
  GameDataManager::PlayerDataLoaded(info);
  ReadTitleData(info.titleData);
}

float TitleManager::GetEggHatchingTime(int eggRank) const {
  const float* hours = data_ ? data_->EggHatchingTime.Find(eggRank) : nullptr;
  if (!hours) {
    GameDebug::LogError("Error parsing Egg Hatching Time for rank {0}", eggRank);
    return std::numeric_limits<float>::max();
  }
  return *hours;
}

int TitleManager::GetAvailableIncubators() const {
  if (!data_) return 0;
  const int level = PlayerManager::GetInstance().GetStatistic(PlayerManager::Statistics::Level);
  int result = 0;
  // No early exit, so the document's order decides. With keys 1, 5, 10 holding 2, 3, 4, level 7
  // gives 3; were key 1 listed last, it would give 2.
  for (const auto& [key, value] : data_->AvailableIncubators)
    if (key <= level) result = value;
  return result;
}

int TitleManager::MaxIncubators() const {
  int result = 0;
  if (data_)
    for (const auto& [key, value] : data_->AvailableIncubators) result = std::max(result, value);
  return result;
}

std::vector<int> TitleManager::GetIncubatorCosts() const {
  std::vector<int> costs;
  if (data_)
    for (const auto& [id, cost] : data_->IncubatorCosts) costs.push_back(cost);
  return costs;
}

// The fraction of a second is dropped before pricing: 60.9 s is priced as 60 s.
int TitleManager::GetCrystalTimeCost(const TimeSpan& span) const {
  return GetCrystalTimeCost(static_cast<int>(std::chrono::duration<double>(span).count()));
}

int TitleManager::GetCrystalTimeCost(int seconds) const {
  const int perCrystal = data_ ? data_->TimeCrystalCost : 0;
  // Guards the division below. At 60 seconds per crystal, 60 s costs 1 and 61 s costs 2.
  if (perCrystal <= 0) {
    GameDebug::LogError("The title data gives no \"timeCrystalCost\"; waits cannot be bought off");
    return std::numeric_limits<int>::max();
  }
  return static_cast<int>(std::ceil(static_cast<float>(seconds) / static_cast<float>(perCrystal)));
}

glm::vec4 TitleManager::GetTeamColor(Team team) const {
  if (!data_) return glm::vec4(1.0f);
  return team == Team::Blue ? data_->BattleParams.BlueTeamColor : data_->BattleParams.RedTeamColor;
}

// The price is looked up under the number already owned, so the first titan's price stands under
// key 0.
int TitleManager::GetNextTitanCrystalCost() const {
  const auto& owned = OwnedTitanCount();
  const int count = owned ? owned() : 0;
  const int* price = data_ ? data_->TitanCosts.Find(count) : nullptr;
  return price ? *price : std::numeric_limits<int>::max();
}

}  // namespace game
