/*
 * Forwards advert requests to the platform's ad service, advances that service every frame and
 * raises OnAdResult with the outcome. One callback, built once and kept in options_, serves every
 * advert shown.
 */
#include "game/services/ads_manager.h"

#include "engine/runtime/time.h"
#include "game/services/platform_services.h"

namespace game {

void AdsManager::Fields(engine::FieldVisitor& v) {
  Singleton::Fields(v);
  v.Field("placementId", placementId);
}

void AdsManager::Start() {
  engine::Ref<AdsManager> self(this);
  // The reference is tested before use, so a result that arrives after this component is gone is
  // dropped.
  options_ = [self](ads::ShowResult result) {
    if (self) self->OnAdResult.Raise(result);
  };
}

void AdsManager::Update() {
  // Adverts play on real time, whatever the game's time scale.
  PlatformServices::Current().Ads().Advance(engine::Time::unscaledDeltaTime());
}

void AdsManager::ShowAd() {
  // Covers a ShowAd that comes before Start; Start running later merely builds an equivalent
  // callback.
  if (!options_) Start();
  PlatformServices::Current().Ads().Show(placementId, options_);
}

bool AdsManager::IsAdAvailable() const {
  return PlatformServices::Current().Ads().IsReady();
}

}  // namespace game
