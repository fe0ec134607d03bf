/*
 * Covers projectiles that hold, send back or bring out units, and the clearing of all kinds when a
 * match is unloaded. Freeze and thunderbolt put a buff on their target during Init and take it off
 * when they go; teleportation acts on its target when its time is up; a portal waits for Execute
 * with a list of ids and then releases one minion per interval. Since these outlast the units they
 * refer to, most rounds remove a caster or target midway and look at what remains.
 */
#include "game/battle/projectiles/status_projectiles.h"

#include <gtest/gtest.h>

#include "engine/runtime/time.h"
#include "game/battle/arena/arena_locator.h"
#include "game/battle/projectiles/area_projectiles.h"
#include "game/battle/projectiles/flying_projectiles.h"
#include "tests/common/buff_factors.h"
#include "tests/game/battle/projectiles/projectile_test_support.h"

namespace {

using game::MonsterController;
using game::Team;
using projectile_test::ProjectileTest;

using test_support::MoveFactor;

TEST_F(ProjectileTest, FreezeAndThunderboltHoldTheirTargetForTheirTime) {
  struct Case {
    bool thunder;
    float damage;  // taken at once
  };
  float x = 0.0f;
  for (const Case c : {Case{false, 0.0f}, Case{true, 30.0f}}) {
    SCOPED_TRACE(c.thunder);
    x += 10.0f;
    auto* caster = SpawnMinion(Team::Blue, {x, 0, -3}, 100);
    auto* target = SpawnMinion(Team::Red, {x, 0, 0}, 100);
    // Both rounds carry 30 damage, so the loss of 0 in the first shows that a plain freeze does
    // not use it.
    const game::ProjectileData data = Skill(0, 30, 0, 0, 1.0f);
    game::FreezeProjectile* p =
        c.thunder ? Launch<game::ThunderboltProjectile>(Template(), caster, target, data, {x, 0, 0})
                  : Launch<game::FreezeProjectile>(Template(), caster, target, data, {x, 0, 0});
    // No frame has run since the launch: the damage and the hold both take effect inside Init.
    EXPECT_FLOAT_EQ(target->TotalHitPoints() - target->CurrentHitPoints(), c.damage);
    EXPECT_FLOAT_EQ(MoveFactor(target), 0.0f);
    // This is within the shrink, from 1.0 to 1.3 s, and the target is still held: the buff lasts
    // as long as the projectile, not just its duration.
    Run(1.2);  // the time, then 0.3 s of shrinking
    EXPECT_EQ(Projectiles(), 1u);
    EXPECT_FLOAT_EQ(MoveFactor(target), 0.0f);
    Run(0.15);
    EXPECT_EQ(Projectiles(), 0u);
    EXPECT_TRUE(target->Buffs().empty());
    EXPECT_FLOAT_EQ(target->TotalHitPoints() - target->CurrentHitPoints(), c.damage);
    (void)p;
  }
}

TEST_F(ProjectileTest, TwoFreezesAreTwoBuffsAndTheUnitMovesWhenBothEnded) {
  auto* caster = SpawnMinion(Team::Blue, {0, 0, -3});
  auto* target = SpawnMinion(Team::Red, {0, 0, 0});
  auto* first =
      Launch<game::FreezeProjectile>(Template(), caster, target, Skill(0, 0, 0, 0, 1), {0, 0, 0});
  Run(0.5);
  auto* second =
      Launch<game::FreezeProjectile>(Template(), caster, target, Skill(0, 0, 0, 0, 1), {0, 0, 0});
  // Two freezes with the same data must still count as different buffs, or the end of one could
  // not be told from the end of the other.
  EXPECT_FALSE(first->FreezeBuff()->Equals(second->FreezeBuff().get()));
  EXPECT_EQ(target->Buffs().size(), 2u);
  // The clock is at 1.4: the first freeze ended at 1.3 with its shrink, while the second, launched
  // at 0.5, holds until 1.8.
  Run(0.9);
  EXPECT_EQ(target->Buffs().size(), 1u);
  EXPECT_FLOAT_EQ(MoveFactor(target), 0.0f);
  Run(0.5);
  EXPECT_TRUE(target->Buffs().empty());
  EXPECT_FLOAT_EQ(MoveFactor(target), 1.0f);
}

TEST_F(ProjectileTest, AFreezeEndsAtOnceWhenItsTargetFallsOrIsGone) {
  struct Case {
    const char* name;
    float thunderDamage;  // a thunderbolt that kills: its target falls inside Init
    bool destroyTarget;   // the target's object goes (sent back), else it is defeated
  };
  // All three rounds use a thunderbolt. 500 damage against 50 hit points kills within Init; with 0
  // damage the target survives the launch and is removed half a second later.
  for (const Case c : {Case{"killing thunderbolt", 500, false}, Case{"target defeated", 0, false},
                       Case{"target gone", 0, true}}) {
    SCOPED_TRACE(c.name);
    auto* caster = SpawnMinion(Team::Blue, {0, 0, -3});
    auto* target = SpawnMinion(Team::Red, {0, 0, 0});
    // It turns false when the unit's object is destroyed, which lets the buff check below skip the
    // round where no unit is left to ask.
    engine::Ref<game::BattleUnit> held(target);
    game::FreezeProjectile* p = Launch<game::ThunderboltProjectile>(
        Template(), caster, target, Skill(0, c.thunderDamage, 0, 0, 5), {0, 0, 0});
    std::shared_ptr<game::SlowBuff> buff = p->FreezeBuff();
    // The killing round has already lost its target, so only the other two need one removed here.
    if (c.thunderDamage == 0) {
      Run(0.5);
      if (c.destroyTarget)
        engine::Object::Destroy(target->gameObject());
      else
        target->ReceiveDamage(nullptr, 1000, false);
    }
    Frame();  // destroyed within the next frame, without shrinking
    Frame();
    EXPECT_EQ(Projectiles(), 0u);
    if (held) {
      EXPECT_TRUE(held->Buffs().empty());
    }
  }
}

TEST_F(ProjectileTest, ATeleportationSendsBackOnlyTheMonsterStillFielded) {
  struct Case {
    const char* name;
    const char* code;
    bool defeat, relaunch;
    float duration;
    MonsterController::Status after;
  };
  // The last round needs 12 s: the monster falls at once, is ready after 10 s and is fielded again
  // at 11. When the teleportation ends at 12 the same controller has a different monster out,
  // which must stay.
  for (const Case c :
       {Case{"fielded", "01-000", false, false, 2, MonsterController::Status::Ready},
        Case{"defeated", "01-001", true, false, 2, MonsterController::Status::Death},
        Case{"defeated and back", "01-000", true, true, 12, MonsterController::Status::Alive}}) {
    SCOPED_TRACE(c.name);
    auto* caster = SpawnMinion(Team::Blue, {0, 0, -3});
    game::Monster* target = Spawn(Team::Red, c.code, {0, 0, 0});
    ASSERT_NE(target, nullptr);
    // The controller is fetched first because it outlives the monster and is what the status is
    // read from after a defeat.
    MonsterController* controller = target->Controller();
    Launch<game::TeleportationProjectile>(Template(), caster, target, Skill(0, 0, 0, 0, c.duration),
                                          {0, 0, 0});
    if (c.defeat) target->ReceiveDamage(nullptr, 1000, false);
    if (c.relaunch) {
      Run(11.0);  // the revive time is 10 s
      ASSERT_EQ(controller->CurrentStatus(), MonsterController::Status::Ready);
      controller->Spawn(d_->Arena()->GetSpawnLocator(projectile_test::Side::Center, Team::Red),
                        d_->client->AllocateViewId(), 0.0f);
    }
    // Counts from the launch, so the 11 s already run in the relaunch round are taken off: 12.2 -
    // 11 = 1.2.
    Run(c.duration + 0.2 - (c.relaunch ? 11.0 : 0.0));
    EXPECT_EQ(controller->CurrentStatus(), c.after);
    Run(0.4);
    EXPECT_EQ(Projectiles(), 0u);
    // The monster that was left standing is sent back so that it does not stay on the field after
    // its round.
    if (controller->CurrentStatus() == MonsterController::Status::Alive) controller->Return();
    world_.Frame();
  }
}

// [SECTION] the match's end

TEST_F(ProjectileTest, UnloadingTheMatchLeavesNoProjectileBurstOrBuffBehind) {
  game::Monster* caster = Spawn(Team::Blue, "01-000", {0, 0, 0});
  game::Monster* target = Spawn(Team::Red, "01-000", {0, 0, 20});
  auto* minion = SpawnMinion(Team::Red, {0, 0, 1});
  // A burst of 5 s would outlast the 2.5 s that leaving takes, so only the unload can account for
  // its absence afterwards.
  engine::GameObject* shotTemplate = Template(5.0f);
  engine::GameObject* areaTemplate = Template(5.0f, 3.0f);
  Launch<game::SingleTargetProjectile>(shotTemplate, caster, target, Shot(1, 1), {0, 1, 0});
  Launch<game::ParabolaProjectile>(shotTemplate, caster, target, Shot(1, 1), {0, 1, 0});
  // The wave barely moves at 0.1 units a second, but its reach of 3 already covers the minion 1
  // unit ahead.
  Launch<game::WaveProjectile>(shotTemplate, caster, nullptr, Skill(0.1f, 0, 3, 0, 60), {0, 0, 0});
  Launch<game::AreaDamageProjectile>(areaTemplate, caster, nullptr, Skill(1, 1, 0, 0, 60),
                                     {0, 0, 0});
  Launch<game::FlamethrowerProjectile>(areaTemplate, caster, nullptr, Skill(1, 1, 0, 0, 60),
                                       {0, 0, 0});
  Launch<game::AreaHealProjectile>(areaTemplate, caster, nullptr, Skill(1, 1, 0, 2, 60), {0, 0, 0});
  Launch<game::RotatingProjectile>(shotTemplate, caster, target, Skill(90, 1, 0, 2, 60), {0, 1, 0});
  Launch<game::FreezeProjectile>(shotTemplate, caster, target, Skill(0, 0, 0, 0, 60), {0, 0, 20});
  Launch<game::TeleportationProjectile>(shotTemplate, caster, target, Skill(0, 0, 0, 0, 60),
                                        {0, 0, 20});
  Run(0.5);  // the wave has killed the minion: its burst plays
  EXPECT_FALSE(minion->IsAlive());
  // With durations of 60 s, and shots at 1 unit a second towards a target about 20 away, none of
  // the nine ends by itself.
  EXPECT_EQ(Projectiles(), 9u);
  // The effects of the other projectiles exist too but are not playing; the count after the unload
  // includes those as well.
  EXPECT_EQ(Bursts(true), 1u);
  LeaveMatch();
  EXPECT_EQ(Projectiles(), 0u);
  EXPECT_EQ(Bursts(), 0u);
  Run(1.0);  // nothing fires into the torn-down match
  EXPECT_EQ(Projectiles(), 0u);
}

}  // namespace

