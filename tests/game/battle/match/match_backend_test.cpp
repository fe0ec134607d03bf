// Two devices play a match over the loopback relay and report it into one embedded backend:
// the backend opens the match for both from their asset requests, pairs the two reports and
// pays each player once, and each device's end of match carries its own paid rewards.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "game/battle/match/game_manager.h"
#include "game/battle/units/titan.h"
#include "platform/backend/backend_client.h"
#include "platform/backend/embedded_backend.h"
#include "server/backend/sqlite_storage.h"
#include "tests/common/match_harness.h"
#include "tests/common/test_dir.h"

namespace {

using game::Team;
using match_harness::Device;
using match_harness::MatchWorld;

// The harness's match, whose asset request, result report and rewards go to the backend as
// the game sends them, in the device's own player session.
class ReportingServices : public match_harness::TestServices {
 public:
  ReportingServices(relay::RelayClient& relay, backend::BackendClient& session)
      : TestServices(relay), session_(session) {}

  void PrepareAssets(const std::vector<std::string>& playerIds, Done done) override {
    game::GetGameAssetsQuery query;
    query.players = playerIds;
    Call(std::move(query), [done](const game::GetGameAssetsResult& answer) {
      done(answer.HasValidResponse() ? "" : "GetGameAssets: " + answer.Error());
    });
  }
  void SetGameResult(const game::SetGameResultQuery& query,
                     std::function<void(const game::CloudScriptResult&)> done) override {
    resultQueries.push_back(query);
    Call(game::SetGameResultQuery(query), std::move(done));
  }
  void CalculateRewards(std::function<void(const game::CalculateRewardResult&)> done) override {
    ++rewardQueries;
    Call(game::CalculateRewardsQuery(), std::move(done));
  }

 private:
  template <class Query>
  void Call(Query query, std::function<void(const typename Query::Result&)> done) {
    auto shared = std::make_shared<Query>(std::move(query));
    session_.ExecuteCloudFunction(
        shared->ToRequest(),
        [shared, done](const backend::protocol::CloudFunctionResult& result) {
          if (result.hasError) return done(shared->BuildError(result.error.error));
          const game::Json answer = game::Json::parse(result.functionResult.dump());
          done(shared->BuildResponse(&answer));
        },
        [shared, done](const backend::protocol::BackendError& error) {
          done(shared->BuildError(error.message));
        },
        session_.NewRequestId());
  }

  backend::BackendClient& session_;
};

// The relay world with the backend beside it: the backend's clock follows the relay's, and
// every frame waits for the backend calls it sent, so each answer arrives in the frame after
// its request, as on a quick connection.
class BackendWorld : public MatchWorld {
 public:
  BackendWorld() : dir_(testing_support::TestDir() / "match_backend") {
    std::filesystem::create_directories(dir_);
    backend::EmbeddedBackendDef def;
    def.dataDir = dir_;
    def.contentDir = content_bundles::ContentDir();
    def.serveHttp = false;
    const double base =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    def.clock = [this, base] { return base + relay.clock.seconds; };
    backend_ = std::make_unique<backend::EmbeddedBackend>(def);
  }
  ~BackendWorld() override {
    sessions_.clear();
    backend_.reset();
  }

  // A new player's session, logged in; its player id, empty when the login failed.
  std::string NewPlayer(const std::string& device) {
    sessions_.push_back(std::make_unique<backend::BackendClient>(backend_->transport()));
    backend::BackendClient& session = *sessions_.back();
    backend::protocol::LoginRequest login;
    login.deviceId = device;
    std::string id;
    session.LoginWithDeviceId(
        login, [&id](const backend::protocol::LoginResult& r) { id = r.playerId; },
        [](const backend::protocol::BackendError&) {});
    Settle();
    return id;
  }
  backend::BackendClient& session(std::size_t i) { return *sessions_[i]; }
  // Two devices in one room, the first with the first session, the second with the second.
  bool Pair(const std::string& a, const std::string& b) {
    paired_ = AddPair(a, b);
    return paired_;
  }

