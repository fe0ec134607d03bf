// Rewarded adverts through the game's adapter, on engine time: an advert finishes after the
// stand-in's delay, or fails when it is configured to; the outcome reaches OnAdResult.
#include "game/services/ads_manager.h"

#include <optional>

#include "game/services/platform_services.h"
#include "tests/game/services/services_test_support.h"

namespace {

class AdsManagerTest : public services_test::ServicesFixture {
 protected:
  ~AdsManagerTest() override { engine_.reset(); }
};

TEST_F(AdsManagerTest, TheAdvertEndsAfterItsDelayOrFailsWhenConfigured) {
  struct Case {
    bool fail;
    ads::ShowResult expected;
  };
  for (const Case c :
       {Case{false, ads::ShowResult::Finished}, Case{true, ads::ShowResult::Failed}}) {
    SCOPED_TRACE(c.fail);
    NewEngine();
    game::PlatformServices::Current().Ads().SetDef({2.0f, c.fail, true});
    game::AdsManager* ads = game::AdsManager::GetInstance();
    ASSERT_NE(ads, nullptr);
    EXPECT_TRUE(ads->IsAdAvailable());
    std::optional<ads::ShowResult> result;
    ads->OnAdResult.Add([&](ads::ShowResult r) { result = r; });
    Frames(2);
    ads->ShowAd();
    Frames(60);  // 1 s of the 2 s
    EXPECT_FALSE(result) << "still playing";
    Frames(70);
    EXPECT_EQ(result, c.expected);
  }
}

TEST_F(AdsManagerTest, NoAdvertReadyFailsAtOnceAndAnOutcomeWithoutSubscriberIsDropped) {
  NewEngine();
  game::PlatformServices::Current().Ads().SetDef({0.5f, false, false});
  game::AdsManager* ads = game::AdsManager::GetInstance();
  ASSERT_NE(ads, nullptr);
  EXPECT_FALSE(ads->IsAdAvailable());
  ads->ShowAd();  // nobody listens: nothing happens
  std::optional<ads::ShowResult> result;
  ads->OnAdResult.Add([&](ads::ShowResult r) { result = r; });
  ads->ShowAd();
  EXPECT_EQ(result, ads::ShowResult::Failed);
}

}  // namespace
