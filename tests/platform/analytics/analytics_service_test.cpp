#include "platform/analytics/analytics_service.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "tests/common/test_dir.h"

namespace {

TEST(AnalyticsService, EveryEventIsOneJsonLine) {
  analytics::AnalyticsService service(testing_support::TestDir() / "analytics");
  service.Initialize();
  service.AddDesignEvent("OpenEgg:Monster:01-000");
  service.AddDesignEvent("Game:Results:Bot", 1.0f);
  service.AddResourceEvent(analytics::ResourceFlow::Sink, "EC", 0.0f, "EggsSection", "OpenEgg");
  service.AddErrorEvent(analytics::ErrorSeverity::Error, "[Store] Purchase error: x");
  std::ifstream in(service.eventsFile());
  std::vector<nlohmann::json> events;
  for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(events.size(), 5u);
  EXPECT_FALSE(events[1].contains("value"));
  EXPECT_EQ(events[2].at("value"), 1.0f);
  EXPECT_EQ(events[3].at("flow"), "sink");
  EXPECT_EQ(events[3].at("amount"), 0.0f) << "a zero sink is still sent";
  EXPECT_EQ(events[4].at("severity"), 3);
}

}  // namespace
