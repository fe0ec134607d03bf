#pragma once
// The local platform services of a running engine (analytics, social client, adverts, local
// notifications, store billing), made on first use; each keeps its records in its own folder of
// the persistent data folder ("analytics/", "social/", "ads/", "notifications/", "store/").
#include <filesystem>
#include <memory>

#include "engine/runtime/engine.h"
#include "platform/ads/ad_service.h"
#include "platform/analytics/analytics_service.h"
#include "platform/notifications/local_notifications.h"
#include "platform/social/social_client.h"
#include "platform/store/store_billing.h"

namespace game {

class PlatformServices : public engine::EngineService {
 public:
  static PlatformServices& Current();

  analytics::AnalyticsService& Analytics();
  social::SocialClient& Social();
  ads::AdService& Ads();
  notifications::LocalNotificationService& Notifications();
  store::StoreBilling& Store();

 private:
  static std::filesystem::path Folder(const char* name);

  std::unique_ptr<analytics::AnalyticsService> analytics_;
  std::unique_ptr<social::SocialClient> social_;
  std::unique_ptr<ads::AdService> ads_;
  std::unique_ptr<notifications::LocalNotificationService> notifications_;
  std::unique_ptr<store::StoreBilling> store_;
};

}  // namespace game
