#pragma once
// Initialises the social network's client and reports each activation of the application.
#include "engine/routine/mono_behaviour.h"

namespace game {

class SocialAppEventsInit : public engine::MonoBehaviour {
 public:
  void OnApplicationPause(bool paused) override;

 protected:
  void Awake() override;
};

}  // namespace game
