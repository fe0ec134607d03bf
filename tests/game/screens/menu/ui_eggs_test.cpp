// The Eggs page by taps on the embedded backend, on a server clock that follows the engine's:
// an incubator bought (refused first for missing gold), eggs made in the creation panel,
// counted down and priced while the clock moves, opened early and when ready, revealed, and
// their experience granted up to a level-up.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/screens/menu/ui_buy_gold_with_gems.h"
#include "game/screens/menu/ui_egg_creation.h"
#include "game/screens/menu/ui_eggs.h"
#include "game/screens/menu/ui_level_up_screen.h"
#include "game/screens/menu/ui_menu_section.h"
#include "game/screens/menu/ui_monster_item.h"
#include "game/screens/menu/ui_monster_reveal_screen.h"
#include "game/screens/overlays/error_handler_object.h"
#include "game/services/currency_manager.h"
#include "game/services/egg_manager.h"
#include "game/services/monster_data.h"
#include "game/services/monster_manager.h"
#include "game/services/player_manager.h"
#include "game/services/playfab_manager.h"
#include "tests/game/screens/menu/menu_fixture.h"

namespace menu_test {
namespace {

using Status = game::IncubatorStatus;
const std::string kEggs = "UI/UI Canvas/Menu/Pages/Sections/Eggs/";
const std::string kPanel = kEggs + "CreateMonsterPanel/";

class EggsPage : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    UseSettableServerClock();
    BootToMenu();
    Tap("UI/UI Canvas/Menu/Bar/Eggs Button");
    Advance(1.0f);
    page_ = game::UIMenuSection::Get<game::UIEggs>();
    ASSERT_NE(page_, nullptr);
    panel_ = page_->eggCreationPanel.Get();
  }

  // Adds to (or takes from) the player's balance on the server, then lets the game read it.
  void ChangeServerBalance(const std::string& currency, int delta) {
    auto storage = ServerStorage();
    auto tx = storage->Begin(true);
    ASSERT_TRUE(tx->ChangeBalance(PlayerId(), currency, delta, "test", "", 0));
    tx->Commit();
    game::PlayFabManager::GetInstance()->UpdateCurrencies();
    Advance(0.5f);
  }
  int Balance(const std::string& currency) {
    return ServerStorage()->Begin(false)->GetBalances(PlayerId())[currency];
  }
  // The device slept for `seconds`: both clocks move at once, then the egg timers tick.
  void Sleep(double seconds) {
    Step(static_cast<float>(seconds));
    FastForward(60.0);
  }

  game::UIButtonIncubator* Incubator(int id) { return page_->incubatorButtons[id].Get(); }
  // Objects of the page by path, also inactive ones.
  engine::GameObject* At(const std::string& path) {
    engine::Transform* t = page_->transform()->Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t ? t->gameObject() : nullptr;
  }
  std::string Label(const std::string& path) {
    engine::GameObject* go = At(path);
    return go ? go->GetComponent<engine::Text>()->text() : "";
  }
  bool Shown(const std::string& path) {
    engine::GameObject* go = At(path);
    return go && go->activeInHierarchy();
  }
  game::UIMonsterItem* ListCard(const std::string& code) {
    for (const auto& [monster, card] : panel_->monsterList())
      if (monster->Code() == code) return card.Get();
    return nullptr;
  }
  // Fills both slots from the list and picks a boost, all by taps.
  void ChooseParents(const std::string& left, const std::string& right, int boost) {
    Tap(kPanel + "LeftSlot");
    ASSERT_TRUE(panel_->selectionPanel->activeSelf());
    Tap(ListCard(left));
    Tap(kPanel + "RightSlot");
    EXPECT_FALSE(ListCard(left)->gameObject()->activeSelf()) << "a parent fills one slot only";
    Tap(ListCard(right));
    Tap(kPanel + "Boosts/Boost" + std::to_string(boost));
    Advance(0.3f);
  }
  // Opens the egg of the selected incubator from its panel and continues past the reveal.
  void OpenAndReveal(const std::string& panelPath) {
    game::UIMonsterRevealScreen* reveal = page_->revealScreen.Get();
    Tap(kEggs + panelPath);
    ASSERT_TRUE(Pump([&] {
      return reveal->gameObject()->activeSelf() && reveal->continueButton->interactable();
    })) << Errors();
    Advance(1.0f);
    // The card shows the hatched monster: its name, its picture and the frames of its kinds.
    game::UIMonsterItem* card = reveal->monsterItem.Get();
    ASSERT_NE(card->Monster(), nullptr);
    ASSERT_TRUE(card->nameLabel.Get() && card->availableGroup.Get() && card->thumbnail.Get() &&
                card->leftFrameImage.Get() && card->rightFrameImage.Get())
        << "the card's parts are bound";
    EXPECT_EQ(card->nameLabel->text(), card->Monster()->Name());
    EXPECT_FALSE(card->nameLabel->text().empty());
    EXPECT_TRUE(card->availableGroup->activeInHierarchy());
    EXPECT_EQ(card->thumbnail->sprite(), card->Monster()->Code());
    EXPECT_TRUE(card->thumbnail->hasSprite()) << Errors();
    EXPECT_TRUE(card->leftFrameImage->hasSprite()) << Errors();
    EXPECT_TRUE(card->rightFrameImage->hasSprite());
    Tap(reveal->continueButton.Get());
    Advance(1.5f);
    EXPECT_FALSE(reveal->gameObject()->activeSelf());
  }

