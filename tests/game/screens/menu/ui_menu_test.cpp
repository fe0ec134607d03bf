// The menu after start-up, driven by taps: a fresh player names themself, chooses a titan and
// switches pages with the bottom bar.
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/screens/menu/ui_home.h"
#include "game/screens/menu/ui_menu.h"
#include "game/screens/menu/ui_menu_button.h"
#include "game/screens/menu/ui_menu_section.h"
#include "game/screens/menu/ui_player_name_selector.h"
#include "game/screens/menu/ui_titan_selector.h"
#include "game/screens/overlays/ui_load_screen.h"
#include "game/services/backend_session.h"
#include "game/services/player_data_manager.h"
#include "game/services/titan_manager.h"
#include "tests/game/screens/menu/menu_fixture.h"

namespace menu_test {
namespace {

class MenuFlow : public MenuTest {};

TEST_F(MenuFlow, FreshPlayerNamesThemselfChoosesATitanAndSwitchesPages) {
  Boot();
  game::UILoadScreen* loading = game::UILoadScreen::GetInstance();
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(loading->progressLabel->text(), "100.0 %");
  Advance(1.5f);
  EXPECT_FALSE(loading->window()->IsVisible());

  // The account has no name: the name popup is up and cannot be closed.
  auto popups = engine::FindObjectsOfType<game::UIPlayerNameSelector>();
  ASSERT_EQ(popups.size(), 1u);
  game::UIPlayerNameSelector* popup = popups.front();
  EXPECT_FALSE(popup->closeButton->gameObject()->activeSelf());
  engine::InputField* field = popup->inputField.Get();
  engine::Button* accept = popup->acceptButton.Get();
  Type(field, "Ab");
  EXPECT_FALSE(accept->interactable()) << "2 units";
  Type(field, "c");
  EXPECT_TRUE(accept->interactable()) << "3 units";
  Type(field, "defghijklmnopqrstuvwxy");
  EXPECT_EQ(field->text().size(), 25u);
  EXPECT_TRUE(accept->interactable()) << "25 units";
  Type(field, "z");
  EXPECT_FALSE(accept->interactable()) << "26 units";
  Erase(26);
  EXPECT_FALSE(accept->interactable()) << "cleared";
  Type(field, "Hero");
  Tap(accept);
  ASSERT_TRUE(Pump([] { return engine::FindObjectsOfType<game::UIPlayerNameSelector>().empty(); }));
  EXPECT_EQ(game::PlayerDataManager::GetInstance()->PlayerDisplayName(), "Hero");
  auto* home = game::UIMenuSection::Get<game::UIHome>();
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->playerName->text(), "Hero");

  // The selector opens from Home: the bar and the header buttons are out of reach at once.
  game::UITitanSelector* selector = home->titanSelector.Get();
  game::UIMenu* menu = game::UIMenu::GetInstance();
  const std::string sel = "UI/UI Canvas/Menu/Pages/Sections/Home/TitanSelector/";
  EXPECT_FALSE(selector->IsFirstTime()) << "the start data chooses the human titan";
  Tap("UI/UI Canvas/Menu/Pages/Sections/Home/OpenSelectionButton");
  EXPECT_FALSE(menu->buttonsGroup->blocksRaycasts);
  EXPECT_FALSE(selector->headerButtonsGroup->activeSelf());
  Advance(1.0f);
  EXPECT_FLOAT_EQ(selector->AnimValue(), 1.0f);
  EXPECT_FLOAT_EQ(menu->ButtonsAnimValue(), 0.0f);
  EXPECT_TRUE(selector->unlockValueGroup->activeSelf());
  // Each titan shows the crest of its own kind, found in the crest atlas.
  engine::Image* crest = selector->crest.Get();
  EXPECT_EQ(crest->sprite(), "crest_Human");
  EXPECT_TRUE(crest->hasSprite()) << Errors();
  // A locked titan: its unlock price shows, and 100 crystals do not pay 300.
  Tap(sel + "NextButton");
  game::TitanData* locked = selector->Current();
  ASSERT_FALSE(locked->IsAvailable());
  EXPECT_TRUE(crest->hasSprite());
  EXPECT_NE(crest->sprite(), "crest_Human");
  EXPECT_NE(crest->sprite(), "crest_None") << "a kind's own crest, not the catch-all";
  EXPECT_TRUE(selector->unlockButton->gameObject()->activeSelf());
  EXPECT_FALSE(selector->useButton->gameObject()->activeSelf());
  EXPECT_EQ(selector->unlockValue->text(), "300");
  Tap(sel + "TitanPanel/UnlockButton");
  ASSERT_TRUE(Pump([&] { return selector->unlockButton->interactable(); }));
  EXPECT_FALSE(locked->IsAvailable());
  // Back to the chosen titan: using it again sends nothing and closes the selector.
  Tap(sel + "PreviousButton");
  game::TitanData* human = selector->Current();
  ASSERT_TRUE(human->IsAvailable());
  Tap(sel + "TitanPanel/UseButton");
  EXPECT_EQ(game::TitanManager::GetInstance().CurrentTitan, human);
  EXPECT_TRUE(menu->buttonsGroup->blocksRaycasts);
  Advance(1.0f);
  EXPECT_FLOAT_EQ(selector->AnimValue(), 0.0f);
  EXPECT_FLOAT_EQ(menu->ButtonsAnimValue(), 1.0f);

