#pragma once
// Markers for objects that exist only in development builds, and the entry points of a bridge
// to the iOS native log (which forwards nothing: the game's own log files serve on every
// platform).
#include <string_view>

#include "engine/routine/mono_behaviour.h"

namespace game {

// Destroys its object (and everything under it) at creation unless this is a development build.
class DebugObject : public engine::MonoBehaviour {
 protected:
  void Awake() override;
};

class iOSLogger {
 public:
  static void Print(std::string_view message);
};

class iOSLogInitializer : public engine::MonoBehaviour {};

}  // namespace game
