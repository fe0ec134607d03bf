/*
 * Drives the notification service through the files it keeps: a scheduled list, a list of shown
 * ones and a launch file that the test writes itself. Scheduling fills the first list, ShowDue
 * passes due entries on to the second, and CheckLaunch consumes the launch file.
 */
#include "platform/notifications/local_notifications.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/common/test_dir.h"

namespace {

// Parsing throws on a missing or malformed file, so cancelling and clearing have to leave valid
// JSON behind instead of deleting the file.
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
  // The second entry differs only in its repeat interval, so the expected size of 2 shows that
  // similar entries are not merged.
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

  // Only userInfo is given, so the other fields have to be optional when read. The temporary
  // stream closes at the end of the statement, before CheckLaunch opens the file.
  std::ofstream(service.launchFile()) << R"({"userInfo": {"data": "ID_OPEN_EGG"}})";
  EXPECT_TRUE(service.CheckLaunch());
  ASSERT_TRUE(launched);
  EXPECT_EQ(launched->userInfo.at("data"), "ID_OPEN_EGG");
  EXPECT_FALSE(service.CheckLaunch()) << "reported once";

  // Clears the first result, so that a handler call for the broken file would show.
  launched.reset();
  std::ofstream(service.launchFile()) << "{not json";
  EXPECT_FALSE(service.CheckLaunch());
  EXPECT_FALSE(launched);
  EXPECT_FALSE(std::filesystem::exists(service.launchFile()));
}

TEST(LocalNotifications, DueOnesAreShownRepeatingOnesStayAndClearingEmptiesTheTray) {
  notifications::LocalNotificationService service(testing_support::TestDir());
  notifications::LocalNotification once;
  once.fireDate = 1000;
  notifications::LocalNotification daily = once;
  daily.repeat = notifications::RepeatInterval::Day;
  notifications::LocalNotification later = once;
  later.fireDate = 5000;
  for (const auto& n : {once, daily, later}) ASSERT_TRUE(service.Schedule(n));
  // At 1500 the two entries due at 1000 are shown and the one due at 5000 waits. The daily one
  // moves to 1000 + 86400 = 87400 and keeps its place ahead of the later one.
  ASSERT_TRUE(service.ShowDue(1500));
  EXPECT_EQ(ReadFile(service.shownFile()).size(), 2u);
  const auto left = ReadFile(service.scheduledFile());
  ASSERT_EQ(left.size(), 2u) << "the one-shot is gone";
  EXPECT_EQ(notifications::FromJson(left[0]).fireDate, 1000 + 24 * 3600) << "next day";
  EXPECT_EQ(notifications::FromJson(left[1]).fireDate, 5000);
  ASSERT_TRUE(service.ClearShown());
  EXPECT_TRUE(ReadFile(service.shownFile()).empty());
  EXPECT_EQ(service.Scheduled().size(), 2u) << "clearing the tray cancels nothing";
}

}  // namespace
