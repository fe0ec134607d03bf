// The first tutorial match on the forest arena, played by pressing what its overlays point at:
// the two explanation popups, the drag hint at the centre spawn point, the tutorial's own
// monster answering the player's launch, the slowed-down skill prompt and the cast that ends
// it; what the opponent leaves behind when the match ends or is unloaded early; and two
// tutorials on two engines of one process, each following only its own device.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/runtime/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/battle/arena/arena_logic.h"
#include "game/battle/match/basic_tutorial_ai.h"
#include "game/battle/units/monster.h"
#include "game/battle/units/titan.h"
#include "game/screens/match/match_view.h"
#include "game/screens/match/ui_monster_button.h"
#include "game/screens/match/ui_skill_button.h"
#include "tests/game/screens/match/match_screens_fixture.h"

namespace match_screens_test {
namespace {

using game::BasicTutorialAI;
using game::MonsterController;
using game::SpawnLocator;
using game::Team;
using Side = SpawnLocator::SpawnSide;
using Status = MonsterController::Status;
const std::string kButtons = "MonsterMenu/MonsterButton";

class MatchTutorialTest : public MatchScreensTest {
 protected:
  // The first tutorial match in play with the game's own opponent, the camera high over the
  // Blue half of the forest arena.
  void PlayTutorial() {
    device_->services->arena = "forest";
    device_->services->tutorialStep = game::TutorialSteps::STEP::INIT;
    device_->manager->SetOpponentFactory({});
    baseClicks_ = game::UITutorialTextScreen::OnClickEvent().Count();
    baseCreated_ = game::Monster::OnInitCompleted().Count();
    Play();
    ASSERT_FALSE(HasFatalFailure());
    ai_ = dynamic_cast<BasicTutorialAI*>(device_->manager->AI());
    ASSERT_NE(ai_, nullptr);
    game::ArenaLogic* arena = device_->manager->Arena();
    glm::vec3 middle(0.0f);
    for (Side s : {Side::Left, Side::Center, Side::Right})
      middle += arena->GetSpawnLocator(s, Team::Blue)->Position() / 3.0f;
    camera_->transform()->SetPosition(middle + glm::vec3(0.0f, 60.0f, 0.0f));
    camera_->transform()->SetEulerAngles({90.0f, 0.0f, 0.0f});
  }
  SpawnLocator* BlueSpawn(Side side) const {
    return device_->manager->Arena()->GetSpawnLocator(side, Team::Blue);
  }
  // The player drags the launch button `i` onto the spawn point of `side`.
  void DragMonster(int i, Side side) {
    Drag(CentreOf(kButtons + std::to_string(i)), ScreenOf(BlueSpawn(side)->Position()));
  }
  void TapOk() {
    ASSERT_NE(ai_->TutorialScreen().okButton(), nullptr);
    Tap(CentreOf(ai_->TutorialScreen().okButton()->gameObject()));
  }
  // The enemy monster stands in front of the player's one (the harness's units keep to where
  // they were put), in its sight.
  static void BringTogether(game::Monster* player, game::Monster* enemy) {
    ASSERT_TRUE(player && enemy);
    enemy->transform()->SetPosition(player->Position() + glm::vec3(0.0f, 0.0f, 3.0f));
  }
  MonsterController* Blue(int i) const {
    return device_->manager->LocalPlayerMonsterControllers()[static_cast<std::size_t>(i)];
  }

  BasicTutorialAI* ai_ = nullptr;
  std::size_t baseClicks_ = 0, baseCreated_ = 0;
};

TEST_F(MatchTutorialTest, IsPlayedToTheSkillCastByPressingWhatTheOverlaysShow) {
  PlayTutorial();
  ASSERT_FALSE(HasFatalFailure());
  game::Titan* enemyTitan = device_->manager->GetTitan(Team::Red);
  // The first text, with the enemy titan shown through the fog.
  engine::GameObject* popup = ai_->TutorialScreen().popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->activeSelf());
  Seconds(0.5f);
  EXPECT_TRUE(enemyTitan->FoggyVisible());
  EXPECT_TRUE(enemyTitan->IsVisible());
  Seconds(0.6f);
  TapOk();
  EXPECT_EQ(ai_->Step(), 2) << "the second text";
  Seconds(1.1f);
  TapOk();
  EXPECT_EQ(ai_->Step(), 3);
  EXPECT_FALSE(enemyTitan->FoggyVisible());

