#pragma once
// The engine's relay connection: one relay client per running engine, serviced at the start of
// every frame, so that every relay callback, remote call and state stream runs on the main
// thread before the frame's Update. Its log lines go to the game log under the Photon tag.
#include "engine/runtime/engine.h"
#include "platform/relay/relay_client.h"

namespace game {

class RelayEngineService : public engine::EngineService {
 public:
  RelayEngineService();
  ~RelayEngineService() override;

  // The service of the current engine (made on first use).
  static RelayEngineService& Current();
  // The client of the current engine.
  static relay::RelayClient& Client() { return Current().client(); }

  relay::RelayClient& client() { return *client_; }
  // Shared, so that components holding it may still say goodbye while the engine shuts down.
  const std::shared_ptr<relay::RelayClient>& shared() const { return client_; }

  // Services `client` from now on instead (tests and tools that bring their own clock or
  // settings); the previous client is disconnected.
  void UseClient(std::shared_ptr<relay::RelayClient> client);

  void OnFrameBegin() override;
  // While a relay connection is up or being made, headless runs leave the wire some time
  // between frames.
  bool HasPendingWork() const override;
  // Says goodbye to the relay, so the room learns at once that this device left.
  void OnShutdown() override;

 private:
  std::shared_ptr<relay::RelayClient> client_;
};

}  // namespace game
