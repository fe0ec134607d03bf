#pragma once
// What match-making needs from the rest of the game: the backend connection (offline flag,
// player id, relay token), the tutorial progress, and the match controller (whether a match
// is playing, the offline match against the computer, the end of a match) and the search
// window. The game's own implementation reaches the real managers; tests hand in their own.
#include <functional>
#include <memory>
#include <string>

namespace game {

class PhotonManager;

class MatchMakingServices {
 public:
  using TokenHandler = std::function<void(const std::string& token)>;
  using ErrorHandler = std::function<void(const std::string& message)>;

  virtual ~MatchMakingServices() = default;

  // The backend connection runs offline (no relay token can be asked for).
  virtual bool IsBackendOffline() = 0;
  // The logged-in player's backend id.
  virtual std::string PlayerID() = 0;
  // Asks the backend for a relay token; exactly one of the handlers runs, later, on the main
  // thread.
  virtual void RequestRelayToken(const std::string& applicationId, TokenHandler onToken,
                                 ErrorHandler onError) = 0;
  // The name of the current tutorial step ("GAME_1", "GAME_2", ...), empty when unknown.
  virtual std::string TutorialStep() = 0;

  // A match is being played (from its start until its winner is selected).
  virtual bool IsPlaying() = 0;
  // Starts the offline match against the computer opponent.
  virtual void LoadRegularAIGame() = 0;
  // Hides the search window at once.
  virtual void HideSearchWindow() = 0;
  // Makes `manager.GameFinished()` run whenever a match finishes; called again at each search
  // until it reports success (the match controller may appear after the manager).
  virtual bool SubscribeGameFinished(PhotonManager& manager) = 0;
};

// The game's services: the backend connection, the tutorial progress and the match controller
// found in the loaded scenes.
std::unique_ptr<MatchMakingServices> MakeGameMatchMakingServices();

}  // namespace game
