/*
 * Wires complete match-making devices and steps them with the relay, so a test can drive real
 * managers and read the outcome from plain counters and fields. A device is built in a fixed
 * order: preferences, client, manager on an inactive object, fake services, transport factory,
 * event handlers, then activation and load. The manager's events are static and so shared by the
 * devices in the process, which is why a handler filters by sender. Tests steer a device through
 * its fake services or its link, and frames reach it through the world's step callback.
 */
#pragma once
// Match-making devices for tests: each is an engine of its own with a match-making manager,
// whose services are recorded fakes, connected to one in-process relay over the loopback
// network. Every device and the relay share one manual clock that advances with the frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/runtime/engine.h"
#include "game/battle/match/match_making_services.h"
#include "game/battle/match/photon_manager.h"
#include "game/battle/match/relay_engine_service.h"
#include "platform/relay/lossy_transport.h"
#include "tests/common/loopback_frames.h"
#include "tests/common/test_dir.h"
#include "tests/platform/relay/relay_test_support.h"

namespace match_testing {

// The manager owns this object once Build hands it over, while the device keeps a raw pointer.
// Tests may change the fields after construction, and the next call from the manager sees the new
// values.
struct FakeServices : game::MatchMakingServices {
  std::string playerId;
  bool offline = false;
  std::string tutorialStep;
  bool playing = false;
  std::string tokenError;  // non-empty: the backend refuses the token
  std::string tokenUser;   // whom the token names (default: the player id)
  std::string tokenKey = relay::testing::kTestKey;
  std::int64_t tokenExpires = relay::testing::kUnixNow + 3600;
  int aiGames = 0;
  int windowsHidden = 0;
  // Not owned. Build points it at the device's client, and it must be set before LoadRegularAIGame
  // runs, which dereferences it.
  relay::RelayClient* client = nullptr;

  bool IsBackendOffline() override { return offline; }
  std::string PlayerID() override { return playerId; }
  // Set: token answers wait in `pendingTokens` until the test delivers them.
  bool deferTokens = false;
  std::vector<TokenHandler> pendingTokens;

  void RequestRelayToken(const std::string&, TokenHandler onToken, ErrorHandler onError) override {
    // Deferral is decided first, so a deferred request ignores tokenError and its error handler is
    // dropped.
    if (deferTokens) return pendingTokens.push_back(std::move(onToken));
    if (!tokenError.empty()) return onError(tokenError);
    // The answer arrives inside the call, so a load that needs a token can finish before Load
    // returns. With playerId "carol" and tokenUser "dave" the token names dave.
    onToken(relay::protocol::SignToken(tokenUser.empty() ? playerId : tokenUser, tokenExpires,
                                       tokenKey));
  }
  std::string TutorialStep() override { return tutorialStep; }
  bool IsPlaying() override { return playing; }
  void LoadRegularAIGame() override {
    ++aiGames;
    // Offline mode goes on before the room is created, so that the room is made by the offline
    // client and not on the relay.
    client->SetOfflineMode(true);
    client->CreateRoom("", relay::RoomOptions{});
  }
  void HideSearchWindow() override { ++windowsHidden; }
  // Reports a subscription without keeping the manager, so tests call GameFinished themselves.
  bool SubscribeGameFinished(game::PhotonManager&) override { return true; }
};

// What the class-wide events reported for one manager.
struct EventCounts {
  // Counters rather than flags, so a test can tell one report from a repeated one.
  int started = 0, cancelled = 0, completed = 0, readyToLoad = 0, disconnected = 0;
};

// A data folder per process and device: ctest runs test processes side by side.
inline engine::EngineDef DeviceEngineDef(const std::string& name) {
  engine::EngineDef def;
  def.persistentDataPath = testing_support::TestDir("match_" + name).string();
  def.assetsPath = testing_support::TestDir("match_" + name + "_assets").string();
  return def;
}

// Designated initializers must follow the declaration order, so moving a field can break callers
// such as {.offline = true, .storedToken = "stored"}.
struct DeviceOptions {
  bool offline = false;
  std::string tutorialStep;
  double delayMs = 0;  // both ways, on this device's link
  std::string tokenError;
  std::string tokenUser;
  std::string storedToken;  // the preference "photonToken" before the device loads
  bool logEvents = false;
};

// Lives on the heap at a fixed address, because the event handlers and the transport factory built
// for it capture `this`.
class MakingDevice {
 public:
  template <class Manager = game::PhotonManager>
  static std::unique_ptr<MakingDevice> Make(relay::testing::LoopbackRelay& relay,
                                            const std::string& user, DeviceOptions options = {}) {
    // The constructor is private, out of reach of make_unique. Building is a separate step because
    // a constructor call cannot name its template argument, here the manager type.
    auto d = std::unique_ptr<MakingDevice>(new MakingDevice(relay, user));
    d->Build<Manager>(options);
    return d;
  }

  // The static events outlive the device and their handlers hold `this`, so they must be removed
  // before the members go.
  ~MakingDevice() { Unsubscribe(); }

  void Step(float dt) { engine.Step(dt); }

