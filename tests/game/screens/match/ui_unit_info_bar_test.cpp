// The bars over the units of a match: taken from the pool of the unit's kind at its creation,
// following it on the screen, hidden by the fog, and back in their pools at the unit's defeat
// and at the end of the match.
#include <gtest/gtest.h>

#include "game/foundation/pools/pooleable_behaviour.h"
#include "game/screens/match/match_view.h"
#include "game/screens/match/ui_game_overlay.h"
#include "game/screens/match/ui_unit_info_bar.h"
#include "tests/game/screens/match/match_screens_fixture.h"

namespace match_screens_test {
namespace {

// Checks that the bars over the units follow their units and go back to their pools. SetUp starts
// play and keeps the overlay. The tests launch monsters through a team's controller, run frames so
// that the match can react, then compare the bar given by BarOf with the unit's position,
// visibility and hit points. The pools' use counts show separately whether a bar was handed back.
class InfoBarTest : public MatchScreensTest {
 protected:
  void SetUp() override {
    MatchScreensTest::SetUp();
    Play();
    overlay_ = game_->Overlay();
    ASSERT_NE(overlay_, nullptr);
  }
  // The name must be that of an object under the overlay that carries a PooleableBehaviour,
  // because the result of Find is dereferenced at once.
  game::PooleableBehaviour* Pool(const std::string& name) const {
    return overlay_->transform()
        ->Find(name)
        ->gameObject()
        ->GetComponent<game::PooleableBehaviour>();
  }
  // Bars are placed by their anchors, which are fractions of the parent rectangle, so they compare
  // directly with a viewport position.
  static glm::vec2 Anchor(game::UIUnitInfoBar* bar) { return bar->Rect()->anchorMin(); }
  static glm::vec2 Viewport(const glm::vec3& p) {
    return glm::vec2(game::MatchView::GetViewportPos(p));
  }
  // Spawns from the team's first controller at the centre, then runs two frames before asking for
  // the monster. Tests that use the result check it for null first.
  game::Monster* Launch(game::Team team) {
    auto* controller = device_->manager->MonsterControllers(team).front();
    controller->Spawn(
        device_->Arena()->GetSpawnLocator(game::SpawnLocator::SpawnSide::Center, team),
        device_->client->AllocateViewId(), 0.0f);
    Frames(2);
    return controller->GetMonster();
  }
  game::UIGameOverlay* overlay_ = nullptr;
};

TEST_F(InfoBarTest, TitanBarsSitAtTheirPivotsAndIgnoreTheFog) {
  EXPECT_EQ(Pool("TitanInfoBarPool")->UsedItemCount(), 2);
  game::Titan* blue = device_->manager->GetTitan(game::Team::Blue);
  game::Titan* red = device_->manager->GetTitan(game::Team::Red);
  auto* blueBar = overlay_->BarOf(blue);
  auto* redBar = overlay_->BarOf(red);
  ASSERT_NE(blueBar, nullptr);
  ASSERT_NE(redBar, nullptr);
  Frames();
  // The two titans use different pivots: Position for Blue, UpperPosition for Red.
  EXPECT_EQ(Anchor(blueBar), Viewport(blue->Position()));
  EXPECT_EQ(Anchor(redBar), Viewport(red->UpperPosition()));
  red->SetVisible(false);
  Frames();
  EXPECT_FLOAT_EQ(redBar->GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
  // No frame runs before the check, so the fill has to change within this call.
  red->SetCurrentHitPoints(red->TotalHitPoints() * 0.25f);
  EXPECT_FLOAT_EQ(static_cast<game::UITitanInfoBar*>(redBar)->fill->fillAmount(), 0.25f);
}

TEST_F(InfoBarTest, MonsterBarsShowLevelChargeMarksAndTheFog) {
  game::Monster* mine = Launch(game::Team::Blue);
  ASSERT_NE(mine, nullptr);
  // The cast fails on a bar of another kind, so the assertion below covers both a missing and a
  // wrong bar.
  auto* bar = dynamic_cast<game::UIMonsterInfoBar*>(overlay_->BarOf(mine));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->levelValue->text(), "1");
  auto separators = bar->energySeparators->GetUsedItems<engine::Image>();
  ASSERT_EQ(separators.size(), 2u) << "a skill of cost 3 has two separators";
  auto anchor = [](engine::Image* s) {
    return engine::AsRectTransform(s->transform())->anchorMin().x;
  };
  // Separators split the bar evenly: a cost of 3 puts them at 1/3 and 2/3.
  EXPECT_NEAR(anchor(separators[0]), 1.0f / 3.0f, 1e-6);
  EXPECT_NEAR(anchor(separators[1]), 2.0f / 3.0f, 1e-6);
  Frames();
  EXPECT_EQ(Anchor(bar), Viewport(mine->UpperPosition()));

  // The opponent's monster, far from every Blue unit, is fogged: its bar hides.
  game::Monster* theirs = Launch(game::Team::Red);
  ASSERT_NE(theirs, nullptr);
  Frames(2);
  auto* theirBar = overlay_->BarOf(theirs);
  ASSERT_NE(theirBar, nullptr);
  EXPECT_FALSE(theirs->IsVisible());
  EXPECT_FLOAT_EQ(theirBar->GetComponent<engine::CanvasGroup>()->alpha(), 0.0f);
  theirs->SetVisible(true);
  EXPECT_FLOAT_EQ(theirBar->GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);

  // Defeated: the bar goes back to its pool and hears the unit no more.
  game::PooleableBehaviour* pool = Pool("MonsterInfoBarPool");
  // Other bars may be in use, so the test compares with this count and not with zero.
  const int used = pool->UsedItemCount();
  mine->Defeat(nullptr);
  EXPECT_EQ(overlay_->BarOf(mine), nullptr);
  EXPECT_EQ(pool->UsedItemCount(), used - 1);
  // The pool keeps the returned object alive, which is why the bar can still be asked for its
  // unit.
  EXPECT_EQ(bar->Unit(), nullptr);
}

TEST_F(InfoBarTest, EveryBarIsBackInItsPoolWhenTheMatchFinishes) {
  Launch(game::Team::Blue);
  Launch(game::Team::Red);
  // The titans alone account for two bars, so more than two proves that a monster's bar is out
  // before the match ends.
  EXPECT_GT(overlay_->BarCount(), 2u);
  device_->manager->FinishGame();
  Frames();
  EXPECT_EQ(overlay_->BarCount(), 0u);
  // An empty overlay does not prove that the bars were returned, so each pool is asked as well.
  for (const char* pool : {"SimpleInfoBarPool", "MonsterInfoBarPool", "TitanInfoBarPool"})
    EXPECT_EQ(Pool(pool)->UsedItemCount(), 0) << pool;
}

}  // namespace
}  // namespace match_screens_test
