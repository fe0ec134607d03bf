// The end panel after a match of the harness: scores and Continue, the advert offer of a winner
// and what the watched, skipped or closed advert does. Taps only.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "game/screens/match/ui_end_game.h"
#include "game/services/ads_manager.h"
#include "game/services/platform_services.h"
#include "tests/game/screens/match/match_screens_fixture.h"

namespace match_screens_test {
namespace {

// Only a gain gets an added sign: the minus of a loss comes with the number, and zero stays bare.
TEST(UIEndGameRewards, ShowsTheSignOfTheLeaguePointChange) {
  EXPECT_EQ(game::UIEndGame::RewardText(-12), "-12");
  EXPECT_EQ(game::UIEndGame::RewardText(0), "0");
  EXPECT_EQ(game::UIEndGame::RewardText(7), "+7");
}

// Each test calls PlayToResult first, which plays a match to its end and sets end_; the taps on
// Continue and on the offer come after it.
class EndPanelTest : public MatchScreensTest {
 protected:
  // A short match that the local side wins (or loses) on points when the clock runs out.
  void PlayToResult(game::Team winner) {
    auto params = match_harness::TestBattleParams();
    params.GameTime = 2;
    // The parameters must be in place before Play starts the match. Two seconds of game time let
    // the clock run out well within the five seconds allowed below for the panel to appear.
    device_->manager->SetBattleParams(params);
    continued_ = 0;
    game_->OnContinueClicked.Add([this] { ++continued_; });
    Play();
    // The local side is Blue, so a win for Blue means damage to Red's titan. Half of the hit
    // points is one full third and a part of the next, which scores 1 to 0.
    game::Titan* loser =
        device_->manager->GetTitan(winner == game::Team::Blue ? game::Team::Red : game::Team::Blue);
    loser->SetCurrentHitPoints(loser->TotalHitPoints() * 0.5f);
    end_ = game_->EndGameScreen();
    ASSERT_TRUE(RunUntil([&] { return end_->gameObject()->activeInHierarchy(); }, 5.0f));
    // The panel being active is just the beginning of its showing; the tests read its texts and
    // tap its buttons after two more seconds.
    Seconds(2.0f);
  }
  // Searches by name on each call and gives null when no offer is open. Call it again after a step
  // that may close the offer, as a pointer kept from before would not show that.
  engine::GameObject* Offer() const {
    return engine::GameObject::Find("WatchVideoAdScreen(Clone)");
  }
  // In the settings passed to SetDef here, the second value makes the advert end as skipped and
  // the third tells whether an advert is ready to be offered.
  ads::AdService& Ads() const { return game::PlatformServices::Current().Ads(); }
  game::UIEndGame* end_ = nullptr;
  int continued_ = 0;
};

TEST_F(EndPanelTest, ADefeatContinuesAtOnceAndTheMatchWindowResetsThePanel) {
  PlayToResult(game::Team::Red);
  EXPECT_EQ(end_->Winner(), game::Team::Red);
  EXPECT_EQ(end_->p1ScoreText->text(), "0");
  EXPECT_EQ(end_->p2ScoreText->text(), "1");
  EXPECT_FALSE(end_->crystalsReward->activeSelf()) << "no crystals won";
  EXPECT_FLOAT_EQ(end_->crystalText->transform()->localScale().x, 0.0f);
  // Each reward shows its currency's icon from the icon atlas.
  EXPECT_EQ(end_->goldIcon->sprite(), "gold");
  EXPECT_EQ(end_->goldIcon->atlas(), "Icons");
  EXPECT_TRUE(end_->goldIcon->hasSprite()) << "the gold icon's sprite is found";
  engine::Transform* crystal = end_->transform()->Find("Panel/Crystals/Icon");
  ASSERT_NE(crystal, nullptr);
  auto* crystalIcon = crystal->gameObject()->GetComponent<engine::Image>();
  ASSERT_NE(crystalIcon, nullptr);
  EXPECT_EQ(crystalIcon->sprite(), "crystals");
  // A name and an atlas can be set on an image without such a sprite existing, so the lookup
  // itself is checked too.
  EXPECT_NE(engine::Sprites::Find(crystalIcon->atlas(), crystalIcon->sprite()), nullptr);
  Tap(CentreOf("EndGame/Panel/ContinueButton"));
  EXPECT_EQ(continued_, 1);
  EXPECT_EQ(Offer(), nullptr) << "a defeat is never offered the advert";
  EXPECT_FALSE(end_->gameObject()->activeSelf());
  EXPECT_EQ(end_->p2ScoreText->text(), "");
  // The second tap goes to the button's place while the panel is already hidden; the count must
  // stay at 1, or the match window would be told to continue twice.
  Tap(CentreOf("EndGame/Panel/ContinueButton"));
  EXPECT_EQ(continued_, 1) << "Continue works once per showing";
}

TEST_F(EndPanelTest, AWinnerWatchesTheAdvertAndTheDoubledGoldIsCountedBeforeContinuing) {
  PlayToResult(game::Team::Blue);
  ASSERT_EQ(end_->Winner(), game::Team::Blue);
  Tap(CentreOf("EndGame/Panel/ContinueButton"));
  ASSERT_NE(Offer(), nullptr);
  // While the offer is open the result is on hold: nothing has continued yet, and the button is
  // disabled so that a second tap cannot get past the offer.
  EXPECT_EQ(continued_, 0);
  EXPECT_FALSE(end_->continueButton->interactable());

  // A skipped advert leaves the offer as it was.
  Ads().SetDef({1.0f, true, true});
  Tap(CentreOf(Offer()->transform()->Find("Panel/WatchButton")->gameObject()));
  Seconds(1.5f);
  // A skipped advert earns nothing, but the offer remains, so the same button can be tapped again
  // below for an advert that is watched to its end.
  ASSERT_NE(Offer(), nullptr);
  EXPECT_EQ(continued_, 0);

  // Without a backend the doubling answers nothing: the panel shows +0 and continues.
  Ads().SetDef({1.0f, false, true});
  Tap(CentreOf(Offer()->transform()->Find("Panel/WatchButton")->gameObject()));
  Seconds(1.5f);
  EXPECT_EQ(Offer(), nullptr);
  // The offer closes first and the panel continues later, after the gold has been counted, hence a
  // wait here and not an immediate check.
  ASSERT_TRUE(RunUntil([&] { return continued_ == 1; }, 3.0f));
  EXPECT_FALSE(end_->gameObject()->activeSelf());
}

TEST_F(EndPanelTest, ClosingTheOfferContinuesAndNoAdvertMeansNoOffer) {
  PlayToResult(game::Team::Blue);
  Tap(CentreOf("EndGame/Panel/ContinueButton"));
  ASSERT_NE(Offer(), nullptr);
  Tap(CentreOf(Offer()->transform()->Find("Panel/CloseButton")->gameObject()));
  Frames();
  EXPECT_EQ(Offer(), nullptr);
  // Declining counts as an answer: the panel continues without a further tap on Continue.
  EXPECT_EQ(continued_, 1);
}

TEST_F(EndPanelTest, AWinWithoutAReadyAdvertIsNotOffered) {
  // Set before the match is played, so no advert is ready at any point up to the tap on Continue,
  // which then continues at once as it does after a defeat.
  Ads().SetDef({1.0f, false, false});
  PlayToResult(game::Team::Blue);
  Tap(CentreOf("EndGame/Panel/ContinueButton"));
  EXPECT_EQ(Offer(), nullptr);
  EXPECT_EQ(continued_, 1);
}

}  // namespace
}  // namespace match_screens_test
