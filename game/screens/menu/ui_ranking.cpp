/*
 * Loads the leaderboard in a coroutine and fills the page with pooled rows. Reload fetches the top
 * list, asks for the neighbours only when the player is not in it, and passes both through
 * ComposeList and Layout to get the rows and the player's row index, which sets the scroll. Entry
 * positions count from zero throughout and become places only when a row is filled. Each new
 * reload first stops the running one, as both would fill the same pools.
 */
#include "game/screens/menu/ui_ranking.h"

#include <memory>

#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/battle/match/game_manager.h"
#include "game/foundation/game_debug.h"
#include "game/foundation/pools/pooleable_behaviour.h"
#include "game/screens/menu/ui_currencies.h"
#include "game/screens/previews/ui_3d_view_manager.h"
#include "game/services/backend_session.h"
#include "game/services/playfab_manager.h"

namespace game {

void UIRankingItem::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("selected", selected);
  v.Field("position", position);
  v.Field("playerName", playerName);
  v.Field("points", points);
}

// Expects `place` already counted from one; a widget that is not set is skipped.
void UIRankingItem::Init(bool isSelected, const std::string& name, int place, int value) {
  if (engine::GameObject* mark = selected.Get()) mark->SetActive(isSelected);
  if (engine::Text* t = playerName.Get()) t->SetText(name);
  if (engine::Text* t = position.Get()) t->SetText(IntegerText(place) + ".");
  if (engine::Text* t = points.Get()) t->SetText(IntegerText(value));
}

void UIRanking::Fields(engine::FieldVisitor& v) {
  UIMenuSection::Fields(v);
  v.Field("loading", loading);
  v.Field("scrollRect", scrollRect);
  v.Field("itemPool", itemPool);
  v.Field("separatorPool", separatorPool);
}

void UIRanking::Init() {
  UIMenuSection::Init();
  if (engine::GameObject* l = loading.Get()) l->SetActive(false);
  if (GameManager* match = GameManager::GetInstance())
    match->OnGameUnloaded.Add(this, [this](GameManager*) { ReloadRanking(); });
}

void UIRanking::Show(bool instant) {
  UIMenuSection::Show(instant);
  if (UI3DViewManager* previews = UI3DViewManager::GetInstance()) previews->HideAllCameras();
  // Comes after the base Show because ReloadRanking returns early while the page object is
  // inactive.
  ReloadRanking();
}

void UIRanking::ReloadRanking() {
  StopAllCoroutines();
  // A page switched off (during a match, say) reloads when it is shown again.
  if (!gameObject()->activeInHierarchy()) return;
  StartCoroutine(Reload());
}

// For a player at position 55 with neighbours 50 to 59, the result is positions 0, 1, 2 and 50 to
// 59, 13 rows in all. When the top list holds the player it is returned whole and `around` is
// ignored.
std::vector<UIRanking::Entry> UIRanking::ComposeList(const std::vector<Entry>& top,
                                                     const std::vector<Entry>& around,
                                                     const std::string& playerId) {
  for (const Entry& e : top)
    if (e.playerId == playerId) return top;
  std::vector<Entry> list(top.begin(),
                          top.begin() + std::min<std::size_t>(top.size(), TOP_PLAYERS));
  for (const Entry& e : around)
    if (e.position > TOP_PLAYERS - 1) list.push_back(e);
  return list;
}

bool UIRanking::NeedsSeparator(const std::vector<Entry>& list) {
  // Position 3 is the fourth place and follows on directly, while 50 leaves a gap. The size test
  // must come first, as it guards the index.
  return list.size() > TOP_PLAYERS && list[TOP_PLAYERS].position > TOP_PLAYERS;
}

