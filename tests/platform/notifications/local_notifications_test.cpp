#include "platform/notifications/local_notifications.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/common/test_dir.h"

namespace {

nlohmann::json ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in);
}

TEST(LocalNotifications, ScheduledListIsKeptInItsFileAndCancelledWhole) {
  notifications::LocalNotificationService service(testing_support::TestDir());
  notifications::LocalNotification n;
  n.title = "T";
  n.body = "Your egg is ready";
  n.fireDate = 1'900'000'000;
  n.repeat = notifications::RepeatInterval::Week;
  n.userInfo["data"] = "ID_READY_EGG";
  ASSERT_TRUE(service.Schedule(n));
  n.repeat = notifications::RepeatInterval::Day;
  ASSERT_TRUE(service.Schedule(n));
  auto list = ReadFile(service.scheduledFile());
  ASSERT_EQ(list.size(), 2u);
  const auto back = notifications::FromJson(list[0]);
  EXPECT_EQ(back.body, n.body);
  EXPECT_EQ(back.repeat, notifications::RepeatInterval::Week);
  EXPECT_EQ(back.userInfo.at("data"), "ID_READY_EGG");
  ASSERT_TRUE(service.CancelAll());
  EXPECT_TRUE(ReadFile(service.scheduledFile()).empty()) << "repeating ones included";
}

TEST(LocalNotifications, LaunchFileIsReportedOnceAndABrokenOneIsDropped) {
  notifications::LocalNotificationService service(testing_support::TestDir());
  std::optional<notifications::LocalNotification> launched;
  service.SetLaunchHandler([&](const auto& n) { launched = n; });
  EXPECT_FALSE(service.CheckLaunch());

  std::ofstream(service.launchFile()) << R"({"userInfo": {"data": "ID_OPEN_EGG"}})";
  EXPECT_TRUE(service.CheckLaunch());
  ASSERT_TRUE(launched);
  EXPECT_EQ(launched->userInfo.at("data"), "ID_OPEN_EGG");
  EXPECT_FALSE(service.CheckLaunch()) << "reported once";

  launched.reset();
  std::ofstream(service.launchFile()) << "{not json";
  EXPECT_FALSE(service.CheckLaunch());
  EXPECT_FALSE(launched);
  EXPECT_FALSE(std::filesystem::exists(service.launchFile()));
}

}  // namespace
