// Local notifications of a running game against the embedded backend: what a pause schedules
// (read back from the notification service's file), what a resume cancels and clears, a launch
// from a notification, and a pause that comes before the manager has loaded.
#include "game/services/notification_manager.h"

#include <chrono>
#include <fstream>
#include <map>
#include <vector>

#include "engine/core/game_object.h"
#include "game/services/egg_manager.h"
#include "game/services/platform_services.h"
#include "game/services/service_hooks.h"
#include "platform/notifications/local_notifications.h"
#include "tests/game/services/services_scene.h"
#include "tests/game/services/services_test_support.h"

namespace {

using NT = game::NotificationManager::NOTIFICATION_TYPE;
using notifications::LocalNotification;
using notifications::RepeatInterval;

// Whole seconds since the epoch, cut down rather than rounded, so it can be compared directly with
// a notification's fireDate.
std::int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

class NotificationManagerTest : public services_test::ServicesFixture {
 protected:
  // The engine goes first, while scene_ and eggs_ still exist. Left to the base class, it would be
  // torn down after these members were already destroyed.
  ~NotificationManagerTest() override { engine_.reset(); }

  // The services scene with the notification manager last in its loader list. A fresh account
  // has one empty incubator (0) and no eggs.
  void Start(bool withLongTimeText = true) {
    // A test may call Start several times. Each call makes a new engine and scene and replaces
    // manager_, so pointers taken from an earlier call must not be used afterwards.
    NewEngine();
    // The flag is captured by value because the hook outlives this call. An empty text for
    // "long_time" is how a test switches the long-absence reminder off.
    game::ServiceHooks::LocalisedText() = [withLongTimeText](std::string_view group,
                                                             std::string_view id) {
      if (group != "notifications") return std::string();
      if (id == "long_time") return withLongTimeText ? std::string("Come back!") : std::string();
      return "text " + std::string(id);
    };
    scene_ = services_test::MakeServicesScene();
    auto* object = engine::GameObject::Create("Notifications");
    manager_ = object->AddComponent<game::NotificationManager>();
    manager_->SetAutoLoad(false);
    scene_.manager->loaders.push_back(manager_);
  }
  // Steps frames until the scene's loaders are done, so it is more than a query. Until it has
  // succeeded, a pause schedules nothing.
  bool Loaded() {
    return PumpUntil([&] { return scene_.Loaded(); });
  }

  // An egg registered in incubator `id` that hatches `minutes` from the server's now.
  void AddEgg(int id, double minutes) {
    game::PlayerData::IncubatorStateData data;
    data.ID = id;
    data.State = 0;
    data.Rank = 1;
    // The time is absolute, on the backend's clock, in whole seconds. Negative minutes give an egg
    // that is already ready: -5 lies 300 seconds in the past.
    data.Time = static_cast<int>(scene_.backend->CurrentTime() + minutes * 60.0);
    eggs_.push_back(game::EggManager::GetInstance().LoadEgg(data));
  }

  std::vector<LocalNotification> Read(const std::filesystem::path& file) {
    std::vector<LocalNotification> list;
    std::ifstream in(file);
    // A file that was never written reads as an empty list, the same as one holding no entries.
    // Malformed JSON throws and fails the test.
    if (!in) return list;
    for (const auto& entry : nlohmann::json::parse(in))
      list.push_back(notifications::FromJson(entry));
    return list;
  }
  std::filesystem::path Folder() const { return persistent_ / "notifications"; }
  std::vector<LocalNotification> Scheduled() { return Read(Folder() / "scheduled.json"); }

  services_test::ServicesScene scene_;
  game::NotificationManager* manager_ = nullptr;
  std::vector<std::shared_ptr<game::EggData>> eggs_;
};

// The first entry whose "data" equals the type, or null. The pointer leads into the caller's list,
// so that list must be a named variable that outlives it.
const LocalNotification* OfType(const std::vector<LocalNotification>& list, const char* type) {
  for (const auto& n : list)
    if (n.userInfo.count("data") && n.userInfo.at("data") == type) return &n;
  return nullptr;
}

TEST_F(NotificationManagerTest, PauseSchedulesTheRemindersFromTheEggsTimes) {
  Start();
  ASSERT_TRUE(Loaded()) << console_.Dump();
  EXPECT_EQ(game::PlatformServices::Current().Notifications().registeredTypes(), 7);
  // Two ready eggs, then A (40.7 minutes to go, registered first) and B (10 minutes).
  AddEgg(2, -5);
  // B hatches sooner, yet A decides the reminder because it was registered first. 40.7 minutes
  // rounds to 41 and would do so down to 40.5, which leaves 12 seconds for the test to reach the
  // pause. Incubator 0 stays empty, hence the create-egg reminder.
  AddEgg(3, 40.7);
  AddEgg(4, -1);
  AddEgg(5, 10);

  // The second in which the pause computes its dates is unknown, so it is bracketed. With before
  // 1000 and after 1001, a delay of 180 must give 1180 or 1181.
  const std::int64_t before = Now();
  engine_->SetPaused(true);
  const std::int64_t after = Now();
  const auto list = Scheduled();
  // Together with the four distinct types looked up below, the exact count rules out duplicates
  // and a reminder for B.
  ASSERT_EQ(list.size(), 4u) << "one of each, the second ready egg adds nothing";
  struct Expected {
    const char* type;
    std::int64_t delay;
    RepeatInterval repeat;
    const char* body;
  };
  for (const Expected& e :
       {Expected{"ID_LONG_TIME", 5 * 24 * 3600, RepeatInterval::Week, "Come back!"},
        Expected{"ID_CREATE_EGG", 3 * 60, RepeatInterval::Day, "text create_egg"},
        Expected{"ID_OPEN_EGG", 3 * 60, RepeatInterval::Day, "text open_egg"},
        // The first egg not ready is A: 40.7 minutes, to the nearest minute.
        Expected{"ID_READY_EGG", 41 * 60, RepeatInterval::Week, "text ready_egg"}}) {
    SCOPED_TRACE(e.type);
    const LocalNotification* n = OfType(list, e.type);
    ASSERT_NE(n, nullptr);
    EXPECT_GE(n->fireDate, before + e.delay);
    EXPECT_LE(n->fireDate, after + e.delay);
    EXPECT_EQ(n->repeat, e.repeat);
    EXPECT_EQ(n->body, e.body);
    EXPECT_EQ(n->title, "Tarnquill");
    EXPECT_EQ(n->alertAction, "Tarnquill");
    // OfType has already found "data", so a size of one means there is no other key.
    EXPECT_EQ(n->userInfo.size(), 1u);
  }
}

TEST_F(NotificationManagerTest, WithoutTheLongAbsenceTextOrEggsOnlyTheEmptyIncubatorIsRecalled) {
  Start(false);
  ASSERT_TRUE(Loaded()) << console_.Dump();
  engine_->SetPaused(true);
  const auto list = Scheduled();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].userInfo.at("data"), "ID_CREATE_EGG");
}

