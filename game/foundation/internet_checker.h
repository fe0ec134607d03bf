#pragma once
// The reachability watcher: from its first frame on, every 3 s it fetches the probe page and
// shows the no-connection overlay when the request fails (no answer, or an HTTP error status)
// and hides it when it succeeds. The overlay ignores repeats, so it follows the network state
// with a delay of one wait plus the request time. Probe failures are not logged: they only
// show the overlay.
#include <string>

#include "engine/routine/mono_behaviour.h"

namespace game {

class InternetChecker : public engine::MonoBehaviour {
 public:
  static constexpr float DefaultCheckDelay = 3.0f;
  static constexpr int ProbeTimeoutSeconds = 10;

  // The probe page fetched with a plain GET; empty: the game's connection check address
  // (ConnectionCheckSettings::Endpoint(), the backend's health address).
  std::string probeUrl;
  float checkDelay = DefaultCheckDelay;

  std::string ProbeAddress() const;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  engine::Routine Watch();
  bool warned_no_address_ = false;
};

}  // namespace game
