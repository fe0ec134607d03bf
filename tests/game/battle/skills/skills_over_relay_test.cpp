// Two devices over the loopback relay play a match in which every skill of both armies is
// cast: both end with the same units (minions too, by sync id) and the same hit points, so each
// damage and heal was applied once on each device.
#include <gtest/gtest.h>

#include <map>
#include <set>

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
  for (const auto& [id, hp] : a) {
    if (!b.count(id)) continue;
    EXPECT_NEAR(hp, b.at(id), 1e-3) << "unit " << id;
  }
}

}  // namespace