  game::UIEggs* page_ = nullptr;
  game::UIEggCreation* panel_ = nullptr;
};

TEST_F(EggsPage, IncubatorsEggsCountdownsAndHatchingDrivenByTaps) {
  int readyEvents = 0;
  game::EggManager::GetInstance().OnEggReadyToHatch.Add([&](game::EggData*) { ++readyEvents; });

  // A locked incubator shows its price; with too little gold the server refuses it.
  Tap(kEggs + "Incubators/Incubator1");
  ASSERT_TRUE(Shown("Panels/LockedPanel"));
  EXPECT_EQ(Label("Panels/LockedPanel/Cost"), "500");
  EXPECT_EQ(Label("Incubators/Incubator1/Content/Locked/Action Panel/Value Group/Value"), "500");
  ChangeServerBalance("MR", -600);
  Tap(kEggs + "Panels/LockedPanel/Action");
  auto& toast = game::ErrorHandlerObject::Instance();
  ASSERT_TRUE(Pump([&] { return toast.isShown() && !toast.text()->text().empty(); }));
  EXPECT_EQ(toast.text()->text(), toast.LocalisedText("errors_no_gold"));
  EXPECT_TRUE(page_->actionButton()->interactable());
  EXPECT_EQ(Incubator(1)->status(), Status::LOCKED);
  // With the gold back it is bought and becomes empty.
  ChangeServerBalance("MR", 600);
  Tap(kEggs + "Panels/LockedPanel/Action");
  ASSERT_TRUE(Pump([&] { return Incubator(1)->status() == Status::EMPTY; })) << Errors();
  EXPECT_TRUE(Shown("Panels/EmptyPanel"));
  EXPECT_EQ(Balance("MR"), 500);

  // Incubator 0: two rank-1 parents with the biggest boost make a 6-hour egg.
  Tap(kEggs + "Incubators/Incubator0");
  Tap(kEggs + "Panels/EmptyPanel/Action");
  ASSERT_TRUE(panel_->gameObject()->activeSelf());
  Tap(kPanel + "LeftSlot");
  Tap(ListCard("01-000"));
  EXPECT_EQ(Label("CreateMonsterPanel/Costs/Gold/Value"), "0") << "one slot is not an egg yet";
  EXPECT_FALSE(panel_->createEggButton->interactable());
  Tap(kPanel + "RightSlot");
  Tap(ListCard("01-001"));
  EXPECT_EQ(Label("CreateMonsterPanel/Costs/Gold/Value"), "100");
  EXPECT_FALSE(Shown("CreateMonsterPanel/Costs/Energy")) << "no boost, no crystals";
  Tap(kPanel + "Boosts/Boost2");
  Advance(0.3f);
  EXPECT_EQ(Label("CreateMonsterPanel/Boosts/Selector/Label"), "x3");
  EXPECT_EQ(Label("CreateMonsterPanel/Costs/Energy/Value"), "25");
  Tap(kPanel + "Create");
  EXPECT_FALSE(panel_->gameObject()->activeSelf()) << "the panel closes as the request leaves";
  ASSERT_TRUE(Pump([&] { return Incubator(0)->status() == Status::INCUBATING; })) << Errors();
  ASSERT_TRUE(Pump([&] { return Shown("Panels/IncubatingPanel"); }));
  EXPECT_EQ(Balance("MR"), 400);
  EXPECT_EQ(Balance("EC"), 75);
  EXPECT_EQ(Label("Incubators/Incubator0/Content/Incubating/Time"), "5h 59m");
  EXPECT_EQ(Label("Incubators/Incubator0/Content/Incubating/Price"), "250");

  // Three hours later the countdown and the price have halved. The egg's timer ticks every
  // 59 s from its creation; the jump leaves the tick half a minute from a minute's edge.
  Sleep(3 * 3600.0 - 30.0);
  EXPECT_EQ(Label("Incubators/Incubator0/Content/Incubating/Time"), "2h 59m");
  EXPECT_EQ(Label("Panels/IncubatingPanel/Time"), "2h 59m");
  EXPECT_EQ(Label("Incubators/Incubator0/Content/Incubating/Price"), "125");
  // Reloads bring the same egg back: one egg per incubator.
  ASSERT_EQ(game::EggManager::GetInstance().Eggs().size(), 1u);

  // Incubator 1 gets a 30-minute egg.
  Tap(kEggs + "Incubators/Incubator1");
  Tap(kEggs + "Panels/EmptyPanel/Action");
  ChooseParents("02-000", "03-000", 0);
  Tap(kPanel + "Create");
  ASSERT_TRUE(Pump([&] { return Shown("Panels/IncubatingPanel"); })) << Errors();
  EXPECT_EQ(Label("Panels/IncubatingPanel/Time"), "29m");
  EXPECT_EQ(game::EggManager::GetInstance().Eggs().size(), 2u);

  // With incubator 0 selected, the panel follows its countdown, and incubator 1 becoming
  // ready changes only incubator 1.
  Tap(kEggs + "Incubators/Incubator0");
  Sleep(40 * 60.0);
  ASSERT_TRUE(Pump([&] { return Incubator(1)->status() == Status::READY_TO_HATCH; }));
  EXPECT_EQ(readyEvents, 1);
  EXPECT_TRUE(Shown("Panels/IncubatingPanel")) << "the selected incubator keeps its panel";
  EXPECT_EQ(Label("Panels/IncubatingPanel/Time"),
            Label("Incubators/Incubator0/Content/Incubating/Time"));
  EXPECT_EQ(Label("Incubators/Incubator1/Content/Incubating/Time"), "Ready to Hatch");

  // Then incubator 0's egg is ready too: its panel turns to opening for free.
  Sleep(3 * 3600.0);
  ASSERT_TRUE(Pump([&] { return Shown("Panels/ReadyPanel"); }));
  EXPECT_EQ(readyEvents, 2) << "each egg is ready once, whatever the reloads";

  // Both eggs open for free; 80 and 20 experience fly to Home and reach level 2.
  const int crystals = Balance("EC");
  OpenAndReveal("Panels/ReadyPanel/Action");
  EXPECT_EQ(game::PlayerManager::GetInstance().Data().Experience, 80);
  ASSERT_TRUE(Pump([&] { return Incubator(0)->status() == Status::EMPTY; }));
  Tap(kEggs + "Incubators/Incubator1");
  ASSERT_TRUE(Shown("Panels/ReadyPanel"));
  OpenAndReveal("Panels/ReadyPanel/Action");
  EXPECT_EQ(Balance("EC"), crystals);
  ASSERT_TRUE(Pump([] { return !engine::FindObjectsOfType<game::UILevelUpScreen>().empty(); }));
  EXPECT_EQ(game::PlayerManager::GetInstance().GetStatistic(game::PlayerManager::Statistics::Level),
            2);
}