namespace {

// A portal whose minion model makes test minions at the spawn point.
class TestPortal : public game::PortalProjectile {
 public:
  TestPortal() = default;
  TestPortal(const TestPortal& o) : PortalProjectile(o) {}
  // Static because the launch creates the portal as a clone, and the factory below captures
  // nothing; one pointer serves whichever portal is open. It is null outside a round, which the
  // factory checks.
  static inline std::vector<std::pair<double, game::BattleUnit*>>* made = nullptr;

 protected:
  // The team passed in is not used: each minion takes its side from the spawn locator it is given,
  // which also sets its position.
  MinionModel FindMinionModel(Team) const override {
    return [](game::SpawnLocator* locator, int syncId) -> game::BattleUnit* {
      auto* go = engine::GameObject::Create("Minion");
      go->transform()->SetPosition(locator->Position());
      game::UnitProfile p;
      p.combat.BaseHitPoints = 10;
      p.Init(1);
      auto* m = go->AddComponent<projectile_test::TestMinion>();
      m->Init(locator->Team(), p, locator, syncId);
      if (made) made->emplace_back(engine::Time::time(), m);
      return m;
    };
  }
};

TEST_F(ProjectileTest, APortalBringsOutItsMinionsOneByOneAndClosesAfterTheLast) {
  struct Case {
    const char* name;
    float count;
    std::size_t ids;
    bool casterGoes;  // the caster leaves right after the cast
    std::size_t minions;
    double closesAfter;  // in intervals of 0.5 s
  };
  const char* codes[] = {"01-000", "01-001"};
  int round = 0;
  // The damage field carries the number of minions and is truncated, so 3.9 gives 3; the number of
  // ids limits it further. The first minion comes at once and the portal closes one interval after
  // the last: three come at 0, 0.5 and 1.0 s, and it closes at 1.5.
  for (const Case c : {Case{"3.9 minions", 3.9f, 3, true, 3, 3},
                       Case{"fewer ids than minions", 3.0f, 2, false, 2, 2},
                       Case{"no minion", 0.0f, 3, false, 0, 0}}) {
    SCOPED_TRACE(c.name);
    game::Monster* caster = Spawn(Team::Blue, codes[round++ % 2], {0, 0, 0});
    ASSERT_NE(caster->GetSpawnLocator(), nullptr);
    engine::Ref<game::Monster> held(caster);
    std::vector<std::pair<double, game::BattleUnit*>> made;
    TestPortal::made = &made;
    auto* portal =
        Launch<TestPortal>(Template(), caster, nullptr, Skill(0.5f, c.count, 0, 0, 0), {3, 0, 3});
    std::vector<int> ids;
    for (std::size_t i = 0; i < c.ids; ++i) ids.push_back(d_->client->AllocateViewId());
    const double start = engine::Time::time();
    portal->Execute(ids);
    // The caster leaves while minions are still due, so the portal must go on without it and still
    // give them the caster's team.
    if (c.casterGoes) caster->Controller()->Return();
    bool closed = false;
    double closedAt = 0.0;
    // Subscribing after Execute is early enough even with no minion, since the portal closes in a
    // later frame and not inside the call.
    portal->OnDestroyed.Add([&] {
      closed = true;
      closedAt = engine::Time::time() - start;
    });
    Run(0.5 * c.closesAfter + 0.1);
    // Cleared before the assertions, because a failing one returns at once and would leave the
    // pointer aimed at a vector that no longer exists.
    TestPortal::made = nullptr;
    ASSERT_TRUE(closed);
    EXPECT_NEAR(closedAt, 0.5 * c.closesAfter, 0.05);
    ASSERT_EQ(made.size(), c.minions);
    for (std::size_t i = 0; i < made.size(); ++i) {
      EXPECT_NEAR(made[i].first - start, 0.5 * static_cast<double>(i), 0.05);
      // Ids are handed out in list order, one per minion, so the order of appearance has to match
      // the list.
      EXPECT_EQ(made[i].second->SyncID(), ids[i]);
      EXPECT_EQ(made[i].second->Team(), Team::Blue);
    }
    // In the round where the caster was sent back, the reference may already be empty or have no
    // controller, so both are tested first.
    if (held && held->Controller()) held->Controller()->Return();
    Frame();
  }
}

}  // namespace
