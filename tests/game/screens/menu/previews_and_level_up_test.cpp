// The 3D set behind the menu (as render state) and the level-up popup, on the booted scene.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/screens/menu/ui_level_up_screen.h"
#include "game/screens/previews/ui_3d_view_manager.h"
#include "game/services/monster_manager.h"
#include "game/services/player_manager.h"
#include "game/services/titan_manager.h"
#include "game/services/title_manager.h"
#include "tests/game/screens/menu/menu_fixture.h"

namespace menu_test {
namespace {

// Boots to the menu and checks the 3D models and cameras behind it, then the popup that a level-up
// opens. Models arrive some frames after they are requested, so the tests pump frames until they
// exist before reading their transforms. Page buttons are tapped to see which cameras they switch,
// and the level-up test copies the titan's stats first so that it can work out the gains shown.
class MenuPreviews : public MenuTest {};

TEST_F(MenuPreviews, TitansStandFiveApartAndTheCameraFramesOneAtATime) {
  BootToMenu();
  game::UI3DViewManager* set = game::UI3DViewManager::GetInstance();
  ASSERT_NE(set, nullptr);
  game::UI3DTitans* titans = set->Titans();
  auto all = game::TitanManager::GetInstance().Titans();
  ASSERT_EQ(all.size(), 4u);
  // ModelOf gives null until a titan's model has loaded, so this waits for all four.
  ASSERT_TRUE(Pump([&] {
    for (auto* t : all)
      if (!titans->ModelOf(t->Profile.Properties.Code)) return false;
    return true;
  })) << Errors();
  for (std::size_t i = 0; i < all.size(); ++i) {
    game::UI3DModelRoot* root = titans->RootOf(all[i]->Profile.Properties.Code);
    // Roots follow the order of the manager's list: the four titans stand at 0, 1, 2 and 3 times
    // rootDistance.
    EXPECT_FLOAT_EQ(root->transform()->localPosition().x,
                    titans->rootDistance * static_cast<float>(i));
    EXPECT_EQ(titans->ModelOf(all[i]->Profile.Properties.Code)->transform()->parent(),
              root->ModelRoot());
  }
  // Home's camera is on and framing the chosen titan; framing it again changes nothing.
  game::UI3DCamera* camera = set->Camera();
  EXPECT_TRUE(camera->ViewCamera()->enabled());
  // It draws into the picture Home shows, not onto the screen under the menu.
  EXPECT_EQ(camera->ViewCamera()->targetTexture(), camera->titanRenderTexture());
  auto* view = Object("UI/UI Canvas/Menu/Pages/Sections/Home/TitanView");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetComponent<engine::RawImage>()->texture(), camera->titanRenderTexture().get());
  game::UI3DModelRoot* framed = camera->FocusedModel();
  ASSERT_NE(framed, nullptr);
  // Nine seconds, about 540 frames, let the opening blur finish. Otherwise the check after MoveTo
  // could not tell an old blur from a new one.
  Advance(9.0f);
  EXPECT_FALSE(camera->Blur()->enabled()) << "the blur ends with its fade";
  camera->MoveTo(framed, true);
  EXPECT_FALSE(camera->Blur()->enabled());
  // The other pages switch the cameras.
  Tap("UI/UI Canvas/Menu/Bar/Ranking Button");
  EXPECT_FALSE(camera->ViewCamera()->enabled());
  Tap("UI/UI Canvas/Menu/Bar/Eggs Button");
  // The Eggs page needs two cameras at once, one for the eggs and one for the incubator.
  EXPECT_TRUE(set->eggsCamera->enabled());
  EXPECT_TRUE(set->incubatorCamera->enabled());
  EXPECT_FALSE(set->monstersCamera->enabled());
}

TEST_F(MenuPreviews, TheDetailMonsterIsOneAtATimeAtTheFirstPlace) {
  BootToMenu();
  game::UI3DMonsters* monsters = game::UI3DViewManager::GetInstance()->Monsters();
  auto all = game::MonsterManager::GetInstance().Monsters();
  ASSERT_GE(all.size(), 2u);
  game::MonsterData* a = all[0];
  game::MonsterData* b = all[1];
  monsters->LoadMonster(a);
  ASSERT_TRUE(Pump([&] { return monsters->ModelInstance() != nullptr; })) << Errors();
  // A Ref turns false when its object is destroyed, so the first model can still be tested after
  // it is gone, where a raw pointer would dangle.
  engine::Ref<engine::GameObject> modelA(monsters->ModelInstance());
  monsters->UnloadMonster(a->Code());
  monsters->LoadMonster(b);
  // The second monster of the list also stands at 0: unlike the titans, detail monsters are not
  // spaced by index.
  EXPECT_FLOAT_EQ(monsters->Root()->transform()->localPosition().x, 0.0f);
  ASSERT_TRUE(Pump([&] { return monsters->ModelInstance() != nullptr; }));
  EXPECT_FALSE(modelA);
  // A load that completes after its monster was unloaded leaves nothing behind.
  monsters->UnloadMonster(b->Code());
  monsters->LoadMonster(a);
  // Load and unload happen with no frame between them, so the load cannot have been seen to finish
  // first. The second of frames that follows gives a late result time to arrive.
  monsters->UnloadMonster(a->Code());
  Advance(1.0f);
  EXPECT_EQ(monsters->ModelInstance(), nullptr);
}

TEST_F(MenuPreviews, ALevelUpTypesTheTitansNewStatsAndWhatTheLevelAdded) {
  BootToMenu();
  game::TitanData* titan = game::TitanManager::GetInstance().CurrentTitan;
  ASSERT_NE(titan, nullptr);
  // These are copies, because the level-up changes the same Profile that the test reads again for
  // the new totals.
  const int hitpoints = titan->Profile.HitPoints;
  const int damage = titan->Profile.MaxDamage;
  auto& player = game::PlayerManager::GetInstance();
  const int level = player.GetStatistic(game::PlayerManager::Statistics::Level);
  // The amount is what the title data asks for at the current level, so exactly one level is
  // expected.
  player.UpdateExperience(
      game::TitleManager::GetInstance().Data()->LevelExp.ExpForNextlevel(level));
  // No frame has run since the experience was added, so the popup must already exist when
  // UpdateExperience returns.
  auto popups = engine::FindObjectsOfType<game::UILevelUpScreen>();
  ASSERT_EQ(popups.size(), 1u);
  game::UILevelUpScreen* popup = popups.front();
  EXPECT_EQ(popup->PreviousHitpoints(), hitpoints);
  // The numbers are typed out over time, so the final texts are read only after four seconds.
  Advance(4.0f);
  EXPECT_EQ(popup->level->text(), std::to_string(level + 1));
  EXPECT_EQ(popup->hitpointsTotal->text(), std::to_string(titan->Profile.HitPoints));
  // The gain is the new total less the copied one: from 100 to 110 hit points it would read "+10".
  EXPECT_EQ(popup->hitpointsAdded->text(),
            "+" + std::to_string(titan->Profile.HitPoints - hitpoints));
  EXPECT_EQ(popup->damageAdded->text(), "+" + std::to_string(titan->Profile.MaxDamage - damage));
  Tap(popup->okButton.Get());
  Advance(0.1f);
  EXPECT_TRUE(engine::FindObjectsOfType<game::UILevelUpScreen>().empty());
}

}  // namespace
}  // namespace menu_test
