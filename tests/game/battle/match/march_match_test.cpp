// Whole matches on the game's own services and default contents (the booted start-up scene, the
// embedded backend, the forest arena, the real unit models), played by touches: the player's
// monsters, launched onto the lanes, fight what they meet and march on to the enemy titan, and
// the match ends. No moving unit may stand still for good on the way.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/ui/image.h"
#include "game/battle/arena/arena_logic.h"
#include "game/battle/arena/fog_of_sight.h"
#include "game/battle/camera/game_camera.h"
#include "game/battle/content/arena_scene.h"
#include "game/battle/match/game_manager.h"
#include "game/battle/match/photon_manager.h"
#include "game/battle/units/monster.h"
#include "game/battle/units/monster_controller.h"
#include "game/battle/units/titan.h"
#include "game/screens/match/ui_discard_monsters.h"
#include "game/screens/match/ui_monster_button.h"
#include "game/screens/match/ui_skill_button.h"
#include "game/screens/menu/ui_monster_item.h"
#include "game/services/tutorial_manager.h"
#include "tests/common/unit_watch.h"
#include "tests/common/unreachable_relay.h"
#include "tests/game/screens/menu/menu_fixture.h"

namespace menu_test {
namespace {

using Side = game::SpawnLocator::SpawnSide;
using Status = game::MonsterController::Status;

class MarchMatch : public MenuTest {
 protected:
  // Play on Home, the discard panel's first two cards and Ready: the match is in play.
  void PlayAgainstTheComputer() {
    game::PhotonManager::GetInstance()->SetTransportFactory(
        [] { return std::make_unique<test_support::UnreachableRelay>(); });
    Tap("UI/UI Canvas/Menu/Pages/Sections/Home/PlayButton");
    game::UIDiscardMonsters* panel = nullptr;
    ASSERT_TRUE(Pump([&] {
      auto panels = engine::FindObjectsOfType<game::UIDiscardMonsters>();
      panel = panels.empty() ? nullptr : panels.front();
      return panel != nullptr;
    })) << Errors();
    for (int slot : {0, 1})
      TapAt(ScreenCentre(panel->monsters[static_cast<std::size_t>(slot)]->picture->gameObject()));
    Tap(panel->readyButton.Get());
    manager_ = game::GameManager::GetInstance();
    ASSERT_TRUE(Pump([&] { return manager_->Playing(); })) << Errors();
  }

  // A launch button dragged onto a lane's spawn point. The battle camera frames the whole arena
  // while a card is dragged, so the drop point is aimed where the camera shows the spawn point
  // at each move, and held there until the camera has settled.
  void Launch(std::size_t button, Side side) {
    game::SpawnLocator* spawn = manager_->Arena()->GetSpawnLocator(side, game::Team::Blue);
    engine::GameObject* card =
        Object("UI/UI Canvas/Game/MonsterMenu/MonsterButton" + std::to_string(button));
    ASSERT_NE(card, nullptr);
    const glm::vec2 from = ScreenCentre(card);
    auto aim = [&] {
      return glm::vec2(
          game::GameCamera::GetInstance()->mainCamera->WorldToScreenPoint(spawn->Position()));
    };
    Touch(from, engine::TouchPhase::Began);
    Step(kFrame);
    constexpr int kMoves = 40;
    for (int i = 1; i <= kMoves; ++i) {
      const float f = std::min(1.0f, static_cast<float>(i) / 10.0f);
      Touch(from + (aim() - from) * f, engine::TouchPhase::Moved);
      Step(kFrame);
    }
    Touch(aim(), engine::TouchPhase::Ended);
    Step(kFrame);
  }

  // An object by its name and the path below it ("TutorialTextScreen(Clone)/OkButton"), when
  // it is shown.
  static engine::GameObject* Shown(const std::string& path) {
    const auto slash = path.find('/');
    engine::GameObject* root = engine::GameObject::Find(path.substr(0, slash));
    if (!root || !root->activeInHierarchy() || slash == std::string::npos) return root;
    engine::Transform* child = root->transform()->Find(path.substr(slash + 1));
    return child && child->gameObject()->activeInHierarchy() ? child->gameObject() : nullptr;
  }
  // The first match's overlays, answered as a player does: OK on each text, and the skill of
  // the first monster when the prompt asks for it.
  void AnswerTheTutorial() {
    if (engine::GameObject* ok = Shown("TutorialTextScreen(Clone)/OkButton")) {
      Advance(1.5f);
      TapAt(ScreenCentre(ok));
    }
    if (Shown("TutorialSkillTextScreen(Clone)")) {
      engine::GameObject* card = Object("UI/UI Canvas/Game/MonsterMenu/MonsterButton0");
      game::UISkillButton* skill =
          card ? card->GetComponent<game::UIMonsterButton>()->SkillButton() : nullptr;
      if (skill && skill->SkillReady()) TapAt(ScreenCentre(skill->gameObject()));
    }
  }