// Each object becomes the last sibling as it is taken, so the order on screen follows the list
// whatever order the pools hand objects out in. The returned index counts rows placed and leaves
// out the separator.
int UIRanking::Layout(const std::vector<Entry>& list, const std::string& playerId) {
  const bool separator = NeedsSeparator(list);
  int playerRow = -1;
  int rows = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i == TOP_PLAYERS && separator && separatorPool)
      if (auto* mark = separatorPool->Get<engine::Transform>()) mark->SetAsLastSibling();
    UIRankingItem* row = itemPool ? itemPool->Get<UIRankingItem>() : nullptr;
    if (!row) continue;
    const Entry& e = list[i];
    const bool own = e.playerId == playerId;
    if (own) playerRow = rows;
    row->Init(own, e.displayName, e.position + 1, e.statValue);
    row->transform()->SetAsLastSibling();
    ++rows;
  }
  return playerRow;
}

// With 13 rows, row 0 gives 1, row 6 gives 0.5 and row 12 gives 0. The guard also prevents a
// division by zero for a single row.
float UIRanking::ScrollPositionFor(int k, int n) {
  // One row, or no row of the player: the top of the list.
  if (n < 2 || k < 0) return 1.0f;
  return 1.0f - static_cast<float>(k) / static_cast<float>(n - 1);
}

// Turns a callback request into something Reload can await: both callbacks set the flag and the
// loop checks it once a frame. The flag is shared because a callback may run after the coroutine
// has been stopped. Clearing the list first means a failed request leaves it empty.
engine::Routine UIRanking::LoadTopPlayers(int count) {
  top_players_.clear();
  auto done = std::make_shared<bool>(false);
  engine::Ref<UIRanking> self(this);
  BackendSession::Current().Client().GetLeaderboard(
      {Statistic, 0, count},
      [self, done](const backend::protocol::LeaderboardResult& result) {
        *done = true;
        GameDebug::LogInfo("LeaderboardTopPlayers Retrieved.");
        if (self) self->top_players_ = result.leaderboard;
      },
      [done](const backend::protocol::BackendError& error) {
        *done = true;
        GameDebug::LogError("[GetLeaderboardTopPlayers] Error: {0}", error.message);
      });
  while (!*done) co_await engine::NextFrame{};
}

// Waits in the same way as LoadTopPlayers. It gives no start index, as the entries are placed
// around the player.
engine::Routine UIRanking::LoadPlayersAround(int count) {
  players_around_.clear();
  auto done = std::make_shared<bool>(false);
  engine::Ref<UIRanking> self(this);
  BackendSession::Current().Client().GetLeaderboardAroundPlayer(
      {Statistic, count},
      [self, done](const backend::protocol::LeaderboardResult& result) {
        *done = true;
        GameDebug::LogInfo("LeaderboardAroundPlayer Retrieved.");
        if (self) self->players_around_ = result.leaderboard;
      },
      [done](const backend::protocol::BackendError& error) {
        *done = true;
        GameDebug::LogError("GetLeaderboardAroundPlayer Error: {0}", error.message);
      });
  while (!*done) co_await engine::NextFrame{};
}

engine::Routine UIRanking::Reload() {
  if (itemPool) itemPool->Clear();
  if (separatorPool) separatorPool->Clear();
  if (engine::GameObject* l = loading.Get()) l->SetActive(true);
  co_await engine::NextFrame{};
  PlayFabManager* backend = PlayFabManager::GetInstance();
  const std::string playerId = backend ? backend->PlayerID() : std::string();
  co_await LoadTopPlayers(MIN_ITEMS);
  bool inTop = false;
  for (const Entry& e : top_players_) inTop = inTop || e.playerId == playerId;
  if (!inTop) co_await LoadPlayersAround(MIN_ITEMS);
  const std::vector<Entry> list =
      ComposeList(top_players_, inTop ? std::vector<Entry>{} : players_around_, playerId);
  const int playerRow = Layout(list, playerId);
  if (engine::GameObject* l = loading.Get()) l->SetActive(false);
  // Gives the new rows a frame to be laid out before the scroll position is set.
  co_await engine::NextFrame{};
  if (engine::ScrollRect* scroll = scrollRect.Get())
    scroll->SetVerticalNormalizedPosition(
        ScrollPositionFor(playerRow, static_cast<int>(list.size())));
}

}  // namespace game
