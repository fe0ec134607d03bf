/*
 * Reports an activation on waking and on each return from pause; when the client is not
 * initialised yet, the report waits for Init's callback.
 */
#include "game/services/social_manager.h"

#include "game/services/platform_services.h"

namespace game {
namespace {
void Activate() {
  auto& social = PlatformServices::Current().Social();
  if (social.IsInitialized())
    social.ActivateApp();
  else
    social.Init([] { PlatformServices::Current().Social().ActivateApp(); });
}
}  // namespace

void SocialAppEventsInit::Awake() {
  Activate();
}

void SocialAppEventsInit::OnApplicationPause(bool paused) {
  if (!paused) Activate();
}

}  // namespace game