  int Gold(const std::string& playerId) {
    backend::server::SqliteStorageDef def = backend::server::DefaultSqliteStorageDef();
    def.path = (dir_ / "backend.sqlite").string();
    backend::server::SqliteStorage storage(def);
    return storage.Begin(false)->GetBalances(playerId)["MR"];
  }

 protected:
  void StepDevices(float dt) override {
    MatchWorld::StepDevices(dt);
    Settle();
  }

 private:
  void Settle() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      std::size_t pending = 0;
      for (std::size_t i = 0; i < sessions_.size(); ++i) {
        // Answers reach their device with its engine current, as in its own frame.
        if (paired_) device(i).Use();
        sessions_[i]->Poll();
        pending += sessions_[i]->pendingCalls();
      }
      if (pending == 0 || std::chrono::steady_clock::now() > deadline) return;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }

  std::filesystem::path dir_;
  std::unique_ptr<backend::EmbeddedBackend> backend_;
  std::vector<std::unique_ptr<backend::BackendClient>> sessions_;
  bool paired_ = false;
};

TEST(MatchBackend, TwoDevicesReportAMatchThatTheBackendPairsAndPaysOnce) {
  BackendWorld world;
  const std::string alice = world.NewPlayer("alice-device");
  const std::string bob = world.NewPlayer("bob-device");
  ASSERT_FALSE(alice.empty());
  ASSERT_FALSE(bob.empty());
  ASSERT_TRUE(world.Pair(alice, bob));
  std::vector<std::vector<game::EndGameInfo>> ends(2);
  std::vector<ReportingServices*> services;
  for (std::size_t i = 0; i < 2; ++i) {
    Device& d = world.device(i);
    d.Use();
    auto owned = std::make_unique<ReportingServices>(*d.client, world.session(i));
    owned->titanHitPoints = 300;
    auto params = match_harness::TestBattleParams();
    params.GameTime = 4;
    d.manager->SetBattleParams(params);
    services.push_back(owned.get());
    d.services = owned.get();
    d.manager->SetServices(std::move(owned));
    d.manager->OnGameResult.Add(
        [&ends, i](game::GameManager*, const game::EndGameInfo& info) { ends[i].push_back(info); });
  }
  const int aliceGold = world.Gold(alice);
  const int bobGold = world.Gold(bob);
  ASSERT_TRUE(world.LoadAndPlay());

  // Alice defeats Bob's titan.
  Device& a = world.device(0);
  a.Use();
  a.manager->GetTitan(Team::Red)->ReceiveDamage(nullptr, 300.0f, false);
  ASSERT_TRUE(world.RunUntil([&] { return !ends[0].empty() && !ends[1].empty(); }, 15.0));

  ASSERT_EQ(services[0]->resultQueries.size(), 1u);
  ASSERT_EQ(services[1]->resultQueries.size(), 1u);
  EXPECT_EQ(services[0]->resultQueries[0].result, "Blue");
  EXPECT_EQ(services[0]->resultQueries[0].scoreDifference, 3);
  EXPECT_EQ(services[1]->resultQueries[0].result, "Red");
  EXPECT_EQ(services[1]->resultQueries[0].scoreDifference, -3);
  const game::CalculateRewardResult& won = ends[0][0].rewardsResult;
  const game::CalculateRewardResult& lost = ends[1][0].rewardsResult;
  ASSERT_TRUE(won.HasValidResponse()) << won.Error();
  ASSERT_TRUE(lost.HasValidResponse()) << lost.Error();
  EXPECT_EQ(ends[0][0].winner, Team::Blue);
  EXPECT_EQ(ends[1][0].winner, Team::Red);
  EXPECT_GT(won.Gold, lost.Gold);
  EXPECT_GT(won.LeaguePoints, lost.LeaguePoints);
  // Each was paid what its device shows, once: asking again pays nothing more.
  EXPECT_EQ(world.Gold(alice), aliceGold + won.Gold);
  EXPECT_EQ(world.Gold(bob), bobGold + lost.Gold);
  bool answered = false;
  a.Use();
  services[0]->CalculateRewards([&](const game::CalculateRewardResult&) { answered = true; });
  ASSERT_TRUE(world.RunUntil([&] { return answered; }, 1.0));
  EXPECT_EQ(world.Gold(alice), aliceGold + won.Gold);
}

}  // namespace
