#pragma once
// One player of the current match, over the relay's record of that room player. The relay user
// id is the backend player id (match-making authenticates with it), so `ID` is what the cloud
// functions expect.
#include <string>

#include "platform/relay/relay_types.h"

namespace game {

enum class Team : int { Blue = 1, Red = 2, Neutral = 4 };

class GamePlayer {
 public:
  GamePlayer() = default;
  explicit GamePlayer(relay::Player photonPlayer) : photonPlayer_(std::move(photonPlayer)) {}

  const std::string& ID() const { return photonPlayer_.userId; }
  int ActorID() const { return photonPlayer_.actorNumber; }
  bool IsLocal() const { return photonPlayer_.isLocal; }
  // The local player is Blue on every device, the opponent Red.
  game::Team Team() const { return IsLocal() ? Team::Blue : Team::Red; }
  const relay::Player& photonPlayer() const { return photonPlayer_; }

 private:
  relay::Player photonPlayer_;
};

}  // namespace game
