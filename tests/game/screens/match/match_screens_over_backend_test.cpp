// The match screens of two devices over the loopback relay with one embedded backend behind
// them, by touches on each device's screen: the discard panel of each device, its choice at the
// time-out, what the backend keeps of it (and what it refuses), and the advert that doubles a
// winner's gold as the backend pays it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/battle/match/game_match_services.h"
#include "game/battle/units/titan.h"
#include "game/screens/match/ui_discard_monsters.h"
#include "game/screens/match/ui_end_game.h"
#include "game/screens/menu/ui_monster_item.h"
#include "game/services/platform_services.h"
#include "tests/common/match_backend.h"
#include "tests/game/screens/match/match_screens_fixture.h"

namespace match_screens_test {
namespace {

using game::Team;

// The match's assets as the game gets them: the backend's assets, the discard panel and the
// final choice sent back (the game's own services do it), then the final assets as the backend
// answers them (kept for the test). The rest is the harness's match.
class DiscardingServices : public match_backend::ReportingServices {
 public:
  using ReportingServices::ReportingServices;

  void PrepareAssets(const std::vector<std::string>& playerIds, Done done) override {
    game_->PrepareAssets(playerIds, std::move(done));
  }
  void FinishAssets(const std::vector<std::string>& playerIds, Done done) override {
    game::GetFinalGameAssetsQuery query;
    query.players = playerIds;
    match_backend::Call(
        session(), std::move(query), [this, done](const game::GetfinalGameAssetsResult& answer) {
          finalAssets = answer;
          done(answer.HasValidResponse() ? "" : "GetFinalGameAssets: " + answer.Error());
        });
  }

  game::GetfinalGameAssetsResult finalAssets;

 private:
  std::unique_ptr<game::MatchServices> game_ = game::MakeGameMatchServices();
};

class MatchScreensOverBackend : public ::testing::Test {
 protected:
  void SetUp() override {
    ids_ = {world_.NewPlayer("alice-device"), world_.NewPlayer("bob-device")};
    ASSERT_FALSE(ids_[0].empty());
    ASSERT_FALSE(ids_[1].empty());
    ASSERT_TRUE(world_.Pair(ids_[0], ids_[1]));
    for (std::size_t i = 0; i < 2; ++i) {
      ASSERT_TRUE(world_.ConnectGame(i));
      services_[i] = &world_.Report<DiscardingServices>(i);
      services_[i]->titanHitPoints = 300;
      match_harness::Device& d = world_.device(i);
      auto params = match_harness::TestBattleParams();
      params.GetReadyTime = 3.0f;
      params.GameTime = 8;
      d.manager->SetBattleParams(params);
      screens_.push_back(std::make_unique<DeviceScreens>(world_, d));
      ASSERT_NO_FATAL_FAILURE(screens_.back()->Build());
    }
    world_.Run(2 * DeviceScreens::kFrame);
  }

  void Load() {
    for (std::size_t i = 0; i < 2; ++i) {
      world_.device(i).Use();
      world_.device(i).manager->Load();
    }
  }
  // The discard panel open on a device, if any.
  game::UIDiscardMonsters* Panel(std::size_t i) {
    world_.device(i).Use();
    auto panels = engine::FindObjectsOfType<game::UIDiscardMonsters>();
    return panels.empty() ? nullptr : panels.front();
  }
  void TapCard(std::size_t i, int slot) {
    game::UIDiscardMonsters* panel = Panel(i);
    ASSERT_NE(panel, nullptr);
    On(i).Tap(DeviceScreens::CentreOf(
        panel->monsters[static_cast<std::size_t>(slot)]->picture->gameObject()));
  }
  static bool Greyed(game::UIDiscardMonsters* panel, int slot) {
    return panel->monsters[static_cast<std::size_t>(slot)]->picture->material ==
           panel->greyScaleMat;
  }
  static int Greyed(game::UIDiscardMonsters* panel) {
    int n = 0;
    for (int slot = 0; slot < 5; ++slot) n += Greyed(panel, slot);
    return n;
  }
  DeviceScreens& On(std::size_t i) { return *screens_[i]; }
  bool BothPlaying() {
    return world_.device(0).manager->Playing() && world_.device(1).manager->Playing();
  }