TEST_F(NotificationManagerTest, ResumeCancelsEverythingAndClearsTheShown) {
  Start();
  // A pause before the manager has had its turn in the loader list schedules nothing.
  engine_->SetPaused(true);
  // Back to running before any loading frames are stepped.
  engine_->SetPaused(false);
  EXPECT_FALSE(manager_->SchedulingEnabled());
  EXPECT_TRUE(Scheduled().empty());
  ASSERT_TRUE(Loaded()) << console_.Dump();
  EXPECT_TRUE(manager_->SchedulingEnabled());

  AddEgg(2, 30);
  engine_->SetPaused(true);
  // Long absence, create egg and ready egg. The only egg has 30 minutes to go, so there is no
  // open-egg reminder.
  ASSERT_EQ(Scheduled().size(), 3u);
  // The device shows what is due in five minutes: the daily create-egg reminder, which stays
  // scheduled for the next day.
  auto& service = game::PlatformServices::Current().Notifications();
  // Only the create-egg reminder, due 180 seconds after the pause, falls within these 300. The
  // egg's is due after 1800 seconds and the long-absence one after five days.
  ASSERT_TRUE(service.ShowDue(Now() + 5 * 60));
  ASSERT_EQ(Read(Folder() / "shown.json").size(), 1u);
  EXPECT_EQ(Scheduled().size(), 3u);

  engine_->SetPaused(false);
  EXPECT_TRUE(Scheduled().empty()) << "the repeating ones too";
  EXPECT_TRUE(Read(Folder() / "shown.json").empty());
  // The service's own lists must be empty as well as its files.
  EXPECT_TRUE(service.Scheduled().empty());
  EXPECT_TRUE(service.Shown().empty());
}

TEST_F(NotificationManagerTest, ALaunchFromANotificationIsRecognised) {
  struct Case {
    std::string file;
    std::optional<NT> type;
    bool received;
  };
  // An unknown type still counts as a received notification, but leaves launchType empty. Without
  // a file both stay empty.
  for (const Case& c :
       {Case{R"({"body": "b", "userInfo": {"data": "ID_READY_EGG"}})", NT::ID_READY_EGG, true},
        Case{R"({"userInfo": {"data": "ID_LONG_TIME"}})", NT::ID_LONG_TIME, true},
        Case{R"({"userInfo": {"data": "SOMETHING_ELSE"}})", std::nullopt, true},
        Case{"", std::nullopt, false}}) {
    SCOPED_TRACE(c.file);
    // Each pass starts without leftovers; the last case depends on there being no launch file.
    std::filesystem::remove_all(Folder());
    if (!c.file.empty()) {
      std::filesystem::create_directories(Folder());
      std::ofstream(Folder() / "launch.json") << c.file;
    }
    // The launch file has to be in place before this, since it is consumed during start-up.
    Start();
    ASSERT_TRUE(Loaded()) << console_.Dump();
    EXPECT_EQ(manager_->notificationReceived.has_value(), c.received);
    EXPECT_EQ(manager_->launchType, c.type);
    EXPECT_FALSE(std::filesystem::exists(Folder() / "launch.json")) << "reported once";
  }
}

TEST_F(NotificationManagerTest, ABrokenLaunchFileIsDroppedWithAClearMessage) {
  // The first is not JSON at all. The second parses, but its "data" is a number instead of a
  // string, and the whole notification is dropped, unlike an unknown string, which is still
  // received.
  for (const char* broken : {"{not json", R"({"userInfo": {"data": 3}})"}) {
    SCOPED_TRACE(broken);
    std::filesystem::create_directories(Folder());
    std::ofstream(Folder() / "launch.json") << broken;
    // Otherwise the message logged in the first pass would satisfy the checks of the second.
    console_.lines.clear();
    Start();
    ASSERT_TRUE(Loaded()) << "start-up goes on\n" << console_.Dump();
    EXPECT_FALSE(manager_->notificationReceived);
    EXPECT_TRUE(console_.Has("[Notifications] Launch notification dropped: "));
    EXPECT_TRUE(console_.Has("launch.json")) << console_.Dump();
    EXPECT_FALSE(std::filesystem::exists(Folder() / "launch.json"));
  }
}

}  // namespace
