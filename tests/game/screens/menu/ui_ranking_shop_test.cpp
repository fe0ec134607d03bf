// The Ranking page against a seeded leaderboard, and the Shop's purchases with the balances
// read back from the backend, all by taps.
#include <gtest/gtest.h>

#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/screens/menu/ui_buy_gold_with_gems.h"
#include "game/screens/menu/ui_currencies.h"
#include "game/screens/menu/ui_menu_section.h"
#include "game/screens/menu/ui_monster_reveal_screen.h"
#include "game/screens/menu/ui_player_experience.h"
#include "game/screens/menu/ui_ranking.h"
#include "game/screens/menu/ui_shop.h"
#include "game/services/backend_session.h"
#include "game/services/player_manager.h"
#include "game/services/store_manager.h"
#include "tests/game/screens/menu/menu_fixture.h"

namespace menu_test {
namespace {

const std::string kShop = "UI/UI Canvas/Menu/Pages/Sections/Shop/";

class MenuPages : public MenuTest {
 protected:
  // Other players on the leaderboard before this player's account exists.
  void SeedLeaderboard(int players) {
    auto storage = BackendStorage();
    auto tx = storage->Begin(true);
    for (int i = 1; i <= players; ++i) {
      const std::string id = "seed" + std::to_string(1000 + i);
      tx->CreatePlayer({id, "device-" + id, "Player " + std::to_string(i), 0});
      tx->SetStatistic(id, "LeaguePoints", 1000 - i);
    }
    tx->Commit();
  }

  std::map<std::string, int> ServerBalances() {
    std::map<std::string, int> balances;
    bool done = false;
    game::BackendSession::Current().Client().GetUserInventory(
        [&](const backend::protocol::InventoryResult& r) {
          balances = r.virtualCurrency;
          done = true;
        },
        [&](const backend::protocol::BackendError&) { done = true; });
    EXPECT_TRUE(Pump([&] { return done; }));
    return balances;
  }

