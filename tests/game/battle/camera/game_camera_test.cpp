/*
 * Plays offline matches with a camera rig built by hand and checks where GameCamera puts its root.
 * The fixture sets up the rig before the load. Each test that uses it then calls LoadAndPlay and
 * compares the root either with a second GameCameraFocus on the same tuning or with the camera's
 * own focus. Easing is checked one frame at a time, from a position read just before the step. The
 * tests on followed targets count the unit group's valid targets instead. The last test uses the
 * menu fixture, because it needs loaded title data.
 */
#include "game/battle/camera/game_camera.h"

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "game/battle/arena/arena_logic.h"
#include "game/battle/match/end_game_info.h"
#include "game/battle/units/monster.h"
#include "game/battle/units/titan.h"
#include "game/services/title_manager.h"
#include "tests/common/glm_expect.h"
#include "tests/common/match_harness.h"
#include "tests/game/battle/camera/camera_tuning.h"
#include "tests/game/screens/menu/menu_fixture.h"

namespace {

using game::GameCamera;
using game::Team;
using match_harness::MatchWorld;
using Side = game::SpawnLocator::SpawnSide;

using camera_testing::Tuning;

using test_support::ExpectNear;

// An offline match with the camera rig of the match scene.
class GameCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* rig = engine::GameObject::Create("GameCamera");
    auto* root = engine::GameObject::Create("cameraRoot", rig->transform());
    auto* cam = root->AddComponent<engine::Camera>();
    cam->SetAspect(16.0f / 9.0f);
    camera_ = rig->AddComponent<GameCamera>();
    camera_->mainCamera = engine::Ref<engine::Camera>(cam);
    camera_->cameraRoot = engine::Ref<engine::Transform>(root->transform());
    camera_->ApplyCameraParams(Tuning());
    // Records the root inside the load event, before later frames can ease it, so the first test
    // can tell the position set by the load from the one reached afterwards.
    d_.manager->OnGameLoaded.Add(
        [this](game::GameManager*) { atLoad_ = camera_->cameraRoot->position(); });
  }
  glm::vec3 Root() const { return camera_->cameraRoot->position(); }
  // The framing on its own, for the match's titans.
  glm::vec3 Expected(bool wholeArena) {
    // The focus reads its tuning live, so this has to be a named local that outlives it.
    game::CameraParams params = Tuning();
    game::GameCameraFocus focus(params, 16.0f / 9.0f);
    std::vector<game::BattleUnit*> titans;
    for (game::Titan* t : d_.manager->GetTitans()) titans.push_back(t);
    focus.Init(d_.Arena()->GetLocator<game::TitanLocator>(Team::Blue)->Position(),
               d_.Arena()->GetLocator<game::TitanLocator>(Team::Red)->Position(), titans);
    return focus.GetCameraPos(wholeArena, false);
  }
  // Moves the monster after one frame, so the spawn point has no say in the final framing. That
  // frame can also move the camera, so a test measuring a step reads Root() after this call.
  game::Monster* Spawn(Team team, const char* code, glm::vec3 at) {
    game::MonsterController* c = d_.manager->GetMonsterController(team, code);
    c->Spawn(d_.Arena()->GetSpawnLocator(Side::Center, team), d_.client->AllocateViewId(), 0.0f);
    world_.Frame();
    c->GetMonster()->transform()->SetPosition(at);
    return c->GetMonster();
  }

  MatchWorld world_;
  // Bound to a device inside world_, so world_ must be declared first.
  match_harness::Device& d_ = world_.AddOffline();
  GameCamera* camera_ = nullptr;
  // Far from any framing, so a load event that never fires fails the comparison.
  glm::vec3 atLoad_{-1000.0f};
};

TEST_F(GameCameraTest, AMatchLoadPutsTheCameraAtTheWholeArenaPositionFacingAlongTheTitans) {
  ASSERT_TRUE(world_.LoadAndPlay());
  ExpectNear(atLoad_, Expected(true), "right after the load");
  EXPECT_TRUE(camera_->InputEnabled);
  // Looking from Blue to Red (+z in the test arena), tilted down by 50 degrees.
  const glm::vec3 forward = camera_->mainCamera->transform()->forward();
  // The factor turns degrees into radians. A 50-degree tilt gives c = 0.643 and s = 0.766, so the
  // view direction is (0, -0.766, 0.643).
  const float c = std::cos(50.0f * 0.017453292f), s = std::sin(50.0f * 0.017453292f);
  ExpectNear(forward, {0.0f, -s, c}, "view direction");
  EXPECT_FLOAT_EQ(camera_->mainCamera->fieldOfView(), 40.0f);
  // Nothing seen yet and no titan under attack: the units' framing is the titans'.
  ExpectNear(Root(), atLoad_, "the eased frames start there and stay");
}

