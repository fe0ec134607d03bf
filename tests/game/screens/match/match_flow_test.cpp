// A match played from the menu by touches alone, on the start-up scene over the embedded
// backend: Play on the home page, the search that falls back to the computer opponent, the
// banner, a monster dragged onto a lane, its skill cast from its button, the end panel, and
// Continue back to the menu. The first match runs on the harness's test arena and army; the
// others on the game's own services: the backend's assets, the discard panel, the default
// contents and the arena they name, among them the first tutorial match of a fresh account,
// played by pressing what its overlays point at.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/routine/routine_scheduler.h"
#include "engine/runtime/time.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/battle/camera/game_camera.h"
#include "game/battle/content/content_manager.h"
#include "game/battle/match/basic_tutorial_ai.h"
#include "game/battle/match/game_contents.h"
#include "game/battle/match/game_manager.h"
#include "game/battle/match/photon_manager.h"
#include "game/battle/match/relay_engine_service.h"
#include "game/battle/projectiles/status_projectiles.h"
#include "game/battle/units/minion.h"
#include "game/screens/match/ui_discard_monsters.h"
#include "game/screens/match/ui_end_game.h"
#include "game/screens/match/ui_game.h"
#include "game/screens/match/ui_game_overlay.h"
#include "game/screens/match/ui_monster_button.h"
#include "game/screens/match/ui_pre_game.h"
#include "game/screens/match/ui_search_game.h"
#include "game/screens/match/ui_skill_button.h"
#include "game/screens/menu/ui_menu.h"
#include "game/screens/menu/ui_monster_item.h"
#include "game/screens/overlays/ui_load_screen.h"
#include "game/screens/tutorials/ui_menu_tutorial.h"
#include "game/services/tutorial_manager.h"
#include "game/ui/windows/ui_window.h"
#include "game/ui/windows/ui_window_effect.h"
#include "tests/common/match_harness.h"
#include "tests/common/unreachable_relay.h"
#include "tests/game/screens/menu/menu_fixture.h"

namespace menu_test {
namespace {

using Status = game::MonsterController::Status;
const std::string kGame = "UI/UI Canvas/Game/";

class MatchFromTheMenu : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    match_harness::RegisterHarnessTypes();
  }
  // The match of the harness behind the scene's match controller; the scene's battle camera
  // shows its arena.
  void UseTestMatch() {
    game::GameManager* manager = game::GameManager::GetInstance();
    ASSERT_NE(manager, nullptr);
    manager->SetServices(
        std::make_unique<match_harness::TestServices>(game::RelayEngineService::Client()));
    auto params = match_harness::TestBattleParams();
    params.GetReadyTime = 4.0f;
    params.GameTime = 12;
    manager->SetBattleParams(params);
    battle_ = game::GameCamera::GetInstance();
    ASSERT_NE(battle_, nullptr);
    ASSERT_TRUE(battle_->mainCamera) << "the start-up scene carries the camera rig";
    ASSERT_NE(battle_->focus(), nullptr) << "the camera took its tuning from the title data";
  }
  // Where an arena point shows on the screen, as the battle camera draws it.
  glm::vec2 ScreenOf(const glm::vec3& p) const {
    return glm::vec2(battle_->mainCamera->WorldToScreenPoint(p));
  }

  // Play against the computer on the game's own services; the discard panel is left to the
  // caller. Null when no panel came.
  game::UIDiscardMonsters* PlayUntilTheDiscardPanel() {
    game::PhotonManager::GetInstance()->SetTransportFactory(
        [] { return std::make_unique<test_support::UnreachableRelay>(); });
    Tap("UI/UI Canvas/Menu/Pages/Sections/Home/PlayButton");
    game::UIDiscardMonsters* panel = nullptr;
    Pump([&] {
      auto panels = engine::FindObjectsOfType<game::UIDiscardMonsters>();
      panel = panels.empty() ? nullptr : panels.front();
      return panel != nullptr;
    });
    return panel;
  }
  void TapCard(game::UIDiscardMonsters* panel, int slot) {
    TapAt(ScreenCentre(panel->monsters[static_cast<std::size_t>(slot)]->picture->gameObject()));
  }
  static std::vector<std::string> Codes(const std::vector<game::MonsterControllerData>& army) {
    std::vector<std::string> codes;
    for (const auto& m : army) codes.push_back(m.code);
    return codes;
  }

