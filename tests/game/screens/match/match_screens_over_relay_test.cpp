// The match window on two devices of one process over the loopback relay, played by touches on
// each device's own screen: the search window while each device looks for the other, the
// banner, a drag launch seen on both devices, the clock and the scores, the result on each side
// and Continue.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/ui/text.h"
#include "game/battle/arena/arena_logic.h"
#include "game/battle/units/monster_controller.h"
#include "game/battle/units/titan.h"
#include "game/screens/match/ui_end_game.h"
#include "game/screens/match/ui_game_overlay.h"
#include "game/screens/match/ui_pre_game.h"
#include "game/screens/match/ui_search_game.h"
#include "game/services/platform_services.h"
#include "tests/game/screens/match/match_screens_fixture.h"

namespace match_screens_test {
namespace {

using game::Team;
using Status = game::MonsterController::Status;
using Side = game::SpawnLocator::SpawnSide;

class MatchScreensOverRelay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world_.AddPair());
    for (int i = 0; i < 2; ++i) {
      match_harness::Device& d = world_.device(i);
      auto params = match_harness::TestBattleParams();
      params.GetReadyTime = 5.0f;
      params.GameTime = 12;
      d.manager->SetBattleParams(params);
      d.services->titanHitPoints = 300;
      screens_.push_back(std::make_unique<DeviceScreens>(world_, d));
      ASSERT_NO_FATAL_FAILURE(screens_.back()->Build());
    }
    // The winner is offered no advert, so that Continue leaves the panel at once on both.
    Alice().Use();
    game::PlatformServices::Current().Ads().SetDef({1.0f, false, false});
    world_.Run(2 * DeviceScreens::kFrame);
  }

  match_harness::Device& Alice() { return world_.device(0); }
  match_harness::Device& Bob() { return world_.device(1); }
  DeviceScreens& On(match_harness::Device& d) { return *screens_[&d == &Alice() ? 0 : 1]; }
  game::UIGame* Hud(match_harness::Device& d) { return On(d).Game(); }
  template <class Pred>
  bool RunUntil(Pred done, double seconds = 10.0) {
    return world_.RunUntil(done, seconds);
  }

  match_harness::MatchWorld world_;
  std::vector<std::unique_ptr<DeviceScreens>> screens_;
};

TEST_F(MatchScreensOverRelay, TwoDevicesPlayAMatchThroughTheirMatchWindows) {
  match_harness::Device* devices[] = {&Alice(), &Bob()};
  for (match_harness::Device* d : devices) {
    d->Use();
    d->manager->Load();
  }

  // The banner on each device: "Ready ?", then "GO !" and the match plays on both.
  game::UIPreGame* banners[] = {Hud(Alice())->PreGame(), Hud(Bob())->PreGame()};
  ASSERT_NE(banners[0], nullptr);
  ASSERT_NE(banners[1], nullptr);
  ASSERT_TRUE(RunUntil(
      [&] { return banners[0]->window()->IsVisible() && banners[1]->window()->IsVisible(); },
      20.0));
  EXPECT_EQ(banners[0]->label->text(), "Ready ?");
  EXPECT_EQ(banners[1]->label->text(), "Ready ?");
  ASSERT_TRUE(RunUntil(
      [&] { return banners[0]->label->text() == "GO !" && banners[1]->label->text() == "GO !"; },
      5.0));
  ASSERT_TRUE(RunUntil([&] { return Alice().manager->Playing() && Bob().manager->Playing(); }));
  world_.Run(1.0);
  for (match_harness::Device* d : devices) {
    EXPECT_TRUE(Hud(*d)->window()->IsVisible());
    EXPECT_FALSE(On(*d).Game()->PreGame()->window()->IsVisible());
  }

  // Alice drags her first monster onto her left lane: it walks out on both devices.
  Alice().Use();
  game::MonsterController* launched = Alice().manager->LocalPlayerMonsterControllers().front();
  game::SpawnLocator* left = Alice().Arena()->GetSpawnLocator(Side::Left, Team::Blue);
  ASSERT_EQ(launched->CurrentStatus(), Status::Ready);
  On(Alice()).Drag(On(Alice()).CentreOf("MonsterMenu/MonsterButton0"),
                   On(Alice()).ScreenOf(left->Position()));
  ASSERT_TRUE(RunUntil([&] { return launched->CurrentStatus() == Status::Alive; }, 3.0));
  EXPECT_EQ(launched->GetMonster()->GetSpawnLocator(), left);
  const int id = launched->GetMonster()->SyncID();
  game::MonsterController* seen = Bob().manager->MonsterControllers(Team::Red).front();
  ASSERT_TRUE(RunUntil([&] { return seen->CurrentStatus() == Status::Alive; }, 3.0));
  EXPECT_EQ(seen->GetMonster()->SyncID(), id);
  EXPECT_EQ(seen->GetMonster()->Team(), Team::Red) << "the opponent's monster on Bob's side";
  for (match_harness::Device* d : {&Alice(), &Bob()})
    EXPECT_EQ(d->manager->MonsterControllers(Team::Blue).size(), 2u);
  EXPECT_EQ(Bob().manager->MonsterControllers(Team::Blue).front()->CurrentStatus(), Status::Ready)
      << "Bob launched nothing";

  // Half of Bob's titan is taken: one point to Alice on both windows; the clocks agree.
  Alice().Use();
  Alice().manager->GetTitan(Team::Red)->ReceiveDamage(nullptr, 150.0f, false);
  ASSERT_TRUE(RunUntil(
      [&] {
        return TextAt(Hud(Alice()), "Score/Blue") == "1" && TextAt(Hud(Bob()), "Score/Red") == "1";
      },
      3.0));
  EXPECT_EQ(TextAt(Hud(Alice()), "Score/Red"), "0");
  EXPECT_EQ(TextAt(Hud(Bob()), "Score/Blue"), "0");
  world_.Run(0.5);
  EXPECT_NEAR(Alice().manager->TimeLeft(), Bob().manager->TimeLeft(), 0.25f);
  for (match_harness::Device* d : devices)
    EXPECT_EQ(TextAt(Hud(*d), "TimeBox/Time"), game::UIGame::ClockText(d->manager->TimeLeft()));

  // The clock runs out: Alice's panel shows her victory, Bob's his defeat.
  game::UIEndGame* ends[] = {Hud(Alice())->EndGameScreen(), Hud(Bob())->EndGameScreen()};
  ASSERT_TRUE(RunUntil(
      [&] {
        return ends[0]->gameObject()->activeInHierarchy() &&
               ends[1]->gameObject()->activeInHierarchy();
      },
      15.0));
  world_.Run(2.0);
  EXPECT_EQ(ends[0]->Winner(), Team::Blue);
  EXPECT_EQ(ends[1]->Winner(), Team::Red);
  EXPECT_EQ(ends[0]->p1ScoreText->text(), "1");
  EXPECT_EQ(ends[0]->p2ScoreText->text(), "0");
  EXPECT_EQ(ends[1]->p1ScoreText->text(), "0");
  EXPECT_EQ(ends[1]->p2ScoreText->text(), "1");

  // Continue on each device hides its match window and takes every bar back.
  for (match_harness::Device* d : devices) {
    On(*d).Tap("EndGame/Panel/ContinueButton");
    world_.Run(1.0);
    EXPECT_FALSE(Hud(*d)->window()->IsVisible());
    EXPECT_EQ(Hud(*d)->Overlay()->BarCount(), 0u);
  }
}

