// The two menu tutorials after the first match, on the embedded backend, run by pressing only
// the hand: the first egg made from "01-000" and "01-002" and opened, then monster "01-000"
// levelled up and the next match started from Home. A press that needs the backend's answer is
// taken only once the answer has come.
#include <gtest/gtest.h>

#include "game/screens/menu/ui_eggs.h"
#include "game/screens/menu/ui_menu_section.h"
#include "game/screens/menu/ui_monster_info_popup.h"
#include "game/screens/menu/ui_monsters.h"
#include "game/screens/tutorials/ui_create_egg_tutorial.h"
#include "game/screens/tutorials/ui_level_up_monster_tutorial.h"
#include "game/services/egg_manager.h"
#include "game/services/tutorial_manager.h"
#include "tests/game/screens/menu/menu_fixture.h"

namespace menu_test {
namespace {

class MenuTutorials : public MenuTest {
 protected:
  // An account that has played its first tutorial match and owns the tutorials' monsters.
  void SetUp() override {
    MenuTest::SetUp();
    UseSettableServerClock();
    BootToMenu();
    EditPlayerOnServer([](backend::server::PlayerState& player) {
      player.GrantMonster("01-002");
      player.GrantMonster("01-000");
      player.GrantMonster("01-000");
      player.Edit("tutorialStep") = 1;
    });
    Reboot();
    tutorials_ = game::TutorialManager::GetInstance();
    ASSERT_NE(tutorials_, nullptr);
  }
  game::UIMenuTutorial* Current(const std::shared_ptr<game::TutorialOverlay>& overlay) {
    return dynamic_cast<game::UIMenuTutorial*>(overlay.get());
  }
  void PressHand(game::UIMenuTutorial* tutorial) {
    ASSERT_NE(tutorial->hand(), nullptr);
    Tap(tutorial->hand());
    Advance(0.3f);
  }
  int StoredStep() {
    auto data = ServerStorage()->Begin(false)->GetData(
        PlayerId(), backend::server::DataScope::ReadOnly, {"tutorialStep"});
    return std::stoi(data.at("tutorialStep").value);
  }

  game::TutorialManager* tutorials_ = nullptr;
};

TEST_F(MenuTutorials, BothRunToTheEndPressingOnlyTheHand) {
  auto* egg = Current(tutorials_->eggScreen);
  ASSERT_NE(egg, nullptr) << "the egg tutorial starts after the first match";
  EXPECT_EQ(tutorials_->TutorialStep, game::TutorialSteps::STEP::EGG_CREATION);
  auto* eggs = game::UIMenuSection::Get<game::UIEggs>();
  for (int press = 1; press <= 7; ++press) PressHand(egg);
  // The egg is being made: the hand does not open it before the backend has answered.
  EXPECT_FALSE(egg->ended());
  ASSERT_TRUE(Pump([&] {
    return eggs->incubatorButtons[0]->status() == game::IncubatorStatus::INCUBATING;
  })) << Errors();
  ASSERT_TRUE(Pump([&] {
    PressHand(egg);
    return egg->ended();
  })) << "the last press opens the new egg";
  ASSERT_TRUE(Pump([&] {
    return eggs->incubatorButtons[0]->status() == game::IncubatorStatus::EMPTY;
  })) << Errors();
  ASSERT_TRUE(Pump([&] { return StoredStep() == 2; }));

  // The level-up tutorial follows at once.
  auto* levelUp = Current(tutorials_->monsterScreen);
  ASSERT_NE(levelUp, nullptr);
  EXPECT_EQ(tutorials_->TutorialStep, game::TutorialSteps::STEP::MONSTER_LEVELUP);
  auto* monsters = game::UIMenuSection::Get<game::UIMonsters>();
  game::UIMonsterInfoPopUp* popup = monsters->monsterOptionsMenu->infoPopUp.Get();
  for (int press = 1; press <= 4; ++press) PressHand(levelUp);
  EXPECT_TRUE(popup->gameObject()->activeSelf());
  ASSERT_TRUE(Pump([&] { return popup->level->text() == "2"; })) << Errors();
  ASSERT_TRUE(Pump([&] {
    PressHand(levelUp);
    return !popup->gameObject()->activeSelf();
  }));
  PressHand(levelUp);
  EXPECT_TRUE(levelUp->ended());
  ASSERT_TRUE(Pump([&] { return StoredStep() == 3; }));
}

}  // namespace
}  // namespace menu_test
