// The match window over an offline match of the harness: the banner, the clock and its final
// countdown, the scores in thirds and the window's life with the match.
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "game/screens/match/ui_end_game.h"
#include "game/screens/match/ui_pre_game.h"
#include "tests/game/screens/match/match_screens_fixture.h"

namespace match_screens_test {
namespace {

// Fractions are dropped, not rounded: 65.3 gives 65 whole seconds and so 1:05, and 9.9 gives 0:09.
// A time below zero shows as 0:00.
TEST(UIGameClock, ShowsMinutesAndTwoDigitSeconds) {
  const std::pair<float, const char*> cases[] = {{65.3f, "1:05"}, {9.9f, "0:09"},  {10.5f, "0:10"},
                                                 {60.0f, "1:00"}, {70.0f, "1:10"}, {0.0f, "0:00"},
                                                 {-1.0f, "0:00"}};
  for (const auto& [seconds, shown] : cases)
    EXPECT_EQ(game::UIGame::ClockText(seconds), shown) << seconds;
}

TEST(UIGameScore, CountsThirdsOfTheTitansHitPointsTaken) {
  const std::pair<float, int> cases[] = {{1.0f, 0}, {0.7f, 0}, {0.5f, 1}, {0.1f, 2}, {0.0f, 3}};
  for (const auto& [left, score] : cases) EXPECT_EQ(game::UIGame::Score(left), score) << left;
}

TEST_F(MatchScreensTest, BannerReadsReadyThenGoAndTheWindowFollowsTheMatch) {
  auto params = match_harness::TestBattleParams();
  params.GetReadyTime = 5.0f;
  device_->manager->SetBattleParams(params);
  game::UIPreGame* banner = game_->PreGame();
  ASSERT_NE(banner, nullptr);
  EXPECT_FALSE(game_->window()->IsVisible());

  device_->manager->Load();
  ASSERT_TRUE(RunUntil([&] { return banner->window()->IsVisible(); }));
  EXPECT_EQ(banner->label->text(), "Ready ?");
  EXPECT_EQ(TextAt(game_, "Score/Blue"), "0");
  EXPECT_EQ(TextAt(game_, "Score/Red"), "0");
  // The two waits close in on the change of label: it still reads "Ready ?" 2.9 seconds after the
  // banner appeared and "GO !" at 3.1.
  Seconds(2.9f);
  EXPECT_EQ(banner->label->text(), "Ready ?");
  Seconds(0.2f);
  EXPECT_EQ(banner->label->text(), "GO !");
  ASSERT_TRUE(RunUntil([&] { return device_->manager->Playing(); }));
  Seconds(1.0f);
  EXPECT_TRUE(game_->window()->IsVisible());
  EXPECT_FALSE(banner->window()->IsVisible());
  EXPECT_EQ(TextAt(game_, "TimeBox/Time"), game::UIGame::ClockText(device_->manager->TimeLeft()));

  // Damage to a titan scores for the other side.
  game::Titan* red = device_->manager->GetTitan(game::Team::Red);
  game::Titan* blue = device_->manager->GetTitan(game::Team::Blue);
  // Red keeps half, which gives Blue 1 point; Blue keeps a tenth, which gives Red 2. The different
  // shares would reveal scores shown on the wrong side.
  red->SetCurrentHitPoints(red->TotalHitPoints() * 0.5f);
  blue->SetCurrentHitPoints(blue->TotalHitPoints() * 0.1f);
  Frames();
  EXPECT_EQ(TextAt(game_, "Score/Blue"), "1");
  EXPECT_EQ(TextAt(game_, "Score/Red"), "2");

  device_->manager->FinishGame();
  Seconds(1.0f);
  EXPECT_FALSE(game_->window()->IsVisible());
}

TEST_F(MatchScreensTest, CountdownRunsOnceThroughTheLastTenSeconds) {
  auto params = match_harness::TestBattleParams();
  // Starting above ten seconds lets the test see the label hidden first: 1.5 seconds into play
  // about 11.5 are left.
  params.GameTime = 13;
  device_->manager->SetBattleParams(params);
  Play();
  auto* label =
      game_->transform()->Find("TimeFeedback")->gameObject()->GetComponent<engine::Text>();
  Seconds(1.5f);
  EXPECT_FLOAT_EQ(label->color().a, 0.0f) << "no countdown above ten seconds";
  // The later waits are counted from the moment "10" appears. They look half a second after a
  // change of number, at 0.5, 1.5 and 5.5 seconds, where 10, 9 and 5 are due, so a frame more or
  // less does not matter.
  ASSERT_TRUE(RunUntil([&] { return label->text() == "10"; }, 3.0f));
  Seconds(0.5f);
  // The text alone would not prove that the number can be seen, so its opacity and its scale are
  // checked as well.
  EXPECT_GT(label->color().a, 0.0f);
  EXPECT_GT(label->transform()->localScale().x, 0.0f);
  Seconds(1.0f);
  EXPECT_EQ(label->text(), "9");
  Seconds(4.0f);
  EXPECT_EQ(label->text(), "5");
}

}  // namespace
}  // namespace match_screens_test