  // Drags a launch button of the match window onto a spawn point, where the battle camera
  // shows it.
  void DragOnto(engine::GameObject* button, game::SpawnLocator* spawn) {
    Drag(ScreenCentre(button), ScreenOf(spawn->Position()), 8);
  }
  engine::GameObject* LaunchButton(std::size_t i) {
    return Object(kGame + "MonsterMenu/MonsterButton" + std::to_string(i));
  }

  // The live tweens by target, each named by the scene path of the object it animates (sorted;
  // one entry per tween).
  using TweenTargets = std::vector<std::pair<const void*, std::string>>;
  static TweenTargets LiveTweenTargets() {
    TweenTargets targets;
    for (const engine::LiveTween& t : engine::TweenManager::Current()->LiveTweens()) {
      std::string path = t.target ? "(not a scene object)" : "(no target)";
      if (t.owner) {
        path.clear();
        for (const engine::Transform* at = t.owner->transform(); at; at = at->parent())
          path = "/" + at->gameObject()->name() + path;
      }
      targets.emplace_back(t.target, path);
    }
    std::sort(targets.begin(), targets.end());
    return targets;
  }
  static bool AnyTweenPlaying() {
    const auto live = engine::TweenManager::Current()->LiveTweens();
    return std::any_of(live.begin(), live.end(), [](const auto& t) { return t.playing; });
  }
  static std::string Describe(const TweenTargets& targets) {
    std::string text;
    for (const auto& target : targets) text += target.second + "\n";
    return text;
  }

  // A fresh account's first match, from Play on the home page to the end of the tutorial's
  // script, by pressing what its overlays point at: the two OK presses, the drag the hand
  // shows onto its spawn point, and the skill button of the launched monster once the game
  // has slowed down.
  void PlayTheTutorialToItsSkillCast() {
    BootToMenu();
    battle_ = game::GameCamera::GetInstance();
    ASSERT_NE(battle_, nullptr);
    game::TutorialManager* tutorial = game::TutorialManager::GetInstance();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->TutorialStep, game::TutorialSteps::STEP::INIT);
    routinesOnTheMenu_ = engine::RoutineScheduler::Current()->runningCount();
    // What the menu runs once the start-up's animations (loading screen, first page, the
    // previews' camera) are over.
    ASSERT_TRUE(Pump([] { return !AnyTweenPlaying(); }, 60 * 15)) << Describe(LiveTweenTargets());
    tweensOnTheMenu_ = LiveTweenTargets();
    game::UIDiscardMonsters* panel = PlayUntilTheDiscardPanel();
    ASSERT_NE(panel, nullptr) << Errors();
    TapCard(panel, 1);
    TapCard(panel, 2);
    Tap(panel->readyButton.Get());
    manager_ = game::GameManager::GetInstance();
    ASSERT_TRUE(Pump([&] { return manager_->Playing(); })) << Errors();
    EXPECT_EQ(tutorial->TutorialStep, game::TutorialSteps::STEP::GAME_1);
    ai_ = dynamic_cast<game::BasicTutorialAI*>(manager_->AI());
    ASSERT_NE(ai_, nullptr) << "the first match is the tutorial's";

    // The two texts, each dismissed by its OK button once it has come in.
    for (int press = 0; press < 2; ++press) {
      Advance(1.1f);
      ASSERT_NE(ai_->TutorialScreen().okButton(), nullptr);
      Tap(ai_->TutorialScreen().okButton());
    }
    EXPECT_EQ(ai_->Step(), 3);
    EXPECT_FALSE(battle_->IsLocked()) << "the camera is free again";

    // The hand shows the centre spawn point; the first monster goes there.
    Advance(2.2f);
    ASSERT_NE(ai_->DragScreen().handObject(), nullptr);
    EXPECT_TRUE(ai_->DragScreen().handObject()->activeSelf());
    game::SpawnLocator* centre =
        manager_->Arena()->GetSpawnLocator(game::SpawnLocator::SpawnSide::Center, game::Team::Blue);
    ASSERT_NE(centre, nullptr);
    game::MonsterController* first = manager_->LocalPlayerMonsterControllers().front();
    DragOnto(LaunchButton(0), centre);
    ASSERT_TRUE(Pump([&] { return first->CurrentStatus() == Status::Alive; })) << Errors();
    EXPECT_EQ(ai_->DragScreen().handObject(), nullptr);
    EXPECT_EQ(ai_->PlayerMonster(), first->GetMonster());
    game::MonsterController* answer = ai_->OwnController();
    ASSERT_NE(answer, nullptr);
    ASSERT_TRUE(Pump([&] { return answer->CurrentStatus() == Status::Alive; })) << Errors();

