/*
 * Creates each platform service when its accessor is first called and returns the same object
 * afterwards, owned by this class. The accessors differ in the folder they pass on, and Store also
 * sets up a key path. Nothing here locks, so first calls must not race on different threads.
 */
#include "game/services/platform_services.h"

#include "engine/runtime/application.h"

namespace game {

PlatformServices& PlatformServices::Current() {
  return engine::Engine::Require().Service<PlatformServices>();
}

std::filesystem::path PlatformServices::Folder(const char* name) {
  return std::filesystem::path(engine::Application::persistentDataPath()) / name;
}

analytics::AnalyticsService& PlatformServices::Analytics() {
  if (!analytics_) analytics_ = std::make_unique<analytics::AnalyticsService>(Folder("analytics"));
  return *analytics_;
}

social::SocialClient& PlatformServices::Social() {
  if (!social_) social_ = std::make_unique<social::SocialClient>(Folder("social"));
  return *social_;
}

ads::AdService& PlatformServices::Ads() {
  if (!ads_) ads_ = std::make_unique<ads::AdService>(Folder("ads"));
  return *ads_;
}

notifications::LocalNotificationService& PlatformServices::Notifications() {
  if (!notifications_)
    notifications_ =
        std::make_unique<notifications::LocalNotificationService>(Folder("notifications"));
  return *notifications_;
}

store::StoreBilling& PlatformServices::Store() {
  if (!store_) {
    // Receipts are signed with the key the embedded backend checks them with.
    auto def = store::DefaultStoreDef();
    // Points into the "backend" folder, not "store"; changing this path alone would leave the two
    // sides with different key files. It has to be set before def is moved into the service.
    def.receiptKeyFile = Folder("backend") / "store_receipt.key";
    store_ = std::make_unique<store::StoreBilling>(Folder("store"), std::move(def));
  }
  return *store_;
}

}  // namespace game
