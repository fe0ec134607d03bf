/*
 * Keeps scheduled and shown notifications in memory and rewrites the matching JSON file whole
 * after each change. ShowDue is driven by the caller's clock: it copies due entries to the shown
 * list, then drops or reschedules them. CheckLaunch separately consumes a launch file and passes
 * its notification to the handler.
 */
#include "platform/notifications/local_notifications.h"

#include <fstream>
#include <system_error>

#include "engine/json/json_reader.h"

#include "platform/analytics/record_file.h"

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

// Missing fields take defaults and an unknown repeat number becomes None. A field of the wrong
// type throws, which CheckLaunch catches.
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

// folder_ must be declared before scheduled_file_ in the class, because members are initialised in
// declaration order.
LocalNotificationService::LocalNotificationService(std::filesystem::path folder)
    : folder_(std::move(folder)), scheduled_file_(folder_ / "scheduled.json") {}

void LocalNotificationService::RegisterForNotifications(int types) {
  registered_types_ = types;
}

// Duplicates are kept, and the entry stays in memory even when the write fails.
bool LocalNotificationService::Schedule(const LocalNotification& notification) {
  scheduled_.push_back(notification);
  return Write(scheduled_file_, scheduled_);
}

bool LocalNotificationService::CancelAll() {
  scheduled_.clear();
  return Write(scheduled_file_, scheduled_);
}

bool LocalNotificationService::ShowDue(std::int64_t now) {
  bool changed = false;
  for (auto it = scheduled_.begin(); it != scheduled_.end();) {
    if (it->fireDate > now) {
      ++it;
      continue;
    }
    changed = true;
    // Copied before the date moves on, so the shown entry keeps the time it was due.
    shown_.push_back(*it);
    // Periods are in seconds. However many were missed, the entry is shown once: daily with
    // fireDate 1000 and now 200000, it steps through 87400 and 173800 to 260200.
    const std::int64_t period = it->repeat == RepeatInterval::Day    ? 24 * 3600
                                : it->repeat == RepeatInterval::Week ? 7 * 24 * 3600
                                                                     : 0;
    if (period == 0) {
      it = scheduled_.erase(it);
      continue;
    }
    while (it->fireDate <= now) it->fireDate += period;
    ++it;
  }
  if (!changed) return true;
  return Write(shownFile(), shown_) && Write(scheduled_file_, scheduled_);
}

bool LocalNotificationService::ClearShown() {
  shown_.clear();
  return Write(shownFile(), shown_);
}

// Having no launch file is the normal case and returns false without touching error.
bool LocalNotificationService::CheckLaunch(std::string* error) {
  const auto file = launchFile();
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return false;
  std::optional<LocalNotification> launched;
  std::string problem;
  {
    std::ifstream in(file, std::ios::binary);
    // Unreadable JSON becomes null, so the object check below catches it together with arrays and
    // plain values.
    const auto j = engine::ReadJson(in, &problem).value_or(nlohmann::json());
    if (!j.is_object()) {
      if (problem.empty()) problem = "not a JSON object";
    } else {
      try {
        launched = FromJson(j);
      } catch (const nlohmann::json::exception& e) {
        problem = e.what();
      }
    }
  }
  // Removed whether or not it parsed, and before the handler runs, so one launch is not reported
  // twice.
  std::filesystem::remove(file, ec);
  if (!launched) {
    if (error) *error = file.string() + ": " + problem;
    return false;
  }
  if (launch_handler_) launch_handler_(*launched);
  return true;
}

bool LocalNotificationService::Write(const std::filesystem::path& file,
                                     const std::vector<LocalNotification>& list) const {
  nlohmann::json entries = nlohmann::json::array();
  for (const auto& n : list) entries.push_back(ToJson(n));
  return records::WriteWhole(file, entries.dump(2));
}

}  // namespace notifications