    // The monsters meet by their own march: the game slows down and the hint points at the
    // skill, which the player casts once its button is ready.
    ASSERT_TRUE(Pump([&] { return ai_->SkillPromptShown(); })) << Errors();
    Advance(0.5f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), game::BasicTutorialAI::SLOW_TIME_SCALE);
    game::UISkillButton* skill =
        LaunchButton(0)->GetComponent<game::UIMonsterButton>()->SkillButton();
    ASSERT_NE(skill, nullptr);
    ASSERT_TRUE(Pump([&] { return skill->SkillReady(); })) << Errors();
    Tap(kGame + "MonsterMenu/MonsterButton0/SkillButton");
    EXPECT_FALSE(ai_->SkillPromptShown());
    Advance(1.0f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  }

  // Launches every ready monster onto the centre lane, again and again, until the match has
  // ended or `seconds` of game time have passed; true when it ended.
  bool LaunchUntilATitanFalls(float seconds) {
    game::SpawnLocator* centre =
        manager_->Arena()->GetSpawnLocator(game::SpawnLocator::SpawnSide::Center, game::Team::Blue);
    const auto controllers = manager_->LocalPlayerMonsterControllers();
    for (float t = 0.0f; t < seconds && manager_->Playing(); t += 1.0f) {
      for (std::size_t i = 0; i < controllers.size() && manager_->Playing(); ++i)
        if (controllers[i]->CurrentStatus() == Status::Ready) DragOnto(LaunchButton(i), centre);
      Advance(1.0f);
    }
    return !manager_->Playing();
  }

  game::GameCamera* battle_ = nullptr;
  game::GameManager* manager_ = nullptr;
  game::BasicTutorialAI* ai_ = nullptr;
  std::size_t routinesOnTheMenu_ = 0;
  TweenTargets tweensOnTheMenu_;
};

