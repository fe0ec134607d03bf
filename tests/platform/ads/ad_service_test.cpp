/*
 * Runs the ad service on time that the test advances by hand, so a two-second ad needs no real
 * waiting. Outcomes arrive through the callback given to Show, and a settings file in the
 * service's folder can override its options.
 */
#include "platform/ads/ad_service.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "tests/common/test_dir.h"

namespace {

TEST(AdService, FinishesAfterItsDelayOrFailsWhenConfigured) {
  struct Case {
    bool fail;
    ads::ShowResult expected;
  };
  for (const Case c :
       {Case{false, ads::ShowResult::Finished}, Case{true, ads::ShowResult::Failed}}) {
    ads::AdService service(testing_support::TestDir(c.fail ? "fail" : "ok"), {2.0f, c.fail, true});
    std::optional<ads::ShowResult> result;
    service.Show("rewardedVideo", [&](ads::ShowResult r) { result = r; });
    service.Advance(1.5f);
    EXPECT_FALSE(result) << "still playing";
    // A second request while one plays fails at once and leaves the first playing.
    std::optional<ads::ShowResult> second;
    service.Show("rewardedVideo", [&](ads::ShowResult r) { second = r; });
    EXPECT_EQ(second, ads::ShowResult::Failed);
    // 1.5 + 0.5 reaches the two-second delay exactly, and that already ends the ad. The failing
    // case reports after the same delay.
    service.Advance(0.5f);
    EXPECT_EQ(result, c.expected);
    EXPECT_FALSE(service.IsShowing());
  }
}

TEST(AdService, SettingsFileOverridesAndEventsAreRecorded) {
  const auto dir = testing_support::TestDir();
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before the service is built.
  std::ofstream(dir / "settings.json") << R"({"delaySeconds": 0, "ready": false})";
  ads::AdService service(dir);
  EXPECT_FALSE(service.IsReady());
  std::optional<ads::ShowResult> result;
  service.Show("rewardedVideo", [&](ads::ShowResult r) { result = r; });
  // No Advance() is needed: a service that isn't ready answers inside Show().
  EXPECT_EQ(result, ads::ShowResult::Failed);
  std::ifstream events(service.eventsFile());
  std::string line;
  int lines = 0;
  while (std::getline(events, line)) ++lines;
  EXPECT_EQ(lines, 2) << "the request and its outcome";
}

}  // namespace