TEST_F(GameCameraTest, FramesEaseTowardsTheUnitsWithSmoothnessAndTheArenaWithSpawnSmoothness) {
  ASSERT_TRUE(world_.LoadAndPlay());
  Spawn(Team::Blue, "01-000", {4, 0, 6});  // own monsters are seen from their creation
  // Taken after the spawn frame, so exactly one frame lies between this and the next Root().
  const glm::vec3 before = Root();
  world_.Frame();
  const glm::vec3 target = camera_->focus()->GetCameraPos(false, false);
  EXPECT_GT(glm::length(target - before), 1.0f) << "the monster is framed";
  // Each frame covers the fraction frame time / smoothness of the distance left; 0.3 is Smoothness
  // in the tuning.
  const float k = MatchWorld::kFrame / 0.3f;
  ExpectNear(Root(), before + (target - before) * k, "one frame at Smoothness", 1e-3f);

  camera_->FocusWholeArena = true;  // a card drag
  const glm::vec3 dragStart = Root();
  world_.Frame();
  const glm::vec3 arena = Expected(true);
  ExpectNear(Root(), dragStart + (arena - dragStart) * (MatchWorld::kFrame / 1.0f),
             "one frame at SpawnSmoothness", 1e-3f);
  // With SpawnSmoothness 1, less than e^-8, about 0.0003, of the distance is left after 8 seconds,
  // so a start 30 units away ends within the 0.01 tolerance.
  world_.Run(8.0);
  ExpectNear(Root(), arena, "settled on the whole arena", 1e-2f);
}

TEST_F(GameCameraTest, LockThenUnlockLeavesItUnlockedAfterOneWholeArenaStep) {
  ASSERT_TRUE(world_.LoadAndPlay());
  game::GameCameraFocus* focus = camera_->focus();
  const float k = MatchWorld::kFrame;  // the engine's last frame time drives the steps
  glm::vec3 before = Root();
  // No frame runs between the two reads of Root(): the lock itself takes the step.
  camera_->LockFocus();
  EXPECT_TRUE(camera_->IsLocked());
  const glm::vec3 tutorial = focus->GetCameraPos(false, true);
  EXPECT_GT(glm::length(tutorial - before), 1.0f) << "the Red titan alone frames elsewhere";
  ExpectNear(Root(), before + (tutorial - before) * (k / 0.3f), "one step at Smoothness", 1e-3f);

  before = Root();
  camera_->UnlockFocus();
  EXPECT_FALSE(camera_->IsLocked());
  EXPECT_FALSE(camera_->FocusWholeArena) << "the flag is the caller's";
  const glm::vec3 arena = Expected(true);
  // The unlock also steps at once, towards the whole arena although FocusWholeArena is false.
  ExpectNear(Root(), before + (arena - before) * (k / 1.0f), "one step at SpawnSmoothness", 1e-3f);
  // The frames after it follow the flags again: nothing framed but the titans.
  world_.Run(3.0);
  // With no unit to follow, the units' framing falls back to the titans, which is also the
  // whole-arena framing. Three seconds at 0.3 leave less than e^-10 of the distance.
  ExpectNear(Root(), arena, "back on both titans", 1e-2f);
}

TEST_F(GameCameraTest, TheResultFramesTheWholeArena) {
  ASSERT_TRUE(world_.LoadAndPlay());
  EXPECT_FALSE(camera_->FocusWholeArena);
  // Raised by hand, so the match need not be played to its end.
  d_.manager->OnGameResult.Raise(d_.manager, game::EndGameInfo{});
  EXPECT_TRUE(camera_->FocusWholeArena);
}

