// The Monsters page by taps on the embedded backend: the army and collection cards, the options
// menu by a card's place, make-leader and use saved with "UpdateBattleArmy" and found again by
// the next run, selection mode ended by leaving the page, and the detail popup's stats and
// level-up.
#include <gtest/gtest.h>

#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/foundation/extensions/culture_info.h"
#include "game/screens/menu/ui_menu_section.h"
#include "game/screens/menu/ui_monster_info_popup.h"
#include "game/screens/menu/ui_monster_item.h"
#include "game/screens/menu/ui_monsters.h"
#include "game/services/monster_manager.h"
#include "tests/game/screens/menu/menu_fixture.h"

namespace menu_test {
namespace {

const std::string kPage = "UI/UI Canvas/Menu/Pages/Sections/Monsters/";

class MonstersPage : public MenuTest {
 protected:
  // A fresh account, given on the server a sixth monster and two more cards of its leader,
  // then started again so that its collection holds them.
  void SetUp() override {
    MenuTest::SetUp();
    UseSettableServerClock();
    BootToMenu();
    EditPlayerOnServer([](backend::server::PlayerState& player) {
      player.GrantMonster("02-001");
      player.GrantMonster("01-000");
      player.GrantMonster("01-000");
    });
    Reboot();
    OpenPage();
  }
  void OpenPage() {
    Tap("UI/UI Canvas/Menu/Bar/Monsters Button");
    Advance(1.0f);
    page_ = game::UIMenuSection::Get<game::UIMonsters>();
    ASSERT_NE(page_, nullptr);
    menu_ = page_->monsterOptionsMenu.Get();
  }

  game::UIMonsterItem* ArmyCard(int slot) {
    return page_->battleArmyContainer->GetChild(slot)
        ->gameObject()
        ->GetComponent<game::UIMonsterItem>();
  }
  game::UIMonsterItem* Card(const std::string& code) {
    for (const auto& [monster, card] : game::MonsterManager::GetInstance().monstersUIBinding)
      if (monster->Code() == code) return card;
    return nullptr;
  }
  std::string Army() {
    std::string codes;
    for (const auto& [slot, monster] : game::MonsterManager::GetInstance().battleArmyMonsters)
      codes += std::to_string(slot) + ":" + monster->Code() + " ";
    return codes;
  }
  bool Shown(engine::Component* c) { return c->gameObject()->activeInHierarchy(); }
  std::string Text(const engine::Ref<engine::Text>& t) { return t->text(); }

