/*
 * Checks the social client through the file it writes, one JSON object per line.
 */
#include "platform/social/social_client.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "tests/common/test_dir.h"

namespace {

TEST(SocialClient, InitialisesOnceAndRecordsAppEventsWithParameters) {
  social::SocialClient client(testing_support::TestDir());
  int completions = 0;
  client.Init([&] { ++completions; });
  client.Init([&] { ++completions; });
  EXPECT_EQ(completions, 2) << "a second init still completes";
  client.ActivateApp();
  client.LogAppEvent("fb_mobile_spent_credits", 30.0f,
                     {{"fb_content_id", "egg_common"}, {"fb_currency", "EC"}});
  // The client is still alive here, so each event must reach the file without waiting for its
  // destructor. Three lines after two Init calls mean that the second completed without recording
  // another event.
  std::ifstream in(client.eventsFile());
  std::vector<nlohmann::json> events;
  for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(events.size(), 3u) << "one init, one activation, one event";
  EXPECT_EQ(events[2].at("parameters").at("fb_content_id"), "egg_common");
  EXPECT_EQ(events[2].at("value"), 30.0f);
}

}  // namespace