  // The drag hint comes 2 s later, swinging towards the centre spawn point.
  Seconds(1.8f);
  engine::GameObject* hand = ai_->DragScreen().handObject();
  ASSERT_NE(hand, nullptr);
  EXPECT_FALSE(hand->activeSelf());
  Seconds(0.4f);
  EXPECT_TRUE(hand->activeSelf());
  EXPECT_EQ(ai_->TutorialScreen().popup(), nullptr) << "the text popup is gone";
  const glm::vec3 viewport = game::MatchView::GetViewportPos(BlueSpawn(Side::Center)->Position());
  const glm::vec2 swingTo = glm::vec2(viewport.x, viewport.y) * 1.2f;
  const glm::vec2 start = ai_->DragScreen().hand()->anchorMin();
  Seconds(0.5f);
  const glm::vec2 now = ai_->DragScreen().hand()->anchorMin();
  EXPECT_LT(glm::distance(now, swingTo), glm::distance(start, swingTo));

  // A launch on the left hides the hint and is not answered; one in the centre is, from the
  // opponent's right.
  DragMonster(0, Side::Left);
  ASSERT_TRUE(RunUntil([&] { return Blue(0)->CurrentStatus() == Status::Alive; }));
  EXPECT_EQ(ai_->DragScreen().handObject(), nullptr);
  EXPECT_EQ(ai_->Step(), 3);
  DragMonster(1, Side::Center);
  ASSERT_TRUE(RunUntil([&] { return Blue(1)->CurrentStatus() == Status::Alive; }));
  EXPECT_EQ(ai_->Step(), 4);
  EXPECT_EQ(ai_->PlayerMonster(), Blue(1)->GetMonster());
  MonsterController* own = ai_->OwnController();
  ASSERT_NE(own, nullptr);
  ASSERT_TRUE(RunUntil([&] { return own->CurrentStatus() == Status::Alive; }));
  EXPECT_EQ(own->GetMonster()->GetSpawnLocator()->Side(), Side::Right);

  // The skill prompt once the player's monster has the enemy monster as its target: the game
  // slows to 0.2 and stays there until the player casts.
  BringTogether(Blue(1)->GetMonster(), own->GetMonster());
  ASSERT_TRUE(RunUntil([&] { return ai_->SkillPromptShown(); }, 10.0f));
  EXPECT_EQ(Blue(1)->GetMonster()->TargetUnit(), own->GetMonster());
  Frames(15);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), BasicTutorialAI::SLOW_TIME_SCALE);
  ASSERT_NE(ai_->SkillScreen().skillScreen(), nullptr);
  EXPECT_TRUE(ai_->SkillScreen().skillScreen()->activeSelf());
  int casts = 0;
  Blue(1)->GetMonster()->OnCastSkill.Add([&casts](game::Monster*, float) { ++casts; });
  auto* button = game_->transform()->Find(kButtons + "1")->gameObject();
  game::UISkillButton* skill = button->GetComponent<game::UIMonsterButton>()->SkillButton();
  ASSERT_TRUE(RunUntil([&] { return skill->SkillReady(); }, 60.0f));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), BasicTutorialAI::SLOW_TIME_SCALE);
  Tap(kButtons + "1/SkillButton");
  EXPECT_EQ(casts, 1);
  EXPECT_FALSE(ai_->SkillPromptShown());
  Frames(40);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "back to full speed in 0.5 s";
  EXPECT_EQ(ai_->SkillScreen().skillScreen(), nullptr);

  // The tutorial match ends when a titan falls; the opponent goes with the match.
  enemyTitan->ReceiveDamage(nullptr, 1e6f, false);
  ASSERT_TRUE(RunUntil([&] { return !device_->manager->Playing(); }));
  device_->manager->FinishGame();
  Seconds(2.5f);
  EXPECT_EQ(device_->manager->AI(), nullptr);
  EXPECT_EQ(game::UITutorialTextScreen::OnClickEvent().Count(), baseClicks_);
  EXPECT_EQ(game::Monster::OnInitCompleted().Count(), baseCreated_);
}