TEST_F(MatchFromTheMenu, PlayLaunchCastAndBackToTheMenu) {
  BootToMenu();
  UseTestMatch();
  game::PhotonManager::GetInstance()->SetTransportFactory(
      [] { return std::make_unique<test_support::UnreachableRelay>(); });
  game::GameManager* manager = game::GameManager::GetInstance();
  game::UISearchGame* search = game::UISearchGame::GetInstance();
  game::UIGame* hud = game::UIGame::GetInstance();
  ASSERT_NE(search, nullptr);
  ASSERT_NE(hud, nullptr);
  EXPECT_FALSE(search->window()->IsVisible());

  game::UILoadScreen* loading = game::UILoadScreen::GetInstance();
  ASSERT_NE(loading, nullptr);
  EXPECT_FALSE(loading->window()->IsVisible());

  // Play: the search window shows; no relay answers, so the computer opponent takes over and
  // the match load shows its progress in the loading window.
  Tap("UI/UI Canvas/Menu/Pages/Sections/Home/PlayButton");
  EXPECT_TRUE(search->window()->IsVisible());
  ASSERT_TRUE(Pump([&] { return loading->window()->IsVisible(); })) << Errors();
  game::UIPreGame* banner = hud->PreGame();
  ASSERT_TRUE(Pump([&] { return banner->window()->IsVisible(); })) << Errors();
  EXPECT_FALSE(search->window()->IsVisible());
  EXPECT_EQ(banner->label->text(), "Ready ?");
  Advance(3.2f);
  EXPECT_EQ(banner->label->text(), "GO !");
  ASSERT_TRUE(Pump([&] { return manager->Playing(); }));
  Advance(1.0f);
  EXPECT_FALSE(game::UIMenu::GetInstance()->window()->IsVisible());
  EXPECT_FALSE(loading->window()->IsVisible());
  EXPECT_EQ(loading->progressLabel->text(), "100.0 %");

  // The camera stands at the whole-arena position and takes input once the match is loaded.
  EXPECT_TRUE(battle_->InputEnabled);
  const glm::vec3 wholeArena = battle_->focus()->GetCameraPos(true, false);
  EXPECT_LT(glm::distance(battle_->cameraRoot->position(), wholeArena), 0.01f);

  // A drag from the first launch button onto the left lane's spawn point, aimed where the
  // battle camera shows it: the camera gives up input and frames the whole arena meanwhile.
  game::MonsterController* controller = manager->LocalPlayerMonsterControllers().front();
  game::SpawnLocator* left =
      manager->Arena()->GetSpawnLocator(game::SpawnLocator::SpawnSide::Left, game::Team::Blue);
  engine::GameObject* button = Object(kGame + "MonsterMenu/MonsterButton0");
  ASSERT_NE(button, nullptr);
  const glm::vec2 from = ScreenCentre(button), to = ScreenOf(left->Position());
  Touch(from, engine::TouchPhase::Began);
  Step(kFrame);
  for (int i = 1; i <= 8; ++i) {
    Touch(from + (to - from) * (i / 8.0f), engine::TouchPhase::Moved);
    Step(kFrame);
  }
  EXPECT_FALSE(battle_->InputEnabled);
  EXPECT_TRUE(battle_->FocusWholeArena);
  Touch(to, engine::TouchPhase::Ended);
  Step(kFrame);
  ASSERT_TRUE(Pump([&] { return controller->CurrentStatus() == Status::Alive; })) << Errors();
  EXPECT_EQ(controller->GetMonster()->GetSpawnLocator(), left);
  EXPECT_TRUE(battle_->InputEnabled);
  EXPECT_FALSE(battle_->FocusWholeArena);
  EXPECT_NE(hud->Overlay()->BarOf(controller->GetMonster()), nullptr);

  // Its skill, from the ring on its button once the energy covers the cost.
  auto* monster = static_cast<match_harness::TestMonster*>(controller->GetMonster());
  game::UISkillButton* skill = button->GetComponent<game::UIMonsterButton>()->SkillButton();
  ASSERT_TRUE(Pump([&] { return skill->SkillReady(); }));
  Tap(kGame + "MonsterMenu/MonsterButton0/SkillButton");
  EXPECT_EQ(monster->casts, 1);

  // The clock runs out: a tie on the end panel, Continue, and the menu again.
  game::UIEndGame* end = hud->EndGameScreen();
  ASSERT_TRUE(Pump([&] { return end->gameObject()->activeInHierarchy(); })) << Errors();
  Advance(2.0f);
  EXPECT_EQ(end->resultText->text(), "Tie");
  EXPECT_EQ(end->p1NameText->text(), "Tester");
  Tap(kGame + "EndGame/Panel/ContinueButton");
  ASSERT_TRUE(Pump([&] { return game::UIMenu::GetInstance()->window()->IsVisible(); }));
  Advance(1.0f);
  EXPECT_FALSE(hud->window()->IsVisible());
  EXPECT_EQ(hud->Overlay()->BarCount(), 0u);
  ASSERT_TRUE(Pump([&] { return !manager->Arena(); })) << "the match unloads";
}

