#pragma once
// Local notification service. The notifications scheduled now are kept in "scheduled.json" in
// the folder given at construction (rewritten whole, through a temporary file and a rename, at
// every change), so a test or a developer reads exactly what would be shown and when.
//
// Delivery: ShowDue(now) moves what is due into "shown.json" (the device's notification tray;
// a repeating one stays scheduled for its next time); ClearShown() empties the tray.
//
// A launch from a notification: "launch.json" in the same folder holds the notification the
// player tapped (the same JSON form as one scheduled entry); CheckLaunch() reads it, removes it
// and reports it to the launch handler. A file that cannot be read is removed and reported as
// no launch, with the reason.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace notifications {

enum class RepeatInterval { None = 0, Day = 1, Week = 2 };

// Kinds of notification an application may show.
enum NotificationType : int { Badge = 1, Sound = 2, Alert = 4 };

struct LocalNotification {
  std::string title;
  std::string body;
  std::string alertAction;
  std::int64_t fireDate = 0;  // Unix seconds
  RepeatInterval repeat = RepeatInterval::None;
  std::map<std::string, std::string> userInfo;
};

nlohmann::json ToJson(const LocalNotification& n);
// Throws nlohmann::json::exception on a malformed entry.
LocalNotification FromJson(const nlohmann::json& j);

class LocalNotificationService {
 public:
  using LaunchHandler = std::function<void(const LocalNotification&)>;

  explicit LocalNotificationService(std::filesystem::path folder);

  void RegisterForNotifications(int types);
  int registeredTypes() const { return registered_types_; }

  // False when the list could not be written (the notification is still held in memory).
  bool Schedule(const LocalNotification& notification);
  // Cancels every scheduled notification, repeating ones included.
  bool CancelAll();
  // Shows every scheduled notification due at `now` (Unix seconds).
  bool ShowDue(std::int64_t now);
  // Clears the notifications already shown.
  bool ClearShown();
  const std::vector<LocalNotification>& Scheduled() const { return scheduled_; }
  const std::vector<LocalNotification>& Shown() const { return shown_; }

  void SetLaunchHandler(LaunchHandler handler) { launch_handler_ = std::move(handler); }
  // Reports a launch from a notification once; true when there was one. A launch file that
  // cannot be read is dropped and, when `error` is given, the reason (naming the file) is put
  // there.
  bool CheckLaunch(std::string* error = nullptr);

  const std::filesystem::path& scheduledFile() const { return scheduled_file_; }
  std::filesystem::path launchFile() const { return folder_ / "launch.json"; }
  std::filesystem::path shownFile() const { return folder_ / "shown.json"; }

 private:
  bool Write(const std::filesystem::path& file, const std::vector<LocalNotification>& list) const;

  std::filesystem::path folder_;
  std::filesystem::path scheduled_file_;
  std::vector<LocalNotification> scheduled_;
  std::vector<LocalNotification> shown_;
  int registered_types_ = 0;
  LaunchHandler launch_handler_;
};

}  // namespace notifications
