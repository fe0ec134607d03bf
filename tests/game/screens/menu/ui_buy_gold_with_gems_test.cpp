// The buy-gold popup its users make under the canvas: the price shown, a purchase the server
// prices and checks, and a refusal for lack of crystals, by taps.
#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/ui/text.h"
#include "game/screens/menu/ui_buy_gold_with_gems.h"
#include "game/screens/menu/ui_menu.h"
#include "game/screens/menu/ui_menu_section.h"
#include "game/screens/menu/ui_shop.h"
#include "game/services/currency_manager.h"
#include "tests/game/screens/menu/menu_fixture.h"

namespace menu_test {
namespace {

// Opens the buy-gold popup on the booted menu and taps its buttons to buy, to be refused and to
// close. Each test holds a Ref to the popup, which turns false once the popup is destroyed, and
// then compares the balances with the starting 1000 gold and 100 crystals.
class BuyGold : public MenuTest {
 protected:
  // Needs the booted scene, since the popup is placed under its canvas. The price and callback are
  // set before the first frames run.
  game::UIBuyGoldWithGems* Open(int gold, std::function<void()> callBack) {
    engine::GameObject* canvas = Object("UI/UI Canvas");
    engine::GameObject* popup = engine::Instantiate(
        engine::Resources::Load(game::UIBuyGoldWithGems::TemplateName), canvas->transform());
    auto* buy = popup->GetComponent<game::UIBuyGoldWithGems>();
    buy->SetPrice(gold, std::move(callBack));
    Advance(0.1f);
    return buy;
  }
};

TEST_F(BuyGold, BuysTheMissingGoldAndTheCallbackOutlivesThePopup) {
  BootToMenu();
  int calls = 0;
  auto* popup = Open(150, [&] { ++calls; });
  // Ten gold cost one crystal, so 150 gold cost 15.
  EXPECT_EQ(popup->priceText->text(), "15");
  engine::Ref<game::UIBuyGoldWithGems> handle(popup);
  Tap(popup->buyButton.Get());
  // Both buttons are locked while the purchase is pending, so it can be neither repeated nor
  // closed by a tap.
  EXPECT_FALSE(popup->buyButton->interactable());
  EXPECT_FALSE(popup->closeButton->interactable());
  auto& currencies = game::CurrencyManager::GetInstance();
  // 1000 + 150 gold, and below it 100 - 15 crystals.
  ASSERT_TRUE(Pump([&] { return currencies.Gold() == 1150; })) << Errors();
  EXPECT_EQ(currencies.Crystals(), 85);
  EXPECT_FALSE(handle) << "the popup closed itself";
  EXPECT_GE(calls, 1) << "the balance change ran the caller's action after the popup closed";
}

TEST_F(BuyGold, WithoutTheCrystalsTheToastShowsAndTheShopOpens) {
  BootToMenu();
  // 5000 gold cost 500 crystals, far above the 100 held.
  auto* popup = Open(5000, {});
  EXPECT_EQ(popup->priceText->text(), "500");
  engine::Ref<game::UIBuyGoldWithGems> handle(popup);
  Tap(popup->buyButton.Get());
  ASSERT_TRUE(Pump([&] { return !handle; })) << Errors();
  Advance(1.0f);
  EXPECT_EQ(game::CurrencyManager::GetInstance().Gold(), 1000);
  // The menu slides between pages, hence the second of waiting and the tolerance around 0, the
  // Shop's place.
  EXPECT_NEAR(game::UIMenu::GetInstance()->AnimValue(), 0.0f, 1e-4f) << "the Shop is shown";
}

TEST_F(BuyGold, CloseLeavesWithoutBuying) {
  BootToMenu();
  auto* popup = Open(150, {});
  engine::Ref<game::UIBuyGoldWithGems> handle(popup);
  Tap(popup->closeButton.Get());
  Advance(0.1f);
  EXPECT_FALSE(handle);
  EXPECT_EQ(game::CurrencyManager::GetInstance().Crystals(), 100);
}

}  // namespace
}  // namespace menu_test
