/*
 * Schedules reminders when the application pauses, withdraws them when it resumes, and works out
 * at start-up which reminder launched the game. Awake installs the launch handler before the load
 * stage asks the service to check for a launch. That stage also sets isLoaded, and until then
 * pause and resume events are ignored. The type name stored under "data" in each reminder is what
 * a later start compares to recognise it.
 */
#include "game/services/notification_manager.h"

#include <chrono>
#include <cmath>

#include "game/services/egg_manager.h"
#include "game/services/platform_services.h"
#include "game/services/player_data_manager.h"
#include "game/services/service_hooks.h"

namespace game {
namespace {
using NT = NotificationManager::NOTIFICATION_TYPE;

std::string Text(const char* id) {
  // Without a text hook the result is empty, which CreateAllNotifications uses to leave out the
  // long-absence reminder.
  auto& text = ServiceHooks::LocalisedText();
  return text ? text("notifications", id) : std::string();
}

const char* TextId(NT type) {
  switch (type) {
    case NT::ID_LONG_TIME:
      return "long_time";
    case NT::ID_OPEN_EGG:
      return "open_egg";
    case NT::ID_CREATE_EGG:
      return "create_egg";
    case NT::ID_READY_EGG:
      return "ready_egg";
  }
  return "";
}

std::int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}
}  // namespace

// These strings travel inside scheduled notifications, so renaming one would leave reminders
// scheduled earlier unrecognised at launch.
const char* NotificationManager::TypeName(NOTIFICATION_TYPE type) {
  switch (type) {
    case NT::ID_LONG_TIME:
      return "ID_LONG_TIME";
    case NT::ID_OPEN_EGG:
      return "ID_OPEN_EGG";
    case NT::ID_CREATE_EGG:
      return "ID_CREATE_EGG";
    case NT::ID_READY_EGG:
      return "ID_READY_EGG";
  }
  return "";
}

void NotificationManager::Awake() {
  auto& service = PlatformServices::Current().Notifications();
  // The handler tests this reference before writing, so it does not touch a manager that is gone.
  engine::Ref<NotificationManager> self(this);
  service.SetLaunchHandler([self](const notifications::LocalNotification& n) {
    if (self) self->notificationReceived = n;
  });
  service.RegisterForNotifications(notifications::Badge | notifications::Sound |
                                   notifications::Alert);
  GameController::Awake();
}

void NotificationManager::Init() {
  InitCompleted();
}

void NotificationManager::Load() {
  SetLoadWeight(1);
  AddLoadStage([this](LoadStage& stage) { CheckLaunchWithNotification(stage); }, 1);
  GameController::Load();
}

void NotificationManager::CheckLaunchWithNotification(LoadStage& stage) {
  std::string broken;
  // A false result with no text is not logged; only a notification that came with an error text
  // is.
  if (!PlatformServices::Current().Notifications().CheckLaunch(&broken) && !broken.empty())
    GameDebug::LogWarning("[Notifications] Launch notification dropped: " + broken);
  if (notificationReceived) {
    auto data = notificationReceived->userInfo.find("data");
    if (data != notificationReceived->userInfo.end()) {
      // A value that matches none of the four names leaves launchType empty, and the launch is
      // still logged.
      for (NT type : {NT::ID_LONG_TIME, NT::ID_OPEN_EGG, NT::ID_CREATE_EGG, NT::ID_READY_EGG})
        if (data->second == TypeName(type)) launchType = type;
    }
    GameDebug::LogInfo(std::string("Launched from the notification ") +
                       (launchType ? TypeName(*launchType) : "of no known type"));
  }
  isLoaded = true;
  stage.Complete();
}

void NotificationManager::OnApplicationPause(bool paused) {
  // Before the start-up stage has finished, a pause schedules nothing and a resume cancels
  // nothing.
  if (!isLoaded) return;
  if (paused)
    CreateAllNotifications();
  else
    ClearAllNotifications();
}

notifications::LocalNotification NotificationManager::CreateNotification(NOTIFICATION_TYPE type,
                                                                         int minutes) const {
  // The minutes count only for ID_READY_EGG; the other types have fixed delays and ignore them.
  notifications::LocalNotification n;
  n.title = Title;
  n.alertAction = Title;
  n.body = Text(TextId(type));
  n.userInfo["data"] = TypeName(type);
  const std::int64_t now = NowSeconds();
  switch (type) {
    case NT::ID_LONG_TIME:
      // 5 * 24 * 3600 is 432,000 seconds, so the first reminder comes five days after the pause
      // and then repeats weekly.
      n.fireDate = now + 5 * 24 * 3600;
      n.repeat = notifications::RepeatInterval::Week;
      break;
    case NT::ID_OPEN_EGG:
    case NT::ID_CREATE_EGG:
      n.fireDate = now + 3 * 60;
      n.repeat = notifications::RepeatInterval::Day;
      break;
    case NT::ID_READY_EGG:
      // Widened before multiplying so that a large number of minutes cannot overflow an int. 90
      // minutes become 5,400 seconds.
      n.fireDate = now + static_cast<std::int64_t>(minutes) * 60;
      n.repeat = notifications::RepeatInterval::Week;
      break;
  }
  return n;
}

void NotificationManager::CreateAllNotifications() {
  auto& service = PlatformServices::Current().Notifications();
  if (!Text(TextId(NT::ID_LONG_TIME)).empty())
    service.Schedule(CreateNotification(NT::ID_LONG_TIME, 0));
  if (auto* playerData = PlayerDataManager::GetInstance()) {
    // One match is enough: the break keeps several such incubators from producing several
    // identical reminders.
    for (const auto& incubator : playerData->IncubatorData().Incubators) {
      if (incubator.State != 2) continue;
      service.Schedule(CreateNotification(NT::ID_CREATE_EGG, 0));
      break;
    }
  }
  const auto& eggs = EggManager::GetInstance().Eggs();
  for (const auto& egg : eggs) {
    if (!egg->IsReadyToHatch()) continue;
    service.Schedule(CreateNotification(NT::ID_OPEN_EGG, 0));
    break;
  }
  for (const auto& egg : eggs) {
    // Takes the first egg in list order that is not ready, without comparing remaining times, so
    // the order of Eggs() decides which egg is announced.
    if (egg->IsReadyToHatch()) continue;
    // Converted to fractional minutes and then rounded to whole ones. In the default rounding mode
    // 12.4 gives 12 and 2.5 gives 2, while less than half a minute gives 0 and a fire date of now.
    const double minutes =
        std::chrono::duration<double, std::ratio<60>>(egg->RemainingIncubationTime()).count();
    service.Schedule(
        CreateNotification(NT::ID_READY_EGG, static_cast<int>(std::nearbyint(minutes))));
    break;
  }
}

void NotificationManager::ClearAllNotifications() {
  auto& service = PlatformServices::Current().Notifications();
  // Pending reminders and those already on display are handled separately, so both calls are
  // needed.
  service.CancelAll();
  service.ClearShown();
}

}  // namespace game
