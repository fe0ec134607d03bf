/*
 * Keeps a single placement id and result callback, so listeners subscribe to OnAdResult once and
 * hear the outcome of every ShowAd call.
 */
#pragma once
// Rewarded-video adverts: shows the placement and reports its outcome.
#include <string>

#include "engine/core/event.h"
#include "game/foundation/singleton.h"
#include "platform/ads/ad_service.h"

namespace game {

class AdsManager : public Singleton<AdsManager> {
 public:
  using AdResultEvent = std::function<void(ads::ShowResult result)>;

  std::string placementId = "rewardedVideo";

  void ShowAd();
  bool IsAdAvailable() const;
  engine::Event<ads::ShowResult> OnAdResult;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  // Empty until Start, or an earlier ShowAd, fills it.
  ads::AdService::ResultCallback options_;
};

}  // namespace game