  // A reference, so the relay must outlive the device.
  relay::testing::LoopbackRelay& relay;
  engine::Engine engine;
  std::shared_ptr<relay::RelayClient> client;
  game::PhotonManager* manager = nullptr;
  FakeServices* services = nullptr;
  EventCounts events;
  // The last loopback link made for this device (to silence it as a crashed device would).
  relay::LoopbackTransport* link = nullptr;

 private:
  MakingDevice(relay::testing::LoopbackRelay& r, const std::string& user)
      : relay(r), engine(DeviceEngineDef(user)), user_(user) {}

  template <class Manager>
  void Build(const DeviceOptions& options) {
    // GameObject::Create is given no engine, so this device's engine has to be the current one
    // first.
    engine.MakeCurrent();
    engine.prefs().SetString(game::PhotonManager::TokenPreference, options.storedToken);
    client = std::make_shared<relay::RelayClient>(relay::DefaultRelayClientDef(), relay.clock.Fn());
    engine.Service<game::RelayEngineService>().UseClient(client);
    auto* go = engine::GameObject::Create("Photon " + user_);
    // Kept inactive until the services, flags and transport factory are in place.
    go->SetActive(false);
    auto* m = go->template AddComponent<Manager>();
    auto services_owned = std::make_unique<FakeServices>();
    services = services_owned.get();
    services->playerId = user_;
    services->offline = options.offline;
    services->tutorialStep = options.tutorialStep;
    services->tokenError = options.tokenError;
    services->tokenUser = options.tokenUser;
    services->client = client.get();
    m->SetServices(std::move(services_owned));
    m->logEvents = options.logEvents;
    const double delay = options.delayMs;
    m->SetTransportFactory([this, delay]() -> std::unique_ptr<relay::Transport> {
      auto inner = relay.network().CreateTransport();
      // Taken before the transport may be moved into the delaying wrapper, so Kill() reaches the
      // inner link in both cases.
      link = dynamic_cast<relay::LoopbackTransport*>(inner.get());
      if (delay <= 0) return inner;
      relay::LossyDef def;
      // Equal bounds give a constant delay. It is measured on the shared manual clock in
      // milliseconds, so it passes with frames and not with real time.
      def.minDelayMs = def.maxDelayMs = delay;
      return std::make_unique<relay::LossyTransport>(
          std::move(inner), def, [this] { return relay.clock.seconds * 1000.0; });
    });
    // Set before subscribing and loading, since the handlers compare the sender with it.
    manager = m;
    Subscribe();
    go->SetActive(true);
    m->Load();
  }

  void Subscribe() {
    // Builds a handler for the given counter. With alice and bob alive, an event from alice calls
    // both devices' handlers, and only hers counts it.
    auto count = [this](int EventCounts::*field) {
      return [this, field](game::PhotonManager* sender) {
        if (sender == manager) ++(events.*field);
      };
    };
    using M = game::PhotonManager;
    tokens_ = {M::OnSearchGameStarted().Add(count(&EventCounts::started)),
               M::OnSearchGameCancelled().Add(count(&EventCounts::cancelled)),
               M::OnSearchGameCompleted().Add(count(&EventCounts::completed)),
               M::OnOpponentReadyToLoad().Add(count(&EventCounts::readyToLoad)),
               M::OnOpponentDisconnected().Add(count(&EventCounts::disconnected))};
  }
  void Unsubscribe() {
    using M = game::PhotonManager;
    // Empty when Build never subscribed. The indices below must keep the order in which Subscribe
    // lists the events.
    if (tokens_.size() != 5) return;
    M::OnSearchGameStarted().Remove(tokens_[0]);
    M::OnSearchGameCancelled().Remove(tokens_[1]);
    M::OnSearchGameCompleted().Remove(tokens_[2]);
    M::OnOpponentReadyToLoad().Remove(tokens_[3]);
    M::OnOpponentDisconnected().Remove(tokens_[4]);
    tokens_.clear();
  }

  std::string user_;
  std::vector<engine::EventToken> tokens_;
};

// The relay and the devices, stepped together frame by frame.
class MakingWorld : public test_common::LoopbackFrames {
 public:
  MakingWorld() : LoopbackFrames(5.0) {}

  MakingDevice& Add(const std::string& user, DeviceOptions options = {}) {
    // The vector holds pointers, so references returned earlier stay valid when more devices are
    // added.
    devices_.push_back(MakingDevice::Make(relay, user, options));
    return *devices_.back();
  }
  template <class Manager>
  MakingDevice& AddWith(const std::string& user, DeviceOptions options = {}) {
    devices_.push_back(MakingDevice::Make<Manager>(relay, user, options));
    return *devices_.back();
  }

 protected:
  void StepDevices(float dt) override {
    // Devices step in the order they were added.
    for (auto& d : devices_) d->Step(dt);
  }

 private:
  // Destroyed before the base class, whose relay the devices refer to.
  std::vector<std::unique_ptr<MakingDevice>> devices_;
};

using test_common::LogCapture;

}  // namespace match_testing