TEST_F(MatchFromTheMenu, TheOpponentBringsWhatTheDiscardPanelLeavesIt) {
  BootToMenu();
  game::UIDiscardMonsters* panel = PlayUntilTheDiscardPanel();
  ASSERT_NE(panel, nullptr) << Errors();
  EXPECT_EQ(panel->transform()->parent()->gameObject(), Object("UI/UI Canvas"));
  // The loading window stays shown until the match load completes; the panel's backdrop hides
  // it wholly: opaque, over the whole screen and later on the canvas.
  game::UILoadScreen* loading = game::UILoadScreen::GetInstance();
  ASSERT_NE(loading, nullptr);
  EXPECT_TRUE(loading->window()->IsVisible());
  auto* backdrop = panel->GetComponent<engine::Image>();
  ASSERT_NE(backdrop, nullptr);
  EXPECT_FLOAT_EQ(backdrop->EffectiveAlpha(), 1.0f);
  EXPECT_GT(panel->transform()->GetSiblingIndex(), loading->transform()->GetSiblingIndex());
  glm::vec3 corners[4];
  engine::AsRectTransform(panel->transform())->GetWorldCorners(corners);
  EXPECT_LE(std::max(corners[0].x, corners[0].y), 0.0f);
  EXPECT_GE(corners[2].x, static_cast<float>(engine::Screen::width()));
  EXPECT_GE(corners[2].y, static_cast<float>(engine::Screen::height()));
  std::vector<std::string> shown;
  for (const auto& card : panel->monsters) shown.push_back(card->State().Code);
  ASSERT_EQ(shown.size(), 5u);
  TapCard(panel, 2);
  TapCard(panel, 4);
  Tap(panel->readyButton.Get());
  game::GameManager* manager = game::GameManager::GetInstance();
  ASSERT_TRUE(Pump([&] { return manager->Playing(); })) << Errors();
  EXPECT_TRUE(engine::FindObjectsOfType<game::UIDiscardMonsters>().empty());
  game::GameContents* contents = game::ContentManager::GetInstance()->GetGameContents();
  ASSERT_NE(contents, nullptr);
  game::PlayerGameContents* opponent = contents->GetPlayerContents(game::Team::Red);
  ASSERT_NE(opponent, nullptr);
  EXPECT_EQ(Codes(opponent->Monsters()), (std::vector<std::string>{shown[0], shown[1], shown[3]}));
  EXPECT_EQ(manager->MonsterControllers(game::Team::Red).size(), 3u);
}

// The portal of the minion-summoning skill brings out the minions of the caster's own titan
// kind, from the match's contents, at the spawn point the caster came from.
TEST_F(MatchFromTheMenu, APortalBringsOutTheMinionsOfTheCastersContents) {
  BootToMenu();
  game::UIDiscardMonsters* panel = PlayUntilTheDiscardPanel();
  ASSERT_NE(panel, nullptr) << Errors();
  TapCard(panel, 1);
  TapCard(panel, 2);
  Tap(panel->readyButton.Get());
  game::GameManager* manager = game::GameManager::GetInstance();
  ASSERT_TRUE(Pump([&] { return manager->Playing(); })) << Errors();
  game::MonsterController* controller = manager->LocalPlayerMonsterControllers().front();
  game::SpawnLocator* left =
      manager->Arena()->GetSpawnLocator(game::SpawnLocator::SpawnSide::Left, game::Team::Blue);
  ASSERT_NE(left, nullptr);
  auto& client = game::RelayEngineService::Client();
  controller->Spawn(left, client.AllocateViewId(), 0.0f);
  ASSERT_TRUE(Pump([&] { return controller->CurrentStatus() == Status::Alive; })) << Errors();
  game::BattleUnit* caster = controller->GetMonster();

  engine::GameObject* visual = engine::GameObject::Create("Portal Template");
  engine::GameObject::Create("Rings", visual->transform());
  engine::GameObject::Create("{hit}", visual->transform());
  auto* portal = game::Projectile::Launch<game::PortalProjectile>(visual, caster->gameObject(),
                                                                  caster->transform()->position());
  ASSERT_NE(portal, nullptr);
  ASSERT_TRUE(
      portal->Init(caster, nullptr, game::ProjectileData(true, 0.5f, 2.0f, false, 0, 0, 0, false)));
  const std::vector<int> ids = {client.AllocateViewId(), client.AllocateViewId()};
  portal->Execute(ids);
  Advance(1.2f);
  std::vector<game::Minion*> made;
  for (game::Minion* minion : engine::FindObjectsOfType<game::Minion>())
    if (std::find(ids.begin(), ids.end(), minion->SyncID()) != ids.end()) made.push_back(minion);
  ASSERT_EQ(made.size(), 2u) << Errors();
  for (game::Minion* minion : made) {
    EXPECT_EQ(minion->Team(), game::Team::Blue);
    EXPECT_EQ(minion->GetSpawnLocator(), left);
  }
  EXPECT_TRUE(engine::FindObjectsOfType<game::PortalProjectile>().empty()) << "closed";
}