  // The bar: button i shows page i; the strip and the background follow, the button grows.
  const char* buttons[] = {"Shop Button", "Monsters Button", "Home Button", "Eggs Button",
                           "Ranking Button"};
  ASSERT_EQ(menu->Sections().size(), 5u);
  for (int i : {4, 0, 3, 1, 2}) {
    Tap(kBar + buttons[i]);
    Advance(1.0f);
    const float v = static_cast<float>(i) / 5.0f;
    EXPECT_NEAR(menu->sectionsPivot->anchorMin().x, -v, 1e-4f) << buttons[i];
    EXPECT_NEAR(menu->sectionsPivot->anchorMax().x, 1.0f - v, 1e-4f) << buttons[i];
    EXPECT_NEAR(menu->bg->uvRect.x, 2.5f * v + 0.25f, 1e-4f) << buttons[i];
    for (int k = 0; k < 5; ++k)
      EXPECT_NEAR(menu->Buttons()[k]->AnimValue(), k == i ? 1.0f : 0.0f, 1e-3f)
          << buttons[i] << " / " << buttons[k];
  }
}

// Crystals the backend grants on its own side pay for a second titan; choosing it by taps sends
// "SelectTitan", and the backend keeps the choice.
TEST_F(MenuFlow, ASecondTitanBoughtWithGrantedCrystalsIsChosenOnTheBackend) {
  BootToMenu();
  const std::string player = game::BackendSession::Current().Client().playerId();
  ASSERT_FALSE(player.empty());
  const auto storage = BackendStorage();
  {
    auto tx = storage->Begin(true);
    ASSERT_TRUE(tx->ChangeBalance(player, "EC", 300, "Grant", "support-grant-1", 0));
    tx->Commit();
  }
  const auto selection = [&] {
    auto tx = storage->Begin(false);
    auto data = tx->GetData(player, backend::server::DataScope::ReadOnly, {"selection"});
    return data.contains("selection") ? data["selection"].value : std::string();
  };
  EXPECT_NE(selection().find("titan_human"), std::string::npos);

  auto* home = game::UIMenuSection::Get<game::UIHome>();
  game::UITitanSelector* selector = home->titanSelector.Get();
  const std::string sel = "UI/UI Canvas/Menu/Pages/Sections/Home/TitanSelector/";
  Tap("UI/UI Canvas/Menu/Pages/Sections/Home/OpenSelectionButton");
  Advance(1.0f);
  Tap(sel + "NextButton");
  game::TitanData* second = selector->Current();
  ASSERT_FALSE(second->IsAvailable());
  Tap(sel + "TitanPanel/UnlockButton");
  ASSERT_TRUE(Pump([&] { return second->IsAvailable(); })) << Errors();
  {
    auto tx = storage->Begin(false);
    EXPECT_EQ(tx->GetBalances(player)["EC"], 100) << "400 crystals less the 300 of the unlock";
  }
  ASSERT_TRUE(selector->useButton->gameObject()->activeSelf());
  EXPECT_FALSE(selector->unlockButton->gameObject()->activeSelf());

  Tap(sel + "TitanPanel/UseButton");
  EXPECT_EQ(game::TitanManager::GetInstance().CurrentTitan, second) << "at once, before the answer";
  ASSERT_TRUE(Pump([&] { return selection().find(second->ItemId()) != std::string::npos; }))
      << selection();
  EXPECT_EQ(game::TitanManager::GetInstance().CurrentTitan, second);
}

}  // namespace
}  // namespace menu_test
