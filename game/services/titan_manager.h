#pragma once
// The titans of the catalogue twice (the player's and the opponent's), which ones the player
// owns, unlocking one more for crystals ("UnlockTitan") and the titan chosen for matches.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "game/battle/match/game_player.h"
#include "game/services/game_data_manager.h"
#include "game/services/titan_data.h"

namespace game {

class TitanManager : public GameDataManager<TitanManager> {
 public:
  std::vector<TitanData*> Titans() const;
  std::vector<TitanData*> AvailableTitans() const;

  TitanData* GetTitan(Team team, const std::string& code) const;
  TitanData* GetTitan(const std::string& code) const { return GetTitan(Team::Blue, code); }

  // The caller subscribes to both events first. Offline: nothing is sent and no event comes.
  void UnlockTitan(TitanData* titan);
  // Chooses the match titan at once and stores it on the backend ("SelectTitan") when it
  // differs from the stored one; the answer confirms it.
  void SelectTitan(TitanData* titan);

  TitanData* CurrentTitan = nullptr;
  engine::Event<TitanData*> OnTitanUnlocked;
  engine::Event<> OnTitanUnlockFailed;

 protected:
  void CatalogDataLoaded(const CatalogItems& items) override;
  void PlayerDataLoaded(const PlayerCombinedInfo& info) override;

 private:
  using Table = std::vector<std::shared_ptr<TitanData>>;
  static void Fill(Table& table, const CatalogItems& items);
  static TitanData* Find(const Table& table, const std::string& code);
  Table titans_;
  Table titans_opponent_;
  std::string stored_titan_;
};

}  // namespace game
