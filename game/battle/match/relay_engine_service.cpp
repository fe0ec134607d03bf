/*
 * Owns the relay client of the running engine, pumps it once at the start of each frame and
 * forwards its log to the game log by level. Components may share ownership of the client, so
 * replacing it here does not destroy the one they hold.
 */
#include "game/battle/match/relay_engine_service.h"

#include "game/foundation/game_debug.h"

namespace game {

namespace {

void LogToGame(relay::RelayClient& client) {
  client.SetLog([](relay::LogLevel level, const std::string& text) {
    switch (level) {
      case relay::LogLevel::Info:
        GameDebug::LogInfo(GameDebug::Tag::Photon, text);
        break;
      case relay::LogLevel::Warning:
        GameDebug::LogWarning(GameDebug::Tag::Photon, text);
        break;
      case relay::LogLevel::Error:
        GameDebug::LogError(GameDebug::Tag::Photon, text);
        break;
    }
  });
}

}  // namespace

RelayEngineService::RelayEngineService() : client_(std::make_shared<relay::RelayClient>()) {
  LogToGame(*client_);
}

RelayEngineService::~RelayEngineService() = default;

void RelayEngineService::UseClient(std::shared_ptr<relay::RelayClient> client) {
  // A null client is ignored, so client_ is never empty and the other methods use it unchecked.
  // Passing the current client again leaves its connection up.
  if (!client || client == client_) return;
  if (client_->state() != relay::ClientState::Disconnected) client_->Disconnect();
  client_ = std::move(client);
  LogToGame(*client_);
}

RelayEngineService& RelayEngineService::Current() {
  return engine::Engine::Require().Service<RelayEngineService>();
}

void RelayEngineService::OnFrameBegin() {
  client_->Service();
}

bool RelayEngineService::HasPendingWork() const {
  // Offline mode has no wire to wait for, whatever the state says.
  return !client_->offlineMode() && client_->state() != relay::ClientState::Disconnected;
}

void RelayEngineService::OnShutdown() {
  if (client_->state() != relay::ClientState::Disconnected) {
    client_->Disconnect();
    client_->Service();  // flushes the goodbye
  }
}

}  // namespace game
