#include "platform/notifications/local_notifications.h"

#include <fstream>
#include <system_error>

namespace notifications {

nlohmann::json ToJson(const LocalNotification& n) {
  nlohmann::json info = nlohmann::json::object();
  for (const auto& [k, v] : n.userInfo) info[k] = v;
  return {{"title", n.title},
          {"body", n.body},
          {"alertAction", n.alertAction},
          {"fireDate", n.fireDate},
          {"repeat", static_cast<int>(n.repeat)},
          {"userInfo", std::move(info)}};
}

LocalNotification FromJson(const nlohmann::json& j) {
  LocalNotification n;
  n.title = j.value("title", std::string());
  n.body = j.value("body", std::string());
  n.alertAction = j.value("alertAction", std::string());
  n.fireDate = j.value("fireDate", std::int64_t{0});
  const int repeat = j.value("repeat", 0);
  n.repeat = repeat == 1 ? RepeatInterval::Day
                         : (repeat == 2 ? RepeatInterval::Week : RepeatInterval::None);
  if (auto it = j.find("userInfo"); it != j.end())
    n.userInfo = it->get<std::map<std::string, std::string>>();
  return n;
}

LocalNotificationService::LocalNotificationService(std::filesystem::path folder)
    : folder_(std::move(folder)), scheduled_file_(folder_ / "scheduled.json") {}

void LocalNotificationService::RegisterForNotifications(int types) {
  registered_types_ = types;
}

bool LocalNotificationService::Schedule(const LocalNotification& notification) {
  scheduled_.push_back(notification);
  return Write();
}

bool LocalNotificationService::CancelAll() {
  scheduled_.clear();
  return Write();
}

void LocalNotificationService::ClearShown() {}

bool LocalNotificationService::CheckLaunch() {
  const auto file = launchFile();
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return false;
  std::optional<LocalNotification> launched;
  {
    std::ifstream in(file, std::ios::binary);
    const auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_object()) {
      try {
        launched = FromJson(j);
      } catch (const nlohmann::json::exception&) {
        launched.reset();
      }
    }
  }
  std::filesystem::remove(file, ec);
  if (!launched) return false;
  if (launch_handler_) launch_handler_(*launched);
  return true;
}

bool LocalNotificationService::Write() const {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  nlohmann::json list = nlohmann::json::array();
  for (const auto& n : scheduled_) list.push_back(ToJson(n));
  const auto temp = scheduled_file_.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << list.dump(2);
    out.flush();
    if (!out) return false;
  }
  std::filesystem::rename(temp, scheduled_file_, ec);
  return !ec;
}

}  // namespace notifications