  match_backend::BackendWorld world_{"match_screens_backend"};
  std::vector<std::string> ids_;
  DiscardingServices* services_[2] = {nullptr, nullptr};
  std::vector<std::unique_ptr<DeviceScreens>> screens_;
};

TEST_F(MatchScreensOverBackend, TheDiscardTimeOutGreysTwoNonLeadersAndTheBackendKeepsTheRest) {
  Load();
  ASSERT_TRUE(world_.RunUntil([&] { return Panel(0) && Panel(1); }, 5.0));
  game::UIDiscardMonsters* alice = Panel(0);
  std::vector<std::string> bobsArmy, alicesArmy;
  for (const auto& card : alice->monsters) bobsArmy.push_back(card->State().Code);
  for (const auto& card : Panel(1)->monsters) alicesArmy.push_back(card->State().Code);
  ASSERT_EQ(bobsArmy.size(), 5u);
  ASSERT_EQ(alicesArmy.size(), 5u);

  // Lists the discard rule does not allow are refused, whatever the panel does.
  struct Case {
    const char* what;
    std::vector<std::string> kept;
  };
  const std::vector<Case> refused = {
      {"the leader discarded", {bobsArmy[1], bobsArmy[2], bobsArmy[3]}},
      {"nothing discarded", bobsArmy},
      {"a monster Bob has not", {bobsArmy[0], bobsArmy[1], "99-999"}},
      {"one monster twice", {bobsArmy[0], bobsArmy[1], bobsArmy[1]}},
  };
  for (const Case& c : refused) {
    game::SetFinalOpponentMonstersQuery query;
    query.monsters = c.kept;
    bool answered = false, valid = true;
    match_backend::Call(world_.session(0), std::move(query), [&](const game::CloudScriptResult& r) {
      answered = true;
      valid = r.HasValidResponse();
    });
    ASSERT_TRUE(world_.RunUntil([&] { return answered; }, 1.0)) << c.what;
    EXPECT_FALSE(valid) << c.what;
  }

  // Bob chooses by taps; Alice lets the time run out.
  TapCard(1, 3);
  TapCard(1, 4);
  world_.device(1).Use();
  On(1).Tap(DeviceScreens::CentreOf(Panel(1)->readyButton->gameObject()));
  ASSERT_TRUE(world_.RunUntil([&] { return Panel(0) && !Panel(1); }, 1.0));
  ASSERT_TRUE(world_.RunUntil([&] { return alice->timeText->text() == "1"; }, 20.0));
  EXPECT_EQ(Greyed(alice), 0);
  ASSERT_TRUE(world_.RunUntil([&] { return Greyed(alice) == 2; }, 1.5));
  world_.Run(0.5);
  ASSERT_EQ(Panel(0), alice) << "the automatic choice stays a second";
  std::vector<std::string> kept;
  for (int slot = 0; slot < 5; ++slot)
    if (!Greyed(alice, slot)) kept.push_back(bobsArmy[static_cast<std::size_t>(slot)]);
  EXPECT_FALSE(Greyed(alice, 0)) << "never the leader";
  ASSERT_TRUE(world_.RunUntil([&] { return !Panel(0); }, 1.0));

  // Both play; on each device the final assets hold each player's choice, its own first.
  ASSERT_TRUE(world_.RunUntil([&] { return BothPlaying(); }, 10.0));
  const std::vector<std::string> bobsChoice(alicesArmy.begin(), alicesArmy.begin() + 3);
  using Choices = std::vector<std::vector<std::string>>;
  auto choices = [&](std::size_t i) {
    Choices out;
    for (const auto& entry : services_[i]->finalAssets.Assets) out.push_back(entry.Monsters);
    return out;
  };
  EXPECT_EQ(choices(0), (Choices{kept, bobsChoice}));
  EXPECT_EQ(choices(1), (Choices{bobsChoice, kept}));
}

TEST_F(MatchScreensOverBackend, AWatchedAdvertDoublesTheGoldTheBackendPaid) {
  Load();
  ASSERT_TRUE(world_.RunUntil([&] { return Panel(0) && Panel(1); }, 5.0));
  for (std::size_t i = 0; i < 2; ++i) {
    TapCard(i, 1);
    TapCard(i, 2);
    world_.device(i).Use();
    On(i).Tap(DeviceScreens::CentreOf(Panel(i)->readyButton->gameObject()));
  }
  ASSERT_TRUE(world_.RunUntil([&] { return BothPlaying(); }, 10.0));

  // Alice takes Bob's titan; her panel offers the advert, Bob's does not.
  match_harness::Device& alice = world_.device(0);
  alice.Use();
  game::PlatformServices::Current().Ads().SetDef({1.0f, false, true});
  alice.manager->GetTitan(Team::Red)->ReceiveDamage(nullptr, 300.0f, false);
  game::UIEndGame* end = On(0).Game()->EndGameScreen();
  ASSERT_TRUE(world_.RunUntil([&] { return end->gameObject()->activeInHierarchy(); }, 10.0));
  world_.Run(2.0);
  ASSERT_EQ(end->Winner(), Team::Blue);
  const int paid = std::stoi(end->goldText->text());
  ASSERT_GT(paid, 0);
  const int goldBefore = world_.Gold(ids_[0]);
  On(0).Tap("EndGame/Panel/ContinueButton");
  alice.Use();
  engine::GameObject* offer = engine::GameObject::Find("WatchVideoAdScreen(Clone)");
  ASSERT_NE(offer, nullptr);
  On(0).Tap(DeviceScreens::CentreOf(offer->transform()->Find("Panel/WatchButton")->gameObject()));

  // The advert finishes; the backend pays the match's gold again and the panel counts to it.
  const std::string doubled = "+" + std::to_string(2 * paid);
  ASSERT_TRUE(world_.RunUntil([&] { return end->goldText->text() == doubled; }, 6.0))
      << end->goldText->text();
  EXPECT_EQ(world_.Gold(ids_[0]), goldBefore + paid);
  ASSERT_TRUE(world_.RunUntil([&] { return !On(0).Game()->window()->IsVisible(); }, 3.0))
      << "then the panel continues";
}

}  // namespace
}  // namespace match_screens_test