TEST_F(MatchFromTheMenu, CancelOnTheSearchWindowEndsTheSearch) {
  BootToMenu();
  UseTestMatch();
  game::UISearchGame* search = game::UISearchGame::GetInstance();
  Tap("UI/UI Canvas/Menu/Pages/Sections/Home/PlayButton");
  ASSERT_TRUE(search->window()->IsVisible());
  Tap("UI/UI Canvas/SearchGame/Panel/CancelButton");
  Advance(1.0f);
  EXPECT_FALSE(search->window()->IsVisible());
  EXPECT_FALSE(game::PhotonManager::GetInstance()->IsSearching());
  Advance(12.0f);
  EXPECT_FALSE(game::GameManager::GetInstance()->Playing()) << "a cancelled search plays nothing";
}

// A fresh account's first match is the tutorial's: played by pressing what its overlays point
// at, then by launching monsters until a titan falls to their march; the end panel, Continue,
// and the menu again with nothing of the match left behind.
TEST_F(MatchFromTheMenu, TheFirstTutorialMatchIsPlayedByWhatItsOverlaysShowUntilATitanFalls) {
  PlayTheTutorialToItsSkillCast();
  ASSERT_FALSE(HasFatalFailure());
  game::UIGame* hud = game::UIGame::GetInstance();
  ASSERT_TRUE(LaunchUntilATitanFalls(600.0f)) << "no titan fell";
  game::UIEndGame* end = hud->EndGameScreen();
  ASSERT_TRUE(Pump([&] { return end->gameObject()->activeInHierarchy(); })) << Errors();
  Advance(2.0f);
  EXPECT_EQ(end->Winner(), game::Team::Blue);
  EXPECT_FALSE(end->resultText->text().empty());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  Tap(kGame + "EndGame/Panel/ContinueButton");
  ASSERT_TRUE(Pump([&] { return game::UIMenu::GetInstance()->window()->IsVisible(); }));
  ASSERT_TRUE(Pump([&] { return !manager_->Arena(); })) << "the match unloads";
  Advance(1.0f);

  // Nothing of the match is left: no unit, no bar, no opponent, no slow motion.
  EXPECT_FALSE(hud->window()->IsVisible());
  EXPECT_EQ(hud->Overlay()->BarCount(), 0u);
  EXPECT_TRUE(engine::FindObjectsOfType<game::BattleUnit>().empty());
  EXPECT_EQ(manager_->AI(), nullptr);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  const std::size_t routinesAfter = engine::RoutineScheduler::Current()->runningCount();

  // The menu's egg tutorial follows, its hand bobbing.
  game::TutorialManager* tutorial = game::TutorialManager::GetInstance();
  EXPECT_EQ(tutorial->TutorialStep, game::TutorialSteps::STEP::EGG_CREATION);
  auto* eggTutorial = dynamic_cast<game::UIMenuTutorial*>(tutorial->eggScreen.get());
  ASSERT_NE(eggTutorial, nullptr);
  ASSERT_NE(eggTutorial->hand(), nullptr);
  EXPECT_TRUE(engine::TweenManager::Current()->IsTweening(eggTutorial->hand()->transform()));
  // The tweens alive now are the menu's own, as before the match, the hand's, and the menu
  // window's effects, kept complete after they showed it again.
  const TweenTargets live = LiveTweenTargets();
  // Targets are keyed by their Object address.
  std::vector<const void*> menus = {
      static_cast<const engine::Object*>(eggTutorial->hand()->transform())};
  for (const game::UIWindowEffect* effect : game::UIMenu::GetInstance()->window()->GetEffects())
    if (effect->tween().IsActive()) {
      EXPECT_TRUE(effect->tween().IsComplete());
      menus.push_back(static_cast<const engine::Object*>(effect));
    }
  TweenTargets expected = tweensOnTheMenu_;
  for (const auto& target : live)
    if (std::find(menus.begin(), menus.end(), target.first) != menus.end())
      expected.push_back(target);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(live, expected) << Describe(live);
  // One routine more than before: the hand following its page's button; once it moves on to its
  // next step, the menu runs exactly the routines it ran before the match.
  EXPECT_EQ(routinesAfter, routinesOnTheMenu_ + 1);
  Tap(eggTutorial->hand());
  Advance(0.5f);
  EXPECT_EQ(engine::RoutineScheduler::Current()->runningCount(), routinesOnTheMenu_);
}

}  // namespace
}  // namespace menu_test
