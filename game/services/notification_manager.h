#pragma once
// Local notifications: when the player leaves the game, reminders for a long absence, an empty
// incubator, a ready egg and the next egg ready are scheduled; when the player comes back they
// are all cancelled and the shown ones cleared. A start-up loader (weight 1, one stage) that
// also recognises a launch from a notification.
#include <optional>
#include <string>

#include "game/foundation/game_debug.h"
#include "platform/notifications/local_notifications.h"

namespace game {

class NotificationManager : public GameController<NotificationManager> {
 public:
  enum class NOTIFICATION_TYPE {
    ID_LONG_TIME = 0,
    ID_OPEN_EGG = 1,
    ID_CREATE_EGG = 2,
    ID_READY_EGG = 3
  };
  static const char* TypeName(NOTIFICATION_TYPE type);
  static constexpr const char* Title = "Tarnquill";

  std::optional<notifications::LocalNotification> notificationReceived;
  // The type the launch notification named, when the game was started from one.
  std::optional<NOTIFICATION_TYPE> launchType;
  bool SchedulingEnabled() const { return isLoaded; }

  void Init() override;
  void Load() override;
  void CheckLaunchWithNotification(LoadStage& stage);
  void OnApplicationPause(bool paused) override;

  notifications::LocalNotification CreateNotification(NOTIFICATION_TYPE type, int minutes) const;
  void CreateAllNotifications();
  void ClearAllNotifications();

 protected:
  void Awake() override;

 private:
  bool isLoaded = false;
};

}  // namespace game
