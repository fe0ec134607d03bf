/*
 * Keeps the player's profile, account info and statistics in memory and applies experience gains
 * to them. PlayerDataLoaded fills this state from a delivery; UpdateExperience then works on the
 * Experience field and the Level statistic, and passes a level-up on to the titan and the screen
 * through ServiceHooks. These changes are local, so a later delivery can overwrite them.
 */
#include "game/services/player_manager.h"

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "game/foundation/game_debug.h"
#include "game/services/service_hooks.h"
#include "game/services/titan_data.h"
#include "game/services/title_manager.h"

namespace game {

// These strings are the keys of statistics_, which PlayerDataLoaded fills with the backend's own
// names, so the spelling must match exactly.
const char* PlayerManager::StatisticName(Statistics stat) {
  switch (stat) {
    case Statistics::Level:
      return "Level";
    case Statistics::LeaguePoints:
      return "LeaguePoints";
    case Statistics::Wins:
      return "Wins";
  }
  return "";
}

int PlayerManager::GetStatistic(Statistics stat) const {
  auto it = statistics_.find(StatisticName(stat));
  if (it == statistics_.end()) {
    GameDebug::LogWarning("Cannot find {0} in Player Statistics.", StatisticName(stat));
    return 0;
  }
  return it->second;
}

bool PlayerManager::UpdateStatistic(Statistics stat, int total) {
  auto it = statistics_.find(StatisticName(stat));
  if (it == statistics_.end()) {
    GameDebug::LogWarning("Cannot find {0} in Player Statistics.", StatisticName(stat));
    return false;
  }
  it->second = total;
  return true;
}

void PlayerManager::UpdateExperience(int amount) {
  // Added before the title data is checked, so experience gained while the level curve is unknown
  // still counts in the next call.
  data_.Experience += amount;
  const int level = GetStatistic(Statistics::Level);
  const TitleData* title = TitleManager::GetInstance().Data();
  if (!title) {
    GameDebug::LogWarning("No title data yet: the level curve is unknown");
    return;
  }
  const int needed = title->LevelExp.ExpForNextlevel(level);
  if (data_.Experience < needed) return;
  // The surplus carries over: with a need of 100, 90 stored and 30 gained leave 20. One call
  // raises at most one level.
  data_.Experience -= needed;

  if (auto* canvas = engine::GameObject::Find("UI/UI Canvas")) {
    if (auto* screen = engine::Resources::Load(LevelUpScreenTemplate))
      engine::Instantiate(screen, canvas->transform());
  }
  // Stored before the hook below, which is given the level read back from the statistics.
  UpdateStatistic(Statistics::Level, level + 1);
  // The hook may be unset, so it is tested before it is called.
  TitanData* titan = ServiceHooks::CurrentTitan() ? ServiceHooks::CurrentTitan()() : nullptr;
  if (titan) titan->UpdateLevelData();
  if (auto& show = ServiceHooks::LevelUpScreen())
    show(GetStatistic(Statistics::Level), titan ? titan->Profile.HitPoints : 0,
         titan ? titan->Profile.MaxDamage : 0);
}

void PlayerManager::PlayerDataLoaded(const PlayerCombinedInfo& info) {
  GameDataManager::PlayerDataLoaded(info);
  account_info_ = info.accountInfo;
  // Adds or overwrites; a statistic absent from this delivery keeps its old value.
  for (const auto& stat : info.playerStatistics) statistics_[stat.statisticName] = stat.value;

  // User data first, then read-only data; a key in both takes the read-only value.
  JsonObjectDictConverter::Entries merged;
  // Replaces the value of a known key in place, so each key occurs once in the merged list.
  auto put = [&](const std::string& key, const std::string& value) {
    for (auto& [k, v] : merged)
      if (k == key) {
        v = value;
        return;
      }
    merged.emplace_back(key, value);
  };
  for (const auto& [key, record] : info.userData) put(key, record.value);
  for (const auto& [key, record] : info.readOnlyData) put(key, record.value);
  std::string error;
  if (auto record = JsonObjectDictConverter::Deserialize<PlayerData>(merged, &error))
    data_ = std::move(*record);
  else
    GameDebug::LogError("The player data could not be read; keeping the previous record: " + error);
}

}  // namespace game
