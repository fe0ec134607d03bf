// The discard panel by taps on its cards and its ready button, and its choice at the time-out.
#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "game/screens/match/ui_discard_monsters.h"
#include "game/screens/menu/ui_monster_item.h"
#include "tests/game/screens/match/match_screens_fixture.h"

namespace match_screens_test {
namespace {

using Assets = game::GetGameAssetsResult;

// Builds five monsters whose code is the prefix plus the slot and whose level is one above the
// slot: with prefix "t", slot 0 is t0 at level 1 and slot 4 is t4 at level 5. A code therefore
// tells both whose monster it is and which slot it came from, which is what the order checks on
// the kept monsters rely on.
Assets::PlayerAssets Army(const std::string& id, const std::string& prefix) {
  Assets::PlayerAssets p;
  p.PlayerID = id;
  for (int i = 0; i < 5; ++i)
    p.Monsters.push_back({prefix + std::to_string(i), std::to_string(i), i + 1});
  return p;
}

class DiscardTest : public MatchScreensTest {
 protected:
  void SetUp() override {
    MatchScreensTest::SetUp();
    // Draw() gives a reference to a function that outlives the test, so its value is kept here and
    // put back in TearDown. Without that, a fixed draw set by one test would still be in force in
    // the next.
    draw_ = game::UIDiscardMonsters::Draw();
  }
  void TearDown() override { game::UIDiscardMonsters::Draw() = draw_; }

  // The panel over assets whose opponent entry comes first when `opponentFirst`.
  void Open(bool opponentFirst = false) {
    Assets assets;
    assets.Assets = {Army("me", "m"), Army("them", "t")};
    if (opponentFirst) std::swap(assets.Assets[0], assets.Assets[1]);
    engine::GameObject* go = engine::Instantiate(
        engine::Resources::Load("Screens/DiscardMonstersScreen"), canvas_->transform());
    panel_ = go->GetComponent<game::UIDiscardMonsters>();
    ASSERT_NE(panel_, nullptr);
    // The handler copies the assets, so the result can still be read once the panel is gone, and
    // the counter shows both that nothing was handed over early and that a confirmation comes
    // once. It is added before Init, so no call can be missed.
    panel_->OnDiscardReady.Add([this](const Assets& a) {
      handed_ = a;
      ++ready_;
    });
    panel_->Init(assets, "me");
    Frames();
  }
  void TapCard(int slot) {
    Tap(CentreOf(panel_->monsters[static_cast<std::size_t>(slot)]->picture->gameObject()));
  }
  // A card counts as chosen when its picture carries the panel's own grey material, so the check
  // follows what the player sees and not some internal list.
  bool Greyed(int slot) const {
    return panel_->monsters[static_cast<std::size_t>(slot)]->picture->material ==
           panel_->greyScaleMat;
  }
  // Picks the entry by player id, so it works in whichever order the two entries were given, and
  // keeps the monsters' order. The result is empty until the panel has handed its assets over.
  std::vector<std::string> KeptCodes() const {
    std::vector<std::string> codes;
    for (const auto& entry : handed_.Assets)
      if (entry.PlayerID == "them")
        for (const auto& m : entry.Monsters) codes.push_back(m.Code);
    return codes;
  }

  game::UIDiscardMonsters* panel_ = nullptr;
  Assets handed_;
  int ready_ = 0;
  std::function<int(int)> draw_;
};

TEST_F(DiscardTest, TwoCardsChosenByTapsLeaveTheOpponentThreeMonstersInOrder) {
  Open();
  engine::Button* ready = panel_->readyButton.Get();
  EXPECT_EQ(panel_->monsters[3]->State().Code, "t3");
  TapCard(0);
  EXPECT_FALSE(Greyed(0)) << "the leader cannot be chosen";
  TapCard(1);
  EXPECT_FALSE(ready->interactable());
  TapCard(2);
  EXPECT_TRUE(ready->interactable());
  EXPECT_TRUE(Greyed(1));
  EXPECT_TRUE(Greyed(2));
  TapCard(3);
  EXPECT_FALSE(Greyed(2)) << "a third choice replaces the second";
  EXPECT_TRUE(Greyed(3));
  TapCard(3);
  EXPECT_FALSE(Greyed(3)) << "tapping a chosen card un-chooses it";
  EXPECT_FALSE(ready->interactable());
  // After the last tap just slot 1 was left chosen; slot 4 completes the pair, so t1 and t4 go and
  // t0, t2 and t3 remain.
  TapCard(4);
  Tap(CentreOf(ready->gameObject()));
  EXPECT_EQ(ready_, 1);
  EXPECT_EQ(KeptCodes(), (std::vector<std::string>{"t0", "t2", "t3"}));
  Frames();
  // The panel is looked up by name and not through panel_, which must not be used after the
  // confirmation.
  EXPECT_EQ(engine::GameObject::Find("DiscardMonstersScreen(Clone)"), nullptr);
}

TEST_F(DiscardTest, TheOpponentIsFoundByPlayerIdWhereverItsEntryStands) {
  Open(true);
  EXPECT_EQ(panel_->monsters[1]->State().Code, "t1");
  EXPECT_EQ(panel_->monsters[1]->State().Level, 2);
  TapCard(1);
  TapCard(4);
  Tap(CentreOf(panel_->readyButton->gameObject()));
  EXPECT_EQ(KeptCodes(), (std::vector<std::string>{"t0", "t2", "t3"}));
}

TEST_F(DiscardTest, TheTimeOutChoosesTwoDifferentNonLeaderSlots) {
  // Always the last candidate: slot 4, then slot 3.
  game::UIDiscardMonsters::Draw() = [](int count) { return count - 1; };
  Open();
  TapCard(1);
  // The time-out lies near 20 seconds: with about half a second left the text still reads 1, so it
  // rounds up, and at about 20.1 seconds it reads 0 and the choice is made.
  Seconds(19.5f);
  EXPECT_EQ(panel_->timeText->text(), "1");
  EXPECT_EQ(ready_, 0);
  Seconds(0.6f);
  EXPECT_EQ(panel_->timeText->text(), "0");
  EXPECT_FALSE(Greyed(1)) << "a single choice is dropped";
  EXPECT_TRUE(Greyed(4));
  EXPECT_TRUE(Greyed(3));
  EXPECT_EQ(ready_, 0) << "the choice stays visible for a second";
  Seconds(1.1f);
  EXPECT_EQ(ready_, 1);
  // Slot 1, tapped before the time-out, is among the kept monsters: the draw replaces an
  // incomplete choice and does not add to it.
  EXPECT_EQ(KeptCodes(), (std::vector<std::string>{"t0", "t1", "t2"}));
}

TEST_F(DiscardTest, AFullChoiceAtTheTimeOutIsConfirmedAsItIs) {
  // The draw fails the test if it is called at all; the return value is there just to satisfy the
  // signature.
  game::UIDiscardMonsters::Draw() = [](int) -> int {
    ADD_FAILURE() << "nothing to draw";
    return 0;
  };
  Open();
  TapCard(2);
  TapCard(4);
  // One wait covers the 20 seconds of choosing and the second for which the choice stays visible,
  // with a little to spare.
  Seconds(21.2f);
  EXPECT_EQ(ready_, 1);
  EXPECT_EQ(KeptCodes(), (std::vector<std::string>{"t0", "t1", "t3"}));
}

}  // namespace
}  // namespace match_screens_test