TEST_F(MatchTutorialTest, ATitanFallingDuringTheSlowMotionRestoresTheTimeScale) {
  PlayTutorial();
  ASSERT_FALSE(HasFatalFailure());
  Seconds(1.1f);
  TapOk();
  Seconds(1.1f);
  TapOk();
  Seconds(2.2f);
  DragMonster(0, Side::Center);
  MonsterController* own = nullptr;
  ASSERT_TRUE(RunUntil([&] {
    own = ai_->OwnController();
    return own && own->CurrentStatus() == Status::Alive;
  }));
  BringTogether(Blue(0)->GetMonster(), own->GetMonster());
  ASSERT_TRUE(RunUntil([&] { return ai_->SkillPromptShown(); }, 10.0f));
  Frames(15);
  ASSERT_FLOAT_EQ(engine::Time::timeScale(), BasicTutorialAI::SLOW_TIME_SCALE);
  device_->manager->GetTitan(Team::Blue)->ReceiveDamage(nullptr, 1e6f, false);
  Frames();
  EXPECT_FALSE(device_->manager->Playing());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(MatchTutorialTest, AnUnloadBeforeTheLaunchDropsTheOpponentsSubscriptionsAndRoutines) {
  PlayTutorial();
  ASSERT_FALSE(HasFatalFailure());
  Seconds(1.1f);
  TapOk();
  Seconds(1.1f);
  TapOk();
  Seconds(2.2f);
  ASSERT_NE(ai_->DragScreen().handObject(), nullptr);
  EXPECT_EQ(game::Monster::OnInitCompleted().Count(), baseCreated_ + 1);
  engine::Ref<engine::GameObject> hand(ai_->DragScreen().handObject());
  device_->manager->FinishGame();
  Seconds(2.5f);
  EXPECT_EQ(device_->manager->AI(), nullptr);
  EXPECT_EQ(game::Monster::OnInitCompleted().Count(), baseCreated_);
  EXPECT_EQ(game::UITutorialTextScreen::OnClickEvent().Count(), baseClicks_);
  EXPECT_FALSE(hand) << "the hint went with its opponent";
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

// Each device of the process plays its own first tutorial match: a press on one device's popup
// and a launch on one device move that device's tutorial only.
TEST(MatchTutorialOnTwoEngines, EachTutorialFollowsItsOwnDeviceOnly) {
  match_harness::MatchWorld world;
  match_harness::Device* devices[] = {&world.AddOffline("alice"), &world.AddOffline("bob")};
  std::vector<std::unique_ptr<DeviceScreens>> screens;
  for (match_harness::Device* d : devices) {
    d->services->tutorialStep = game::TutorialSteps::STEP::INIT;
    d->manager->SetOpponentFactory({});
    screens.push_back(std::make_unique<DeviceScreens>(world, *d));
    ASSERT_NO_FATAL_FAILURE(screens.back()->Build());
  }
  for (match_harness::Device* d : devices) {
    d->Use();
    d->manager->Load();
  }
  ASSERT_TRUE(world.RunUntil(
      [&] { return devices[0]->manager->Playing() && devices[1]->manager->Playing(); }, 20.0));
  BasicTutorialAI* ai[2];
  for (int i = 0; i < 2; ++i) {
    ai[i] = dynamic_cast<BasicTutorialAI*>(devices[i]->manager->AI());
    ASSERT_NE(ai[i], nullptr);
  }
  auto tapOk = [&](int i) {
    game::UITutorialTextScreen& popup = ai[i]->TutorialScreen();
    ASSERT_NE(popup.okButton(), nullptr);
    screens[static_cast<std::size_t>(i)]->Tap(
        DeviceScreens::CentreOf(popup.okButton()->gameObject()));
  };

  world.Run(1.1);
  tapOk(0);
  EXPECT_EQ(ai[0]->Step(), 2);
  EXPECT_EQ(ai[1]->Step(), 1) << "Alice's press is not Bob's";
  world.Run(1.1);
  tapOk(0);
  EXPECT_EQ(ai[0]->Step(), 3);
  EXPECT_EQ(ai[1]->Step(), 1);
  tapOk(1);
  world.Run(1.1);
  tapOk(1);
  EXPECT_EQ(ai[1]->Step(), 3);

  // Both hints up; Alice's launch from the centre answers her tutorial, not Bob's.
  world.Run(2.2);
  ASSERT_NE(ai[0]->DragScreen().handObject(), nullptr);
  ASSERT_NE(ai[1]->DragScreen().handObject(), nullptr);
  DeviceScreens& on = *screens[0];
  SpawnLocator* centre = devices[0]->Arena()->GetSpawnLocator(Side::Center, Team::Blue);
  on.Drag(on.CentreOf(kButtons + "0"), on.ScreenOf(centre->Position()));
  MonsterController* launched = devices[0]->manager->LocalPlayerMonsterControllers().front();
  ASSERT_TRUE(world.RunUntil([&] { return launched->CurrentStatus() == Status::Alive; }, 3.0));
  EXPECT_EQ(ai[0]->Step(), 4);
  EXPECT_EQ(ai[0]->PlayerMonster(), launched->GetMonster());
  EXPECT_EQ(ai[1]->Step(), 3);
  EXPECT_EQ(ai[1]->PlayerMonster(), nullptr);
  EXPECT_NE(ai[1]->DragScreen().handObject(), nullptr) << "Bob's hint waits for his launch";
}

}  // namespace
}  // namespace match_screens_test
