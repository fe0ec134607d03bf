// Two devices over the loopback relay play a match in which every skill of both armies is
// cast: both end with the same units (minions too, by sync id) and the same hit points, so each
// damage and heal was applied once on each device; the minions of the portals of 02-004 come out
// with the same ids on both.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "game/battle/skills/monster_02_004.h"
#include "game/battle/units/minion.h"
#include "game/battle/units/monster_controller.h"
#include "tests/game/battle/skills/skill_test_support.h"

namespace {

using game::Team;
using skill_test::Side;

// Every monster code with a skill class.
const std::vector<std::string> kArmy = {"01-000", "01-001", "01-002", "01-003", "01-004", "01-005",
                                        "01-006", "02-000", "02-001", "02-002", "02-003", "02-004",
                                        "03-000", "03-001", "03-002", "03-003", "04-000", "04-001"};

std::map<int, float> HitPoints(match_harness::Device& d) {
  d.Use();
  std::map<int, float> out;
  for (game::BattleUnit* unit : d.manager->GetUnits(false))
    out[unit->SyncID()] = unit->CurrentHitPoints();
  return out;
}

TEST(SkillsOverRelayTest, EverySkillCastLeavesBothDevicesWithTheSameUnitsAndHitPoints) {
  match_harness::MatchWorld world;
  ASSERT_TRUE(world.AddPair());
  skill_test::ArmyModels models[2];
  engine::Ref<engine::GameObject> minionModels[2];
  for (std::size_t i = 0; i < 2; ++i) {
    match_harness::Device& d = world.device(i);
    ASSERT_TRUE(models[i].Load(world, d, kArmy, false));
    auto params = match_harness::TestBattleParams();
    params.GameTime = 100;
    params.MinionWave = 6.0f;
    d.manager->SetBattleParams(params);
    minionModels[i] = engine::Ref<engine::GameObject>(unit_models::UnitModel("Minion"));
    d.services->minionModel = minionModels[i];
    d.services->minionProfile = unit_models::MinionProfile(150, 15);
  }
  ASSERT_TRUE(world.LoadAndPlay(30.0));

  std::map<std::string, int> casts[2];
  std::map<const game::MonsterController*, double> spawnAsked;
  auto allCast = [&] {
    for (const auto& device : casts)
      for (const std::string& code : kArmy)
        if (!device.count(code)) return false;
    return true;
  };
  double now = 0.0;
  auto playing = [&] {
    return world.device(0).manager->Playing() || world.device(1).manager->Playing();
  };
  // The ids the portals of 02-004 carried, and every minion each device held at some time.
  std::set<int> portalIds[2], minionsSeen[2];
  auto look = [&] {
    for (std::size_t i = 0; i < 2; ++i) {
      match_harness::Device& d = world.device(i);
      d.Use();
      for (game::BattleUnit* unit : d.manager->GetUnits(false)) {
        if (dynamic_cast<game::Minion*>(unit)) minionsSeen[i].insert(unit->SyncID());
        if (auto* m = dynamic_cast<game::Monster_02_004*>(unit); m && m->Portal())
          for (int id : m->Portal()->SyncIDs()) portalIds[i].insert(id);
      }
    }
  };
  while (playing() && now < 200.0) {
    const bool casting = !allCast();
    for (std::size_t i = 0; i < 2 && casting; ++i) {
      match_harness::Device& d = world.device(i);
      d.Use();
      for (game::MonsterController* c : d.manager->LocalPlayerMonsterControllers()) {
        using Status = game::MonsterController::Status;
        if (c->CurrentStatus() == Status::Ready && now - spawnAsked[c] > 1.0) {
          spawnAsked[c] = now;
          d.manager->SpawnMonster(c, d.Arena()->GetSpawnLocator(Side::Center, Team::Blue));
        }
        game::Monster* m = c->GetMonster();
        if (m && m->IsAlive() && m->SkillReady() && m->CanCastSkill()) {
          m->CastSkill(false);
          ++casts[i][c->Code()];
        }
      }
    }
    world.Frame();
    look();
    now += match_harness::MatchWorld::kFrame;
  }
  for (std::size_t i = 0; i < 2; ++i)
    for (const std::string& code : kArmy)
      EXPECT_GE(casts[i][code], 1) << "device " << i << " never cast " << code;
  ASSERT_FALSE(playing()) << "the match did not end";
  world.Run(10.0);  // what was still flying lands, and the corpses sink on both

  const std::map<int, float> a = HitPoints(world.device(0));
  const std::map<int, float> b = HitPoints(world.device(1));
  std::set<int> idsA, idsB;
  for (const auto& [id, hp] : a) idsA.insert(id);
  for (const auto& [id, hp] : b) idsB.insert(id);
  EXPECT_EQ(idsA, idsB);
  EXPECT_EQ(portalIds[0], portalIds[1]);
  EXPECT_EQ(minionsSeen[0], minionsSeen[1]);
  std::set<int> portalMinions;
  for (int id : portalIds[0])
    if (minionsSeen[0].count(id)) portalMinions.insert(id);
  EXPECT_FALSE(portalMinions.empty()) << "no portal of 02-004 brought out a minion";
  for (const auto& [id, hp] : a) {
    if (!b.count(id)) continue;
    EXPECT_NEAR(hp, b.at(id), 1e-3) << "unit " << id;
  }
}

}  // namespace
