// Launching monsters and casting their skills from the match window's buttons, by touches only:
// a drag from a button onto a spawn point, the point-and-click mode, the skill ring.
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "game/battle/arena/arena_logic.h"
#include "game/foundation/pools/pooleable_behaviour.h"
#include "game/screens/match/ui_monster_button.h"
#include "game/screens/match/ui_skill_button.h"
#include "tests/game/screens/match/match_screens_fixture.h"

namespace match_screens_test {
namespace {

using Status = game::MonsterController::Status;

// Each test begins with the match already in play, since SetUp runs Play. The helpers take a menu
// index, and button i belongs to entry i of the local player's monsters.
class LaunchTest : public MatchScreensTest {
 protected:
  void SetUp() override {
    MatchScreensTest::SetUp();
    Play();
  }
  // The index is not checked, so it must be below the size of the army, which is two here; the
  // buttons go up to index 4.
  game::MonsterController* Controller(int i) const {
    return device_->manager->LocalPlayerMonsterControllers()[static_cast<std::size_t>(i)];
  }
  game::SpawnLocator* Spawn(game::SpawnLocator::SpawnSide side) const {
    return device_->Arena()->GetSpawnLocator(side, game::Team::Blue);
  }
  // Turns the spawn point's place in the arena into a screen position, so that a drag or a tap can
  // aim at it.
  glm::vec2 SpawnPoint(game::SpawnLocator::SpawnSide side) const {
    return ScreenOf(Spawn(side)->Position());
  }
  glm::vec2 Button(int i) const {
    return CentreOf("MonsterMenu/MonsterButton" + std::to_string(i));
  }
  // Goes by path from the match window, which also reaches the hidden buttons 2 to 4. The path is
  // followed without null checks, so the index must stay within 0 to 4.
  game::UIMonsterButton* ButtonComponent(int i) const {
    return game_->transform()
        ->Find("MonsterMenu/MonsterButton" + std::to_string(i))
        ->gameObject()
        ->GetComponent<game::UIMonsterButton>();
  }
};

// The menu has five buttons and the test army two monsters: the other three have nothing to
// show or launch and stay out of sight.
TEST_F(LaunchTest, OnlyTheArmysMonstersHaveButtons) {
  const std::size_t army = device_->manager->LocalPlayerMonsterControllers().size();
  ASSERT_EQ(army, 2u);
  for (int i = 0; i < 5; ++i) {
    game::UIMonsterButton* button = ButtonComponent(i);
    EXPECT_EQ(button->gameObject()->activeInHierarchy(), i < static_cast<int>(army)) << i;
    // Only indexes 0 and 1 have a monster behind them; asking for the controller of a hidden
    // button would read past the end of the army.
    if (i < static_cast<int>(army)) {
      EXPECT_EQ(button->thumbnail->sprite(), Controller(i)->Code());
    }
  }
}

TEST_F(LaunchTest, DragOntoASpawnPointLaunchesTheMonsterThere) {
  using Side = game::SpawnLocator::SpawnSide;
  ASSERT_EQ(Controller(0)->CurrentStatus(), Status::Ready);
  Drag(Button(0), SpawnPoint(Side::Left));
  // The button has faded as soon as the drag is over, while the monster needs some time to come
  // out; its status is therefore awaited below.
  EXPECT_FLOAT_EQ(ButtonComponent(0)->root->alpha(), 0.0f) << "a launched button fades out";
  ASSERT_TRUE(RunUntil([&] { return Controller(0)->CurrentStatus() == Status::Alive; }, 3.0f));
  EXPECT_EQ(Controller(0)->GetMonster()->GetSpawnLocator(), Spawn(Side::Left));
  EXPECT_EQ(device_->Arena()->MarkedSpawner(), nullptr) << "the marks go with the drag";
}

TEST_F(LaunchTest, ReleasesThatMayNotLaunchOnlyReturnTheButton) {
  using Side = game::SpawnLocator::SpawnSide;
  // Off the lanes.
  Drag(Button(0), {60.0f, 540.0f});
  // With a second finger on the screen.
  Touch({100.0f, 900.0f}, engine::TouchPhase::Began, 1);
  // Finger 1 is down for the whole of this drag, so the release is refused although it lands on a
  // valid spawn point. The finger must be lifted afterwards, or it would still count as a touch.
  Drag(Button(0), SpawnPoint(Side::Center));
  Touch({100.0f, 900.0f}, engine::TouchPhase::Ended, 1);
  Seconds(1.0f);
  EXPECT_EQ(Controller(0)->CurrentStatus(), Status::Ready);
  game::UIMonsterButton* button = ButtonComponent(0);
  EXPECT_FLOAT_EQ(button->root->alpha(), 1.0f);
  // The button must take touches again and not just look restored, otherwise the monster could no
  // longer be launched.
  EXPECT_TRUE(button->root->blocksRaycasts);
  // A zero offset means that the dragged part is back at its resting place within the button.
  EXPECT_EQ(engine::AsRectTransform(button->root->transform())->anchoredPosition(),
            glm::vec2(0.0f));
}

TEST_F(LaunchTest, PointAndClickLaunchesOnATerrainTapAndEndsOnAnyButton) {
  using Side = game::SpawnLocator::SpawnSide;
  Tap(Button(0));
  // The active button is one value shared by all the buttons, so at most one can be in this mode.
  // Meanwhile the pointer may not cast skills, as the next tap is meant to choose a place.
  EXPECT_EQ(game::UIMonsterButton::PointAndClickActive(), ButtonComponent(0));
  EXPECT_FALSE(game_->CanPointerCastSkills());
  // A tap on another button ends the mode without a launch, and the terrain is no longer heard.
  Tap(Button(1));
  Frames(2);
  // The tap on button 1 just ends the mode of button 0 and does not start its own, so no button is
  // active and the terrain tap below launches neither monster.
  EXPECT_EQ(game::UIMonsterButton::PointAndClickActive(), nullptr);
  EXPECT_TRUE(game_->CanPointerCastSkills());
  Tap(SpawnPoint(Side::Right));
  Seconds(1.0f);
  EXPECT_EQ(Controller(0)->CurrentStatus(), Status::Ready);
  EXPECT_EQ(Controller(1)->CurrentStatus(), Status::Ready);

  // With no mode active, the same tap on button 1 now starts one, and the terrain tap after it
  // launches that button's monster and ends the mode.
  Tap(Button(1));
  Tap(SpawnPoint(Side::Right));
  ASSERT_TRUE(RunUntil([&] { return Controller(1)->CurrentStatus() == Status::Alive; }, 3.0f));
  EXPECT_EQ(Controller(1)->GetMonster()->GetSpawnLocator(), Spawn(Side::Right));
  EXPECT_EQ(game::UIMonsterButton::PointAndClickActive(), nullptr);
}

TEST_F(LaunchTest, SkillRingFollowsTheChargeAndATapCastsTheReadySkill) {
  using Side = game::SpawnLocator::SpawnSide;
  game::UIMonsterButton* button = ButtonComponent(0);
  game::UISkillButton* skill = button->SkillButton();
  ASSERT_NE(skill, nullptr);
  EXPECT_FALSE(skill->gameObject()->activeSelf()) << "no ring before the monster is out";
  auto marks = skill->markPool->GetUsedItems<game::UISkillMark>();
  ASSERT_EQ(marks.size(), 3u) << "one mark per energy point of the cost";
  // Mark i glows from (i + 1) / 3 of the charge for a cost of three: the first at one third, the
  // last at the full charge.
  EXPECT_NEAR(marks[0]->GlowValue(), 1.0f / 3.0f, 1e-6);
  EXPECT_NEAR(marks[2]->GlowValue(), 1.0f, 1e-6);

  Drag(Button(0), SpawnPoint(Side::Center));
  ASSERT_TRUE(RunUntil([&] { return Controller(0)->CurrentStatus() == Status::Alive; }, 3.0f));
  Frames();
  EXPECT_TRUE(skill->gameObject()->activeSelf());
  // The cast relies on the harness creating its own TestMonster, whose counter shows that the tap
  // really reached the skill.
  auto* monster = static_cast<match_harness::TestMonster*>(Controller(0)->GetMonster());
  // The energy has to build up to the cost first, hence the long wait.
  ASSERT_TRUE(RunUntil([&] { return skill->SkillReady(); }, 10.0f));
  for (game::UISkillMark* mark : marks) EXPECT_TRUE(mark->Glowing());
  Tap(CentreOf("MonsterMenu/MonsterButton0/SkillButton"));
  Frames(2);
  EXPECT_EQ(monster->casts, 1);
  // The comparison is with the cost and not with an exact rest, because energy may come in again
  // during the frames after the cast.
  EXPECT_LT(device_->manager->BlueTeamEnergy(), 3.0f) << "the cast paid its cost";
  // The ring follows the lowered energy over the next frames and is then no longer ready.
  Frames(2);
  EXPECT_FALSE(skill->SkillReady());
}

// The ready ring's glow loops without end: it stops when the ring goes out of play with its
// monster.
TEST_F(LaunchTest, TheReadyGlowEndsWhenItsRingGoesOutOfPlayWithItsMonster) {
  using Side = game::SpawnLocator::SpawnSide;
  game::UISkillButton* skill = ButtonComponent(0)->SkillButton();
  ASSERT_NE(skill, nullptr);
  // The glow is fetched before the ring is hidden and is still used afterwards, which works
  // because the ring is switched off and not destroyed.
  engine::CanvasGroup* glow = skill->readyGlow.Get();
  ASSERT_NE(glow, nullptr);
  Drag(Button(0), SpawnPoint(Side::Center));
  ASSERT_TRUE(RunUntil([&] { return skill->SkillReady(); }, 10.0f));
  Frames();
  // Seeing the tween run here gives the later check its meaning: without it, a glow that never
  // started would pass as one that was stopped.
  EXPECT_TRUE(engine::Tweens::IsTweening(glow));

  // The damage is meant to be far beyond the monster's hit points, so a single hit takes it out of
  // play and the ring follows.
  Controller(0)->GetMonster()->ReceiveDamage(nullptr, 1.0e6f, false);
  ASSERT_TRUE(RunUntil([&] { return !skill->gameObject()->activeSelf(); }, 3.0f));
  Frames();
  EXPECT_FALSE(engine::Tweens::IsTweening(glow)) << "no glow behind a hidden ring";
  EXPECT_FALSE(skill->SkillReady());
  // Stopping the loop alone could leave the glow half lit, so its opacity must be back at zero as
  // well.
  EXPECT_FLOAT_EQ(glow->alpha(), 0.0f);
}

}  // namespace
}  // namespace match_screens_test
