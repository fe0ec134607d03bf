// The game's match-making services: the backend connection, the tutorial progress and the
// match controller, each found in the loaded scenes when asked.
#include "engine/core/ref.h"
#include "game/battle/match/game_manager.h"
#include "game/battle/match/match_making_services.h"
#include "game/battle/match/photon_manager.h"
#include "game/battle/match/relay_engine_service.h"
#include "game/services/backend_session.h"
#include "game/services/playfab_manager.h"
#include "game/services/tutorial_manager.h"

namespace game {

namespace {

class GameMatchMakingServices final : public MatchMakingServices {
 public:
  bool IsBackendOffline() override {
    PlayFabManager* backend = PlayFabManager::GetInstance();
    return !backend || backend->IsOffline();
  }

  std::string PlayerID() override {
    PlayFabManager* backend = PlayFabManager::GetInstance();
    return backend ? backend->PlayerID() : std::string();
  }

  void RequestRelayToken(const std::string& applicationId, TokenHandler onToken,
                         ErrorHandler onError) override {
    backend::protocol::RelayTokenRequest request;
    request.applicationId = applicationId;
    BackendSession::Current().Client().GetRelayToken(
        request,
        [onToken = std::move(onToken)](const backend::protocol::RelayTokenResult& result) {
          onToken(result.token);
        },
        [onError = std::move(onError)](const backend::BackendError& error) {
          onError(error.message);
        });
  }

  // The tutorial's current step by name ("GAME_1" ...); empty without a tutorial manager.
  std::string TutorialStep() override {
    TutorialManager* tutorial = TutorialManager::GetInstance();
    return tutorial ? TutorialSteps::Name(tutorial->TutorialStep) : std::string();
  }

  // The match controller does not report play yet.
  bool IsPlaying() override { return false; }

  void LoadRegularAIGame() override {
    relay::RelayClient& client = RelayEngineService::Client();
    client.SetOfflineMode(true);
    client.CreateRoom("", relay::RoomOptions{});
    if (GameManager* match = GameManager::GetInstance()) match->Load();
  }

  // The search window hides itself when the opponent is ready to load.
  void HideSearchWindow() override {}

  bool SubscribeGameFinished(PhotonManager& manager) override {
    GameManager* match = GameManager::GetInstance();
    if (!match) return false;
    engine::Ref<PhotonManager> self(&manager);
    match->OnGameFinished.Add(&manager, [self](GameManager*) {
      if (self) self->GameFinished();
    });
    return true;
  }
};

}  // namespace

std::unique_ptr<MatchMakingServices> MakeGameMatchMakingServices() {
  return std::make_unique<GameMatchMakingServices>();
}

}  // namespace game