TEST_F(GameCameraTest, PointerRaysAndViewportPointsComeFromTheCamera) {
  ASSERT_TRUE(world_.LoadAndPlay());
  const glm::vec3 centre = camera_->GetViewportPos(
      camera_->cameraRoot->position() + camera_->mainCamera->transform()->forward() * 10.0f);
  // The camera sits on cameraRoot itself, so a point 10 units along its forward axis lands
  // mid-view with a depth of 10.
  ExpectNear(centre, {0.5f, 0.5f, 10.0f}, "a point on the view axis", 1e-3f);
  const engine::Ray ray = camera_->PointerToRay(
      {camera_->mainCamera->pixelWidth() / 2.0f, camera_->mainCamera->pixelHeight() / 2.0f});
  ExpectNear(ray.direction, camera_->mainCamera->transform()->forward(), "through the centre",
             1e-3f);
}

// Who the units' framing follows.
TEST_F(GameCameraTest, SeenEnemiesStayFramedUntilTwoSecondsAfterTheirDefeat) {
  ASSERT_TRUE(world_.LoadAndPlay());
  auto* group = camera_->focus()->unitGroup();
  EXPECT_EQ(group->ValidTargets(), 0) << "titans only while under attack";
  game::Monster* enemy = Spawn(Team::Red, "01-000", {0, 0, 100});
  // The frame inside Spawn ran before the move; this one runs with the enemy already at its far
  // position.
  world_.Frame();
  EXPECT_FALSE(enemy->IsVisible());
  EXPECT_EQ(group->ValidTargets(), 0) << "not seen yet";
  // No frame runs between these calls and the counts, so the group has to follow the visibility
  // change at once.
  enemy->SetVisible(true);
  EXPECT_EQ(group->ValidTargets(), 1);
  enemy->SetVisible(false);
  EXPECT_EQ(group->ValidTargets(), 1) << "once seen, followed while hidden";
  enemy->DoReceiveDamage(-1, 1e6f, false);
  // 1.9 and then 2.1 seconds after the defeat, one check on each side of the 2-second limit.
  world_.Run(1.9);
  EXPECT_EQ(group->ValidTargets(), 1);
  world_.Run(0.2);
  EXPECT_EQ(group->ValidTargets(), 0) << "expired 2 s after the defeat";
}

TEST_F(GameCameraTest, TitansAreFramedWithTheUnitsOnlyWhileUnderAttack) {
  ASSERT_TRUE(world_.LoadAndPlay());
  auto* group = camera_->focus()->unitGroup();
  game::Titan* red = nullptr;
  for (game::Titan* t : d_.manager->GetTitans())
    if (t->Team() == Team::Red) red = t;
  ASSERT_NE(red, nullptr);
  red->OnUnderAttackChanged.Raise(red, true);
  EXPECT_EQ(group->ValidTargets(), 1);
  // The rectangle is only recomputed by Update. With one target it has size zero, so its corner is
  // the titan's projected point.
  group->Update();
  const glm::vec2 at = group->ProjectPosition(red->UpperPosition());
  EXPECT_FLOAT_EQ(group->Rect().x, at.x);
  EXPECT_FLOAT_EQ(group->Rect().y, at.y);
  red->OnUnderAttackChanged.Raise(red, false);
  EXPECT_EQ(group->ValidTargets(), 0) << "left once no longer under attack";
}

// A camera made after start-up takes its tuning from the loaded title data at once.
class GameCameraStartup : public menu_test::MenuTest {};

TEST_F(GameCameraStartup, TakesTheTitleDataTuningOnceTheBackendIsLoaded) {
  Boot();
  auto* rig = engine::GameObject::Create("GameCamera");
  auto* root = engine::GameObject::Create("cameraRoot", rig->transform());
  auto* cam = root->AddComponent<engine::Camera>();
  cam->SetFieldOfView(60.0f);
  // The references are filled in while the rig is inactive. Nothing here calls ApplyCameraParams,
  // so the tuning has to arrive through the activation below.
  rig->SetActive(false);
  auto* camera = rig->AddComponent<GameCamera>();
  camera->mainCamera = engine::Ref<engine::Camera>(cam);
  camera->cameraRoot = engine::Ref<engine::Transform>(root->transform());
  rig->SetActive(true);
  ASSERT_NE(camera->focus(), nullptr);
  const game::CameraParams& tuning = game::TitleManager::GetInstance().Data()->CameraParams;
  EXPECT_FLOAT_EQ(camera->camParams().Fov, tuning.Fov);
  EXPECT_FLOAT_EQ(camera->camParams().Tilt, tuning.Tilt);
  EXPECT_FLOAT_EQ(cam->fieldOfView(), tuning.Fov);
}

}  // namespace
