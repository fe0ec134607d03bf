#pragma once
// Matches of the harness reported into one embedded backend: the devices of a relay world are
// backend players, their match's asset request, result report and rewards go to the backend as
// the game sends them, and a device can also be given the game's own backend connection (its
// engine's session logged in as its player, and a `PlayFabManager`), so that what the match
// screens ask of the backend reaches it too.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/game_object.h"
#include "game/services/backend_session.h"
#include "game/services/playfab_manager.h"
#include "platform/backend/backend_client.h"
#include "platform/backend/embedded_backend.h"
#include "server/backend/sqlite_storage.h"
#include "tests/common/match_harness.h"
#include "tests/common/test_dir.h"

namespace match_backend {

// Runs a cloud function in a player's session; the answer (or the error) as the game reads it.
template <class Query>
void Call(backend::BackendClient& session, Query query,
          std::function<void(const typename Query::Result&)> done) {
  auto shared = std::make_shared<Query>(std::move(query));
  session.ExecuteCloudFunction(
      shared->ToRequest(),
      [shared, done](const backend::protocol::CloudFunctionResult& result) {
        if (result.hasError) return done(shared->BuildError(result.error.error));
        const game::Json answer = game::Json::parse(result.functionResult.dump());
        done(shared->BuildResponse(&answer));
      },
      [shared, done](const backend::protocol::BackendError& error) {
        done(shared->BuildError(error.message));
      },
      session.NewRequestId());
}

// The harness's match, whose asset request, result report and rewards go to the backend as
// the game sends them, in the device's own player session.
class ReportingServices : public match_harness::TestServices {
 public:
  ReportingServices(relay::RelayClient& relay, backend::BackendClient& session)
      : TestServices(relay), session_(session) {}

  void PrepareAssets(const std::vector<std::string>& playerIds, Done done) override {
    game::GetGameAssetsQuery query;
    query.players = playerIds;
    Call<game::GetGameAssetsQuery>(
        session_, std::move(query), [done](const game::GetGameAssetsResult& answer) {
          done(answer.HasValidResponse() ? "" : "GetGameAssets: " + answer.Error());
        });
  }
  void SetGameResult(const game::SetGameResultQuery& query,
                     std::function<void(const game::CloudScriptResult&)> done) override {
    resultQueries.push_back(query);
    Call(session_, game::SetGameResultQuery(query), std::move(done));
  }
  void CalculateRewards(std::function<void(const game::CalculateRewardResult&)> done) override {
    ++rewardQueries;
    Call(session_, game::CalculateRewardsQuery(), std::move(done));
  }

  backend::BackendClient& session() { return session_; }

 private:
  backend::BackendClient& session_;
};

// The relay world with the backend beside it: the backend's clock follows the relay's, and
// every frame waits for the backend calls it sent, so each answer arrives in the frame after
// its request, as on a quick connection.
class BackendWorld : public match_harness::MatchWorld {
 public:
  explicit BackendWorld(const std::string& name = "match_backend")
      : dir_(testing_support::TestDir() / name) {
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
    connected_.clear();
    backend_.reset();
  }

  // A new player's session, logged in; its player id, empty when the login failed.
  std::string NewPlayer(const std::string& device) {
    sessions_.push_back(std::make_unique<backend::BackendClient>(backend_->transport()));
    devices_.push_back(device);
    std::string id;
    Login(*sessions_.back(), device, id);
    Settle();
    return id;
  }
  backend::BackendClient& session(std::size_t i) { return *sessions_[i]; }
  // Two devices in one room, the first with the first session, the second with the second.
  bool Pair(const std::string& a, const std::string& b) {
    paired_ = AddPair(a, b);
    return paired_;
  }
  // The device's match reports through its player's session (S: ReportingServices or one
  // derived from it).
  template <class S = ReportingServices>
  S& Report(std::size_t i) {
    match_harness::Device& d = device(i);
    d.Use();
    auto owned = std::make_unique<S>(*d.client, session(i));
    S& services = *owned;
    d.services = owned.get();
    d.manager->SetServices(std::move(owned));
    return services;
  }
  // The device gets the game's own backend connection as its player (call after Pair): its
  // engine's session, logged in with the player's device id, and a `PlayFabManager`.
  bool ConnectGame(std::size_t i) {
    match_harness::Device& d = device(i);
    d.Use();
    game::BackendSession& session = game::BackendSession::Current();
    session.StartWith(backend_->transport());
    std::string id;
    Login(session.Client(), devices_[i], id);
    for (int n = 0; n < 2000 && id.empty(); ++n) {
      session.Client().Poll();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (id.empty()) return false;
    engine::GameObject::Create("PlayFabManager")->AddComponent<game::PlayFabManager>();
    connected_.push_back(i);
    return true;
  }

  // The player's gold ("MR") as the backend holds it.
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
  static void Login(backend::BackendClient& session, const std::string& device, std::string& id) {
    backend::protocol::LoginRequest login;
    login.deviceId = device;
    session.LoginWithDeviceId(
        login, [&id](const backend::protocol::LoginResult& r) { id = r.playerId; },
        [](const backend::protocol::BackendError&) {});
  }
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
      for (std::size_t i : connected_) {
        device(i).Use();
        game::BackendSession::Current().Client().Poll();
        pending += game::BackendSession::Current().Client().pendingCalls();
      }
      if (pending == 0 || std::chrono::steady_clock::now() > deadline) return;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }

  std::filesystem::path dir_;
  std::unique_ptr<backend::EmbeddedBackend> backend_;
  std::vector<std::unique_ptr<backend::BackendClient>> sessions_;
  std::vector<std::string> devices_;
  std::vector<std::size_t> connected_;
  bool paired_ = false;
};

}  // namespace match_backend