  static std::vector<std::string> Rows(game::UIRanking* page) {
    std::vector<std::string> rows;
    engine::Transform* content = page->scrollRect->content->transform();
    for (int i = 0; i < content->childCount(); ++i) {
      engine::GameObject* row = content->GetChild(i)->gameObject();
      if (!row->activeSelf()) continue;
      if (auto* item = row->GetComponent<game::UIRankingItem>())
        rows.push_back(item->position->text() + (item->selected->activeSelf() ? "*" : ""));
      else
        rows.push_back("--");
    }
    return rows;
  }
};

TEST_F(MenuPages, RankingShowsTheTopThreeASeparatorAndThePlayersAroundThePlayer) {
  SeedLeaderboard(39);
  BootToMenu();
  auto* page = game::UIMenuSection::Get<game::UIRanking>();
  ASSERT_NE(page, nullptr);
  Tap(kBar + "Ranking Button");
  ASSERT_TRUE(Pump([&] { return !page->loading->activeSelf() && !Rows(page).empty(); }));
  Advance(0.1f);
  // The player (0 points) is 40th: places 1-3, a gap, then the ten entries 31-40.
  const std::vector<std::string> expected = {"1.",  "2.",  "3.",  "--",  "31.", "32.", "33.",
                                             "34.", "35.", "36.", "37.", "38.", "39.", "40.*"};
  EXPECT_EQ(Rows(page), expected);
  EXPECT_FLOAT_EQ(page->scrollRect->verticalNormalizedPosition(), 0.0f);
}

TEST(UIRankingList, TopListsAroundEntriesAndScrollPosition) {
  using Entry = game::UIRanking::Entry;
  auto entries = [](std::vector<int> places, int own = -1) {
    std::vector<Entry> out;
    for (int p : places) out.push_back({p == own ? "me" : "p" + std::to_string(p), "", p, 0});
    return out;
  };
  // The player in the top list: that list alone, no separator.
  auto inTop = game::UIRanking::ComposeList(entries({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 1),
                                            entries({0, 1, 2}, 1), "me");
  EXPECT_EQ(inTop.size(), 10u);
  EXPECT_FALSE(game::UIRanking::NeedsSeparator(inTop));
  // An around window that reaches into the top three drops those places.
  auto overlap = game::UIRanking::ComposeList(entries({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}),
                                              entries({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 10), "me");
  std::vector<int> places;
  for (const auto& e : overlap) places.push_back(e.position);
  EXPECT_EQ(places, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_FALSE(game::UIRanking::NeedsSeparator(overlap)) << "the fourth entry is fourth place";
  // Scroll: row k of n from the top; one row, or no row of the player, stays at the top.
  EXPECT_FLOAT_EQ(game::UIRanking::ScrollPositionFor(1, 10), 1.0f - 1.0f / 9.0f);
  EXPECT_FLOAT_EQ(game::UIRanking::ScrollPositionFor(0, 1), 1.0f);
  EXPECT_FLOAT_EQ(game::UIRanking::ScrollPositionFor(-1, 5), 1.0f);
}

TEST_F(MenuPages, TheHeaderCountersShowTheirCurrencyIcons) {
  BootToMenu();
  const std::pair<const char*, const char*> counters[] = {
      {"Gold", "gold"}, {"Crystals", "crystals"}, {"LeaguePoints", "league_points"}};
  for (const auto& [counter, sprite] : counters) {
    SCOPED_TRACE(counter);
    engine::GameObject* icon = Object(std::string("UI/UI Canvas/Menu/Header/") + counter + "/Icon");
    ASSERT_NE(icon, nullptr);
    auto* image = icon->GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->sprite(), sprite);
    EXPECT_NE(engine::Sprites::Find(image->atlas(), image->sprite()), nullptr);
    EXPECT_TRUE(image->hasSprite()) << "drawn as the icon, not as a tinted box";
  }
}

TEST_F(MenuPages, ShopSellsAGoldBundleAndAnEggForCrystalsCheckedOnTheServer) {
  BootToMenu();
  Tap(kBar + "Shop Button");
  Advance(1.0f);
  // Rows show the store lists: amounts with a space before the last three digits.
  auto* energyAmount = Object(kShop + "EnergyRow1/Amount")->GetComponent<engine::Text>();
  EXPECT_EQ(energyAmount->text(), "550");
  EXPECT_EQ(Object(kShop + "GoldRow0/Amount")->GetComponent<engine::Text>()->text(), "100");
  EXPECT_EQ(Object(kShop + "GoldRow0/Price/Value")->GetComponent<engine::Text>()->text(), "10");
  EXPECT_EQ(Object(kShop + "EggRow0/Price/Value")->GetComponent<engine::Text>()->text(), "30");
  const auto before = ServerBalances();
  ASSERT_EQ(before.at("EC"), 100);
  ASSERT_EQ(before.at("MR"), 1000);

  // A gold bundle: 10 crystals for 100 gold; the header follows the server.
  Tap(kShop + "GoldRow0");
  auto* gold = Object("UI/UI Canvas/Menu/Header/Gold/Value")->GetComponent<engine::Text>();
  ASSERT_TRUE(Pump([&] { return gold->text() == "1100"; })) << gold->text();
  auto after = ServerBalances();
  EXPECT_EQ(after.at("EC"), 90);
  EXPECT_EQ(after.at("MR"), 1100);

  // An egg: 30 crystals; it opens at once and its monster is revealed.
  auto* shop = game::UIMenuSection::Get<game::UIShop>();
  game::UIMonsterRevealScreen* reveal = shop->revealScreen.Get();
  Tap(kShop + "EggRow0");
  ASSERT_TRUE(Pump([&] {
    return reveal->gameObject()->activeSelf() && reveal->continueButton->interactable();
  })) << Errors();
  EXPECT_EQ(ServerBalances().at("EC"), 60);
  // Continue: the card flies off and the egg's experience is granted once.
  const int experience = game::PlayerManager::GetInstance().Data().Experience;
  const int reward = game::UIPlayerExperience::GetInstace().ExperienceToGive();
  EXPECT_GT(reward, 0);
  Advance(1.0f);
  Tap(reveal->continueButton.Get());
  Advance(1.0f);
  EXPECT_FALSE(reveal->gameObject()->activeSelf());
  EXPECT_EQ(game::PlayerManager::GetInstance().Data().Experience, experience + reward);
  EXPECT_EQ(game::UIPlayerExperience::GetInstace().ExperienceToGive(), 0);

  // A rebuilt shop still buys once per tap.
  game::StoreManager::GetInstance().OnCatalogConstructed.Raise();
  Tap(kShop + "GoldRow0");
  ASSERT_TRUE(Pump([&] { return gold->text() == "1200"; })) << gold->text();
  Advance(1.0f);
  EXPECT_EQ(ServerBalances().at("MR"), 1200);
  EXPECT_EQ(ServerBalances().at("EC"), 50);
}

}  // namespace
}  // namespace menu_test

namespace menu_test {
namespace {

TEST(ShopNumbers, AmountsAndTheCrystalPriceOfGold) {
  struct Amount {
    int value;
    const char* text;
  };
  for (const Amount& a :
       {Amount{999, "999"}, Amount{1200, "1 200"}, Amount{1234567, "1234 567"}, Amount{0, "0"}})
    EXPECT_EQ(game::ShopAmountText(a.value), a.text);
  struct Price {
    int gold;
    int crystals;
  };
  // Nearest integer, halves to the even neighbour, in single precision.
  for (const Price& p : {Price{150, 15}, Price{25, 2}, Price{35, 4}, Price{1, 0}})
    EXPECT_EQ(game::UIBuyGoldWithGems::CrystalsFor(p.gold, 0.1f), p.crystals) << p.gold;
}

}  // namespace
}  // namespace menu_test