  // Plays until the match is over or `seconds` of game time have gone: every second each ready
  // monster is launched, on the centre and right lanes in turn; the watch
  // looks at every frame.
  void PlayOn(float seconds, test_support::UnitWatch& watch) {
    int lane = 0;
    for (float t = 0.0f; t < seconds && manager_->Playing(); t += 1.0f) {
      AnswerTheTutorial();
      auto controllers = manager_->LocalPlayerMonsterControllers();
      for (std::size_t i = 0; i < controllers.size() && manager_->Playing(); ++i) {
        if (controllers[i]->CurrentStatus() == Status::Ready)
          Launch(i, (lane++ % 2) ? Side::Right : Side::Center);
      }
      for (int f = 0; f < 60 && manager_->Playing(); ++f) {
        Step(kFrame);
        watch.Step(*manager_, kFrame);
      }
    }
  }

  float TitanHitPoints(game::Team team) const {
    game::Titan* titan = manager_->GetTitan(team);
    return titan ? titan->CurrentHitPoints() : 0.0f;
  }

  game::GameManager* manager_ = nullptr;
};

// The first tutorial match has no clock: it ends only when a titan falls, and the player's
// monsters must take themselves there.
TEST_F(MarchMatch, TheTutorialMatchEndsWhenThePlayersMonstersBringTheEnemyTitanDown) {
  BootToMenu();
  PlayAgainstTheComputer();
  ASSERT_EQ(game::TutorialManager::GetInstance()->TutorialStep, game::TutorialSteps::STEP::GAME_1);
  const float clock = manager_->TimeLeft();
  test_support::UnitWatch watch;
  PlayOn(1200.0f, watch);
  EXPECT_FALSE(manager_->Playing()) << "red titan at " << TitanHitPoints(game::Team::Red) << "\n"
                                    << Errors();
  EXPECT_EQ(manager_->Result().winner, game::Team::Blue);
  EXPECT_EQ(TitanHitPoints(game::Team::Red), 0.0f);
  EXPECT_EQ(manager_->TimeLeft(), clock) << "the first match's clock stands still";
  EXPECT_TRUE(watch.Stuck().empty()) << watch.Report();
}

// Past the tutorial the computer plays its side: the match ends by the clock or by a titan.
TEST_F(MarchMatch, AMatchAgainstTheComputerEndsByTheClockOrATitan) {
  BootToMenu();
  game::TutorialManager::GetInstance()->TutorialStep = game::TutorialSteps::STEP::END;
  PlayAgainstTheComputer();
  const float clock = manager_->TimeLeft();
  ASSERT_GT(clock, 0.0f);
  test_support::UnitWatch watch;
  PlayOn(clock + 10.0f, watch);
  EXPECT_FALSE(manager_->Playing());
  const bool byTitan =
      TitanHitPoints(game::Team::Blue) == 0.0f || TitanHitPoints(game::Team::Red) == 0.0f;
  EXPECT_TRUE(byTitan || manager_->TimeLeft() == 0.0f);
  EXPECT_TRUE(watch.Stuck().empty()) << watch.Report();
}

// What the window shows of a match: the fog of sight lies on the arena's ground, its square
// spans the whole ground (the titans' stands too), and the player's own titan stands on ground
// it sees.
TEST_F(MarchMatch, TheFogOfSightCoversTheGroundAndTheOwnTitanSeesItsStand) {
  BootToMenu();
  PlayAgainstTheComputer();
  engine::GameObject* ground = nullptr;
  for (engine::GameObject* root : manager_->Arena()->Scene()->RootObjects())
    if (root->name() == "Ground") ground = root;
  ASSERT_NE(ground, nullptr);
  const auto* renderer = ground->GetComponent<engine::Renderer>();
  const std::shared_ptr<engine::Material> material = renderer->sharedMaterial();
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material, manager_->Arena()->Scene()->Material()) << "the material the fog is on";
  EXPECT_NE(material->GetTexture("_FogMask"), nullptr);
  const engine::Bounds box = renderer->bounds();
  const game::SightFogEffect* fog = manager_->SightFog();
  const glm::vec3 corner = fog->origin();
  EXPECT_LE(corner.x, box.min().x);
  EXPECT_LE(corner.z, box.min().z);
  EXPECT_GE(corner.x + fog->size, box.max().x);
  EXPECT_GE(corner.z + fog->size, box.max().z);
  Advance(0.5f);
  EXPECT_TRUE(material->HasProperty("_FogRect")) << "refreshed while playing";
  EXPECT_TRUE(fog->QueryVisibility(*manager_->GetTitan(game::Team::Blue)));
}

}  // namespace
}  // namespace menu_test