TEST_F(EggsPage, AnEggOpenedEarlyCostsTheCrystalsShown) {
  Tap(kEggs + "Panels/EmptyPanel/Action");
  ChooseParents("02-000", "03-000", 0);
  Tap(kPanel + "Create");
  ASSERT_TRUE(Pump([&] { return Shown("Panels/IncubatingPanel"); })) << Errors();
  // About 1170 s of 1800 left at the next tick: 1170 x 50 / 1800 = 32.5 crystals, rounded up.
  Sleep(571.0);
  const std::string price = Label("Incubators/Incubator0/Content/Incubating/Price");
  EXPECT_EQ(price, "33");
  Tap(kEggs + "Incubators/Incubator0");
  EXPECT_EQ(Label("Panels/IncubatingPanel/Cost"), price);
  const int crystals = Balance("EC");
  OpenAndReveal("Panels/IncubatingPanel/Action");
  EXPECT_EQ(Balance("EC"), crystals - 33);
  EXPECT_EQ(game::PlayerManager::GetInstance().Data().Experience, 20);
}

TEST_F(EggsPage, CreateChecksTheBalancesBeforeSending) {
  Tap(kEggs + "Panels/EmptyPanel/Action");
  struct Row {
    int boost;
    int goldDelta;      // server gold change before pressing create
    int crystalsDelta;  // server crystals change before pressing create
    bool popup;         // the buy-gold popup opens
    bool noCrystals;    // the "no crystals" toast shows
  };
  // Gold 1000, crystals 100 to begin with; parents cost 100 gold, boost 1 costs 10 crystals.
  const Row rows[] = {
      {0, -950, 0, true, false},  // no crystal cost, gold short: buy the gold
      {1, 0, 0, true, false},     // a boost, gold short, crystals enough: buy the gold
      {1, 0, -95, false, true},   // a boost, gold and crystals short: say so
  };
  ChooseParents("01-000", "01-001", 0);
  for (const Row& row : rows) {
    if (row.goldDelta != 0) ChangeServerBalance("MR", row.goldDelta);
    if (row.crystalsDelta != 0) ChangeServerBalance("EC", row.crystalsDelta);
    Tap(kPanel + "Boosts/Boost" + std::to_string(row.boost));
    Advance(0.3f);
    Tap(kPanel + "Create");
    Advance(0.3f);
    auto popups = engine::FindObjectsOfType<game::UIBuyGoldWithGems>();
    EXPECT_EQ(!popups.empty(), row.popup) << row.boost << " " << row.goldDelta;
    if (!popups.empty()) {
      EXPECT_EQ(popups.front()->Gold(), 100);
      Tap(popups.front()->closeButton.Get());
      Advance(1.0f);
    }
    auto& toast = game::ErrorHandlerObject::Instance();
    EXPECT_EQ(toast.isShown() && toast.text()->text() == toast.LocalisedText("errors_no_crystals"),
              row.noCrystals);
    EXPECT_TRUE(panel_->gameObject()->activeSelf()) << "nothing was sent";
    EXPECT_EQ(Incubator(0)->status(), Status::EMPTY);
    Advance(3.0f);
  }
}

TEST(EggsCountdown, FormatAndSpeedUpPrice) {
  using std::chrono::hours;
  using std::chrono::minutes;
  using std::chrono::seconds;
  auto span = [](auto d) { return std::chrono::duration_cast<game::TimeSpan>(d); };
  struct Case {
    game::TimeSpan remaining;
    const char* text;
  };
  for (const Case& c :
       {Case{span(hours(1) + minutes(5)), "1h 5m"}, Case{span(minutes(59) + seconds(59)), "59m"},
        Case{span(seconds(30)), "< 1m"}, Case{span(seconds(0)), "Ready to Hatch"},
        Case{span(hours(25) + minutes(10)), "1h 10m"}})
    EXPECT_EQ(game::UIButtonIncubator::CountdownText(c.remaining), c.text);
  const auto total = span(hours(3));
  EXPECT_EQ(game::UIButtonIncubator::SpeedUpPrice(span(minutes(90)), total, 10), 5);
  EXPECT_EQ(game::UIButtonIncubator::SpeedUpPrice(span(seconds(1)), total, 10), 1);
  EXPECT_EQ(game::UIButtonIncubator::SpeedUpPrice(span(seconds(0)), total, 10), 0);
}

}  // namespace
}  // namespace menu_test