// Two devices that find each other through their match-making managers: each search window
// shows while its own device searches, Cancel ends that search, and both hide once the devices
// are matched and the match loads. (The search starts as the home page's Play button starts
// it; the menu is not part of these screens.)
TEST(MatchSearchOverRelay, EachSearchWindowFollowsItsOwnDeviceUntilTheMatchLoads) {
  match_harness::MatchWorld world;
  match_harness::Device* devices[] = {&world.AddUnconnected("alice"), &world.AddUnconnected("bob")};
  std::vector<std::unique_ptr<DeviceScreens>> screens;
  game::UISearchGame* search[2] = {nullptr, nullptr};
  game::PhotonManager* photon[2] = {nullptr, nullptr};
  for (std::size_t i = 0; i < 2; ++i) {
    screens.push_back(std::make_unique<DeviceScreens>(world, *devices[i]));
    ASSERT_NO_FATAL_FAILURE(screens[i]->Build());
    search[i] = screens[i]->BuildSearchWindow();
    ASSERT_NE(search[i], nullptr);
    photon[i] = screens[i]->AddMatchMaking(i == 0 ? "alice" : "bob");
  }
  ASSERT_TRUE(world.RunUntil([&] { return photon[0]->IsLoaded() && photon[1]->IsLoaded(); }));
  auto shown = [&](std::size_t i) { return search[i]->window()->IsVisible(); };
  EXPECT_FALSE(shown(0));
  EXPECT_FALSE(shown(1));

  // Alice searches alone, then cancels on her window.
  devices[0]->Use();
  photon[0]->SearchGame();
  world.Run(0.2);
  EXPECT_TRUE(shown(0));
  EXPECT_FALSE(shown(1)) << "Bob is not searching";
  engine::Transform* cancel = search[0]->transform()->Find("Panel/CancelButton");
  ASSERT_NE(cancel, nullptr);
  screens[0]->Tap(DeviceScreens::CentreOf(cancel->gameObject()));
  ASSERT_TRUE(world.RunUntil([&] { return !shown(0); }, 2.0));
  EXPECT_FALSE(photon[0]->IsSearching());

  // Both search: Alice waits in her room, Bob joins it, and both matches load and play.
  devices[0]->Use();
  photon[0]->SearchGame();
  ASSERT_TRUE(world.RunUntil([&] { return photon[0]->IsWaitingForOpponent(); }));
  devices[1]->Use();
  photon[1]->SearchGame();
  world.Frame();
  EXPECT_TRUE(shown(0));
  EXPECT_TRUE(shown(1));
  ASSERT_TRUE(world.RunUntil(
      [&] { return devices[0]->manager->Playing() && devices[1]->manager->Playing(); }, 20.0));
  EXPECT_FALSE(shown(0));
  EXPECT_FALSE(shown(1));
  EXPECT_FALSE(photon[0]->isBot) << "matched with each other, not with the computer";
  EXPECT_FALSE(photon[1]->isBot);
}

}  // namespace
}  // namespace match_screens_test
