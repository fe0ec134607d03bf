#pragma once
// The Ranking page: the league-points leaderboard. When the player is among the best ten the
// page lists them; otherwise the top three, a separator and the players around the player.
// The player's row is marked and the list scrolls to it. The page reloads whenever it is shown
// and after every match; rows and separators come from pools.
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/foundation/pools/pooleable_behaviour.h"
#include "game/screens/menu/ui_menu_section.h"
#include "platform/backend/protocol/backend_models.h"

namespace game {

class UIRankingItem : public engine::MonoBehaviour {
 public:
  engine::Ref<engine::GameObject> selected;
  engine::Ref<engine::Text> position;
  engine::Ref<engine::Text> playerName;
  engine::Ref<engine::Text> points;

  void Init(bool isSelected, const std::string& name, int place, int value);
  void Fields(engine::FieldVisitor& v) override;
};

class UIRanking : public UIMenuSection {
 public:
  using Entry = backend::protocol::LeaderboardEntry;
  static constexpr int TOP_PLAYERS = 3;
  static constexpr int MIN_ITEMS = 10;
  static constexpr const char* Statistic = "LeaguePoints";

  engine::Ref<engine::GameObject> loading;
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<PooleableBehaviour> itemPool;
  engine::Ref<PooleableBehaviour> separatorPool;

  void Init() override;
  void Show(bool instant) override;
  void ReloadRanking();

  // The rows to show: the top list when it holds the player, else its first three followed by
  // the around entries below the top three.
  static std::vector<Entry> ComposeList(const std::vector<Entry>& top,
                                        const std::vector<Entry>& around,
                                        const std::string& playerId);
  // A separator goes before the fourth row when that row is not the fourth place.
  static bool NeedsSeparator(const std::vector<Entry>& list);
  // Rows (and the separator) for the list, in order; the index of the player's row or -1.
  int Layout(const std::vector<Entry>& list, const std::string& playerId);
  // Vertical scroll position (1 top, 0 bottom) that brings row k of n into view.
  static float ScrollPositionFor(int k, int n);

  const std::vector<Entry>& TopPlayers() const { return top_players_; }
  const std::vector<Entry>& PlayersAround() const { return players_around_; }

  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Routine Reload();
  engine::Routine LoadTopPlayers(int count);
  engine::Routine LoadPlayersAround(int count);
  std::vector<Entry> top_players_;
  std::vector<Entry> players_around_;
};

}  // namespace game
