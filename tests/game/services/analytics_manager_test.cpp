// The analytics facade as the stand-ins record it: sinks and sources mirrored as social app
// events (a zero amount included), the tutorial event with the step it names and the step the
// player is at, reported errors, and the user id set once per run.
#include "game/services/analytics_manager.h"

#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/services/tutorial_manager.h"
#include "tests/game/services/services_scene.h"
#include "tests/game/services/services_test_support.h"

namespace {

using nlohmann::json;

class AnalyticsManagerTest : public services_test::ServicesFixture {
 protected:
  // Drops the engine while the members of the base fixture still exist; they are destroyed only
  // after this body has run.
  ~AnalyticsManagerTest() override { engine_.reset(); }

  // Reads one JSON value per line. A service that has written no file gives an empty list, and a
  // line that is not valid JSON throws.
  std::vector<json> Lines(const char* service) {
    std::vector<json> lines;
    std::ifstream in(persistent_ / service / "events.jsonl");
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
  }
};

TEST_F(AnalyticsManagerTest, SinksSourcesTutorialAndErrorsReachBothServices) {
  NewEngine();
  game::AnalyticsManager* analytics = game::AnalyticsManager::GetInstance();
  ASSERT_NE(analytics, nullptr);
  game::TutorialManager* tutorial = game::TutorialManager::GetInstance();
  ASSERT_NE(tutorial, nullptr);
  // The player's step differs from the one passed to SendTutorialResult below, so that the two
  // cannot be mistaken for each other in the events.
  tutorial->TutorialStep = game::TutorialSteps::STEP::GAME_1;

  analytics->Sink("OpenEgg", "EggsSection", 0, "EC");
  analytics->Source("gold_small", "GoldBundle", 100.0f, "MR");
  analytics->SendTutorialResult("Start", static_cast<int>(game::TutorialSteps::STEP::EGG_CREATION));
  // The placeholder is filled in before the message is recorded, so both the event and the console
  // show the finished text.
  analytics->Error("[Store] Purchase error: {0}", "card declined");

  const auto events = Lines("analytics");
  // The four calls above give one event each, in call order; the indices below depend on that.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0], (json{{"type", "resource"},
                             {"flow", "sink"},
                             {"currency", "EC"},
                             {"amount", 0.0f},
                             {"itemType", "EggsSection"},
                             {"itemId", "OpenEgg"}}));
  EXPECT_EQ(events[1].at("flow"), "source");
  EXPECT_EQ(events[1].at("amount"), 100.0f);
  EXPECT_EQ(events[2].at("name"), "Tutorial:Step02:Start");
  EXPECT_EQ(events[3].at("message"), "[Store] Purchase error: card declined");
  EXPECT_EQ(events[3].at("severity"), 3);
  EXPECT_TRUE(console_.Has("[Store] Purchase error: card declined"));

  const auto social = Lines("social");
  // One event fewer than above: the reported error is not mirrored to the social service.
  ASSERT_EQ(social.size(), 3u);
  EXPECT_EQ(social[0].at("name"), "fb_mobile_spent_credits");
  EXPECT_EQ(social[0].at("value"), 0.0f) << "a zero sink is still sent";
  EXPECT_EQ(social[0].at("parameters"), (json{{"fb_content_id", "OpenEgg"},
                                              {"fb_content_type", "EggsSection"},
                                              {"fb_currency", "EC"}}));
  EXPECT_EQ(social[1].at("name"), "RecievedCredits");
  EXPECT_EQ(social[2].at("name"), "fb_mobile_tutorial_completion");
  // The key is missing altogether, whereas the zero sink above carries it with the value 0.
  EXPECT_FALSE(social[2].contains("value"));
  EXPECT_EQ(social[2].at("parameters"), (json{{"fb_tutorial_progress", "Start"},
                                              {"fb_tutorial_name", "EGG_CREATION"},
                                              {"fb_tutorial_step", 1}}));
}

TEST_F(AnalyticsManagerTest, TheUserIdIsSetOnceAtTheFirstPlayerDataLoad) {
  NewEngine();
  auto scene = services_test::MakeServicesScene();
  ASSERT_NE(game::AnalyticsManager::GetInstance(), nullptr);  // made before the load
  ASSERT_TRUE(PumpUntil([&] { return scene.Loaded(); })) << console_.Dump();
  // Raises the load event once more by hand; the list below must still hold one user event, so a
  // repeated load sends no second id.
  scene.backend->OnPlayerDataLoaded.Raise(game::PlayerCombinedInfo{});
  std::vector<json> users;
  for (const auto& e : Lines("analytics"))
    if (e.at("type") == "user") users.push_back(e);
  ASSERT_EQ(users.size(), 1u);
  EXPECT_EQ(users[0].at("id"), scene.backend->PlayerID());
}

}  // namespace