  game::UIMonsters* page_ = nullptr;
  game::UIMonsterOptionsMenu* menu_ = nullptr;
};

TEST_F(MonstersPage, TheOptionsMenuOffersWhatTheCardsPlaceAllows) {
  EXPECT_EQ(ArmyCard(0)->nameLabel->text(), "Pebble Slinger");
  // Owned monsters lead the collection; a card not owned shows its locked look and no menu.
  game::UIMonsterItem* first =
      page_->collectionContainer->GetChild(0)->gameObject()->GetComponent<game::UIMonsterItem>();
  EXPECT_EQ(first->Monster()->Code(), "02-001");
  game::UIMonsterItem* locked = nullptr;
  for (int i = 0; i < page_->collectionContainer->childCount() && !locked; ++i) {
    auto* item =
        page_->collectionContainer->GetChild(i)->gameObject()->GetComponent<game::UIMonsterItem>();
    if (item && !item->IsAvailable()) locked = item;
  }
  ASSERT_NE(locked, nullptr) << "the start collection leaves monsters to find";
  EXPECT_TRUE(locked->unavailableGroup->activeSelf());
  Tap(locked);
  EXPECT_FALSE(Shown(menu_));

  struct Case {
    std::string code;
    std::string info;  // the info button's text
    bool use, leader;
  };
  // The leader has two spare cards, which its next level needs: the button reads "Upgrade".
  for (const Case& c : {Case{"01-000", "Upgrade", false, false},
                        Case{"01-001", "Info", false, true}, Case{"02-001", "Info", true, false}}) {
    Tap(Card(c.code));
    ASSERT_TRUE(Shown(menu_)) << c.code;
    EXPECT_EQ(menu_->infoButton->transform()
                  ->GetChild(0)
                  ->gameObject()
                  ->GetComponent<engine::Text>()
                  ->text(),
              c.info)
        << c.code;
    EXPECT_EQ(Shown(menu_->useButton.Get()), c.use) << c.code;
    EXPECT_EQ(Shown(menu_->leaderButton.Get()), c.leader) << c.code;
    // A second tap on the same card (after its tap punch) closes the menu and clears the
    // selection.
    Advance(0.2f);
    Tap(Card(c.code));
    EXPECT_FALSE(Shown(menu_)) << c.code;
    EXPECT_EQ(game::MonsterManager::GetInstance().SelectedMonster, nullptr);
    Advance(0.2f);
  }
}

TEST_F(MonstersPage, MakeLeaderAndUseAreSavedAndFoundByTheNextRun) {
  // Make the army's second monster the leader.
  Tap(ArmyCard(1));
  Tap(menu_->leaderButton.Get());
  Advance(0.8f);
  EXPECT_EQ(ArmyCard(0)->nameLabel->text(), "Tide Caller");
  EXPECT_EQ(ArmyCard(1)->nameLabel->text(), "Pebble Slinger");

  // Use the collection's owned monster in army slot 2: it flies to the middle, the collection
  // hides, and the army card tapped next is the slot it takes.
  Tap(Card("02-001"));
  Tap(menu_->useButton.Get());
  Advance(0.6f);
  EXPECT_FALSE(page_->collectionContainer->gameObject()->activeSelf());
  EXPECT_TRUE(page_->monsterSelectionMenu->gameObject()->activeSelf());
  Tap(ArmyCard(2));
  Advance(0.8f);
  EXPECT_FALSE(page_->monsterSelectionMenu->gameObject()->activeSelf());
  EXPECT_TRUE(page_->collectionContainer->gameObject()->activeSelf());
  EXPECT_EQ(ArmyCard(2)->nameLabel->text(), "Orbweaver");
  EXPECT_EQ(Card("02-000")->transform()->parent(), page_->collectionContainer.Get());
  const std::string army = "0:01-001 1:01-000 2:02-001 3:03-000 4:04-000 ";
  EXPECT_EQ(Army(), army);
  Advance(1.0f);

  // The next run places the army as "UpdateBattleArmy" saved it.
  Reboot();
  OpenPage();
  EXPECT_EQ(Army(), army);
  EXPECT_EQ(ArmyCard(2)->nameLabel->text(), "Orbweaver");
}

TEST_F(MonstersPage, LeavingThePageEndsSelectionMode) {
  Tap(Card("02-001"));
  Tap(menu_->useButton.Get());
  Advance(0.6f);
  ASSERT_TRUE(page_->monsterSelectionMenu->gameObject()->activeSelf());
  Tap("UI/UI Canvas/Menu/Bar/Eggs Button");
  Advance(1.0f);
  EXPECT_FALSE(page_->monsterSelectionMenu->gameObject()->activeSelf());
  EXPECT_TRUE(page_->collectionContainer->gameObject()->activeSelf());
  EXPECT_FALSE(menu_->isOnSelectionMenu());
  // Back on the page, tapping an army card opens its menu instead of placing a monster.
  OpenPage();
  Tap(ArmyCard(3));
  EXPECT_TRUE(Shown(menu_));
  EXPECT_EQ(Army(), "0:01-000 1:01-001 2:02-000 3:03-000 4:04-000 ");
}

TEST_F(MonstersPage, TheDetailPopupShowsTheStatsAndLevelsUp) {
  game::UIMonsterInfoPopUp* popup = menu_->infoPopUp.Get();
  // An army monster without spare cards: its stats, and no level-up.
  Tap(ArmyCard(1));
  Tap(menu_->infoButton.Get());
  ASSERT_TRUE(Shown(popup));
  EXPECT_FALSE(Shown(menu_));
  EXPECT_EQ(Text(popup->monsterName), "Tide Caller");
  EXPECT_EQ(Text(popup->level), "1");
  EXPECT_EQ(Text(popup->damage), "40 - 57");
  EXPECT_EQ(Text(popup->attackSpeed), "1.1 sec");
  EXPECT_EQ(Text(popup->criticalChance), "10%");
  EXPECT_EQ(Text(popup->range), "1.5");
  EXPECT_EQ(Text(popup->quorinCounter), "0/2");
  EXPECT_EQ(Text(popup->upgradeCost), "100");
  EXPECT_FALSE(popup->upgradeButton->interactable());
  EXPECT_TRUE(Shown(popup->useButton.Get())) << "an army monster can be made the leader";
  Tap(popup->closeButton.Get());
  EXPECT_FALSE(Shown(popup));
  EXPECT_EQ(game::MonsterManager::GetInstance().SelectedMonster, nullptr);

  // The leader with its two spare cards levels up for 100 gold.
  Tap(ArmyCard(0));
  Tap(menu_->infoButton.Get());
  ASSERT_TRUE(Shown(popup));
  EXPECT_FALSE(Shown(popup->useButton.Get())) << "the leader has no use button";
  EXPECT_EQ(Text(popup->quorinCounter), "2/2");
  ASSERT_TRUE(popup->upgradeButton->interactable());
  const int hitPoints = ArmyCard(0)->Monster()->Profile.HitPoints;
  Tap(popup->upgradeButton.Get());
  ASSERT_TRUE(Pump([&] { return Text(popup->quorinCounter) == "0/4"; })) << Errors();
  Advance(1.0f);
  EXPECT_EQ(Text(popup->level), "2");
  EXPECT_EQ(Text(ArmyCard(0)->levelLabel), "2") << "the card's ring has typed the new level";
  EXPECT_GT(ArmyCard(0)->Monster()->Profile.HitPoints, hitPoints);
  EXPECT_EQ(ServerStorage()->Begin(false)->GetBalances(PlayerId())["MR"], 900);
  EXPECT_FALSE(popup->upgradeButton->interactable()) << "no cards left for level 3";
  EXPECT_EQ(ArmyCard(0)->Monster()->Profile.Level, 2);
}

TEST(MonsterInfoNumbers, StatsInTheCultureAndDescriptionPlaceholders) {
  EXPECT_EQ(game::UIMonsterInfoPopUp::FormatStat(0.15f * 100.0f), "15");
  EXPECT_EQ(game::UIMonsterInfoPopUp::FormatStat(1.1f), "1.1");
  EXPECT_EQ(game::UIMonsterInfoPopUp::FormatStat(2.5f), "2.5");
  const auto spanish = game::CultureInfo::GetCultureInfo("es-ES");
  const game::CultureInfo previous = game::CultureInfo::CurrentCulture();
  game::CultureInfo::SetCurrentCulture(spanish);
  EXPECT_EQ(game::UIMonsterInfoPopUp::FormatStat(2.5f), "2,5");
  game::CultureInfo::SetCurrentCulture(previous);
  EXPECT_EQ(game::UIMonsterInfoPopUp::ReplaceTags("{damage} now, {damage} later, {speed}",
                                                  {{"{damage}", "12"}, {"{speed}", "{damage}"}}),
            "12 now, 12 later, {damage}");
}

}  // namespace
}  // namespace menu_test
