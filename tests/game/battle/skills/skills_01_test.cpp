// The seven skills of the 01 family: when each may be cast, what each is worth to the computer
// opponent, and what each does on the engine clock.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/transform.h"
#include "game/battle/projectiles/area_projectiles.h"
#include "game/battle/projectiles/flying_projectiles.h"
#include "game/battle/skills/monster_01_001.h"
#include "game/battle/skills/monster_01_002.h"
#include "game/battle/skills/monster_01_003.h"
#include "game/battle/skills/monster_01_004.h"
#include "game/battle/skills/skill_conventions.h"
#include "tests/game/battle/skills/skill_test_support.h"

namespace {

using namespace game;
using skill_test::Side;

const std::vector<std::string> kCodes = {"01-000", "01-001", "01-002", "01-003",
                                         "01-004", "01-005", "01-006"};

class Skills01Test : public skill_test::SkillTest {
 protected:
  // googletest builds a new fixture for each test, so each one gets its own world and army, and
  // its profile changes do not reach the next test.
  void SetUp() override { LoadArmy(kCodes); }

  // Lets the monsters choose their targets and range.
  void Settle() {
    // Called after units are placed or moved and before TargetUnit or CanCastSkill is read,
    // because the choice of target is made on the engine's frames.
    for (int i = 0; i < 3; ++i) Frame();
  }
};

// Units 2 high with a collision radius of 1: a centre distance of d is a unit distance of d - 2.
TEST_F(Skills01Test, CastConditionsFollowTheTargetAndItsRange) {
  enum class Scene { NoTarget, OutOfRange, InRange };
  struct Case {
    const char* code;
    Scene scene;
    bool castable;
  };
  // 01-000, 01-005 and 01-006 need a target in attack range, while 01-002, 01-003 and 01-004 may
  // be cast on an empty field. The last row shows that a target in range is not enough for 01-001.
  const Case cases[] = {
      {"01-000", Scene::NoTarget, false},   {"01-000", Scene::OutOfRange, false},
      {"01-000", Scene::InRange, true},     {"01-005", Scene::NoTarget, false},
      {"01-005", Scene::OutOfRange, false}, {"01-005", Scene::InRange, true},
      {"01-006", Scene::NoTarget, false},   {"01-006", Scene::OutOfRange, false},
      {"01-006", Scene::InRange, true},     {"01-002", Scene::NoTarget, true},
      {"01-003", Scene::NoTarget, true},    {"01-004", Scene::NoTarget, true},
      {"01-001", Scene::InRange, false},  // a target but no minion near
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " scene " + std::to_string(static_cast<int>(c.scene)));
    Monster* caster = Spawn(Team::Blue, c.code, {0, 0, 0});
    ASSERT_NE(caster, nullptr);
    // With range 1.5 the enemy at 3 is in reach (3 - 2 = 1) and the one at 5 is not (5 - 2 = 3).
    caster->MutableProfile().AttackRange = 1.5f;
    Monster* enemy = nullptr;
    if (c.scene != Scene::NoTarget)
      enemy = Unit(Team::Red, {c.scene == Scene::InRange ? 3.0f : 5.0f, 0, 0});
    Settle();
    // This also holds in the OutOfRange scene: the enemy is still the target there, so the refused
    // cast comes from the range and not from a missing target.
    EXPECT_EQ(caster->TargetUnit(), enemy);
    EXPECT_EQ(caster->CanCastSkill(), c.castable);
    d_->manager->GetMonsterController(Team::Blue, c.code)->Return();
    if (enemy) engine::Object::Destroy(enemy->gameObject());
    Frame();
  }
}

// Two measures of distance meet here. The potential uses the unit distance, while CanCastSkill
// uses the straight line to the minion's centre, so a minion can raise the potential and still not
// be castable at.
TEST_F(Skills01Test, TheWaveAimsAtTheFirstEnemyMinionInStraightLineRange) {
  auto* caster = Spawn<Monster_01_001>(Team::Blue, "01-001", {0, 0, 0});
  caster->MutableProfile().Skill.Range = 6.0f;
  Unit(Team::Red, {3, 0, 0});
  Minion(Team::Blue, {0, 0, 3});  // a friend
  // Unit distance 5 counts for the potential, but its centre is sqrt(50) > 6 away in a straight
  // line from the monster's feet.
  game::Minion* far = Minion(Team::Red, {7, 0, 0});
  Settle();
  EXPECT_FALSE(caster->CanCastSkill());
  EXPECT_FLOAT_EQ(caster->GetSkillPotential(), 0.5f);
  // sqrt(5 * 5 + 1) is about 5.1, under 6, so this one can be aimed at. Its unit distance is 3, so
  // both red minions now count and the potential is 2 * 0.5 = 1.
  game::Minion* near = Minion(Team::Red, {0, 0, -5});
  Settle();
  EXPECT_TRUE(caster->CanCastSkill());
  EXPECT_EQ(caster->SkillTargetUnit(), near);
  EXPECT_FLOAT_EQ(caster->GetSkillPotential(), 1.0f);
  // The choice stands when a later check finds none.
  engine::Object::Destroy(far->gameObject());
  // Now sqrt(81 + 1) is about 9.06, out of range. SkillTargetUnit still names the old minion, so
  // it tells nothing about whether a cast is possible now; CanCastSkill does.
  near->transform()->SetPosition({0, 0, -9});
  Settle();
  EXPECT_FALSE(caster->CanCastSkill());
  EXPECT_EQ(caster->SkillTargetUnit(), near);
}

// One scene around the caster at the origin, every skill's range 6 (unit distance < 6).
TEST_F(Skills01Test, PotentialsCountTheUnitsOfEachSkillsFilter) {
  Unit(Team::Red, {3, 0, 0}, 1.0f);     // counted by all enemy filters
  Unit(Team::Red, {0, 0, 3}, 0.3f);     // above 0.2, not above 0.35
  Unit(Team::Red, {-3, 0, 0}, 0.1f);    // too weak for any
  Unit(Team::Red, {20, 0, 0}, 1.0f);    // too far
  Guardian({0, 0, -3}, 1.0f);           // neutral: an enemy of both sides
  Unit(Team::Blue, {2, 0, 2}, 0.5f);    // a friend worth shielding
  Unit(Team::Blue, {-2, 0, 2}, 0.95f);  // too healthy to shield
  Unit(Team::Blue, {2, 0, -2}, 0.1f);   // too weak to shield
  Minion(Team::Red, {0, 0, 6});         // unit distance 4
  Minion(Team::Blue, {-6, 0, 0});       // a friendly minion
  // Each counted unit is worth 0.5. 01-000, 01-003 and 01-005 count the full and the 0.3 enemy and
  // the guardian: 3 * 0.5 = 1.5. 01-002 has the higher limit of 0.35 and drops the 0.3 enemy,
  // which leaves 1. 01-001 counts the red minion and 01-004 the friend at half hit points. 01-006
  // is absent because its worth is measured around its target.
  const std::pair<const char*, float> cases[] = {
      {"01-000", 1.5f}, {"01-001", 0.5f}, {"01-002", 1.0f},
      {"01-003", 1.5f}, {"01-004", 0.5f}, {"01-005", 1.5f},
  };
  for (const auto& [code, potential] : cases) {
    SCOPED_TRACE(code);
    Monster* caster = Spawn(Team::Blue, code, {0, 0, 0});
    ASSERT_NE(caster, nullptr);
    caster->MutableProfile().Skill.Range = 6.0f;
    // At half its hit points the caster would pass the shield's filter like the friend at 0.5, and
    // 01-004 would give 1 instead of 0.5 if it counted itself.
    caster->SetCurrentHitPoints(caster->TotalHitPoints() * 0.5f);  // never counts itself
    EXPECT_FLOAT_EQ(caster->GetSkillPotential(), potential);
    d_->manager->GetMonsterController(Team::Blue, code)->Return();
    Frame();
  }
}

// The count is taken around the target and not around the caster, with the splash radius as its
// limit. Unlike the filters of the test before, it takes a monster at a tenth of its hit points.
TEST_F(Skills01Test, TheHomingShotIsWorthTheEnemyMonstersAroundItsTarget) {
  auto* caster = Spawn(Team::Blue, "01-006", {0, 0, 0});
  caster->MutableProfile().Skill.SplashRadius = 2.0f;
  Settle();
  EXPECT_EQ(caster->GetSkillPotential(), 0.0f) << "nothing to shoot at";
  Monster* target = Unit(Team::Red, {5, 0, 0});
  Unit(Team::Red, {8.5f, 0, 0}, 0.1f);  // 1.5 from the target, however weak
  Guardian({5, 0, 3.5f});               // 1.5 from the target
  Unit(Team::Red, {5, 0, -5});          // 3 from the target
  Unit(Team::Blue, {5, 0, 2.5f});       // a friend
  Minion(Team::Red, {-6, 0, 0});        // not a monster
  Settle();
  // The nearest enemy monster has to be the target, or the distances noted above would be measured
  // from the wrong unit.
  ASSERT_EQ(caster->TargetUnit(), target);
  ASSERT_TRUE(caster->CanCastSkill());
  // The target, the weak monster and the guardian give 3 * 0.5 = 1.5; the monster at distance 3 is
  // outside the radius of 2.
  EXPECT_FLOAT_EQ(caster->GetSkillPotential(), 1.5f) << "the target counts itself";
}

TEST_F(Skills01Test, ProjectileAttacksAlwaysShootAndOnlyTheWaveCallerSpinsThem) {
  for (const auto& [code, spin] : {std::pair{"01-000", false}, std::pair{"01-001", true}}) {
    SCOPED_TRACE(code);
    Monster* caster = Spawn(Team::Blue, code, {0, 0, 0});
    Monster* target = Unit(Team::Red, {5, 0, 0});
    caster->MutableProfile().AttackRange = 6.0f;
    // Equal damage bounds and no critical chance take the luck out of the hit, so it costs exactly
    // 30 and leaves 200 - 30 = 170.
    caster->MutableProfile().MinDamage = caster->MutableProfile().MaxDamage = 30;
    caster->MutableProfile().CriticalChance = 0.0f;
    Settle();
    ASSERT_TRUE(caster->TargetInAttackRange());
    // The models have no animator here, so the test makes the attack call itself.
    caster->OnAttack(3);
    auto shots = engine::FindObjectsOfType<SingleTargetProjectile>(false);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_FALSE(shots[0]->data.isSkill);
    EXPECT_EQ(shots[0]->data.shouldRotate, spin);
    EXPECT_FLOAT_EQ(shots[0]->data.speed, caster->Profile().ProjectileSpeed);
    Run(1.0);
    EXPECT_FLOAT_EQ(target->CurrentHitPoints(), 170.0f);
    // Nothing without a target in range.
    target->transform()->SetPosition({30, 0, 0});
    Settle();
    caster->OnAttack(0);
    EXPECT_EQ(Live<SingleTargetProjectile>(), 0u);
    d_->manager->GetMonsterController(Team::Blue, code)->Return();
    engine::Object::Destroy(target->gameObject());
    Frame();
  }
}

// Both skills must deal the full damage to each enemy in the splash radius, with no loss towards
// its edge, and strike the target once even though it stands in its own splash: 200 - 50 = 150,
// not 100.
TEST_F(Skills01Test, BallisticAndHomingShotsHitTheTargetAndWhatIsAroundIt) {
  for (const char* code : {"01-000", "01-006"}) {
    SCOPED_TRACE(code);
    Monster* caster = Spawn(Team::Blue, code, {0, 0, 0});
    caster->MutableProfile().Skill.Damage = 50;
    caster->MutableProfile().Skill.SplashRadius = 2.0f;
    Monster* target = Unit(Team::Red, {5, 0, 0});
    Monster* beside = Unit(Team::Red, {5, 0, 2.5f});  // 0.5 from the target
    Monster* away = Unit(Team::Red, {5, 0, -6});      // 4 from the target
    Settle();
    caster->CastSkill(false);
    Frame();
    // Projectile is the common base, so this counts the shot of either skill whatever its own
    // class is.
    EXPECT_EQ(Live<Projectile>(), 1u);
    Run(3.0);
    EXPECT_FLOAT_EQ(target->CurrentHitPoints(), 150.0f);
    EXPECT_FLOAT_EQ(beside->CurrentHitPoints(), 150.0f);
    EXPECT_FLOAT_EQ(away->CurrentHitPoints(), 200.0f);
    EXPECT_EQ(Live<Projectile>(), 0u);
    d_->manager->GetMonsterController(Team::Blue, code)->Return();
    for (Monster* m : {target, beside, away}) engine::Object::Destroy(m->gameObject());
    Frame();
  }
}

TEST_F(Skills01Test, TheWaveKillsTheEnemyMinionsOnItsWayAndNeedsItsSkillTarget) {
  auto* caster = Spawn<Monster_01_001>(Team::Blue, "01-001", {0, 0, 0});
  caster->MutableProfile().Skill.Range = 6.0f;
  Unit(Team::Red, {-3, 0, 0});
  game::Minion* first = Minion(Team::Red, {0, 0, 4});
  // The unit distance is 7, beyond the skill's range of 6. The range limits which minion may be
  // aimed at, not how far the wave kills.
  game::Minion* behind = Minion(Team::Red, {0, 0, 9});
  game::Minion* aside = Minion(Team::Red, {9, 0, 0});
  Settle();
  ASSERT_TRUE(caster->CanCastSkill());
  ASSERT_EQ(caster->SkillTargetUnit(), first);
  caster->CastSkill(false);
  // The wave needs time to travel, so the minions are checked after its whole duration and a
  // little more.
  Run(caster->Profile().Skill.Duration + 0.5);
  EXPECT_FALSE(first->IsAlive());
  EXPECT_FALSE(behind->IsAlive());
  EXPECT_TRUE(aside->IsAlive());

  // The skill target is gone by the time the call arrives: no wave.
  auto* other = Spawn<Monster_01_001>(Team::Red, "01-001", {20, 0, 0});
  game::Minion* prey = Minion(Team::Blue, {20, 0, 4});
  Unit(Team::Blue, {23, 0, 0});
  Settle();
  // This check picks the prey as skill target. The prey is then destroyed, and DoCastSkill stands
  // for the call arriving afterwards.
  ASSERT_TRUE(other->CanCastSkill());
  engine::Object::Destroy(prey->gameObject());
  Frame();
  other->DoCastSkill({relay::Value()});
  EXPECT_EQ(Live<WaveProjectile>(), 0u);
}

TEST_F(Skills01Test, TheAuraSlowsEnemiesInsideUntilItsFirstTimerEnds) {
  auto* caster = Spawn<Monster_01_002>(Team::Blue, "01-002", {0, 0, 0});
  const auto& skill = caster->Profile().Skill;  // range 6, 5 s, factor 0.5
  Monster* enemy = Unit(Team::Red, {3, 0, 0});
  Monster* friendly = Unit(Team::Blue, {-3, 0, 0});
  Monster* outside = Unit(Team::Red, {0, 0, 12});
  ASSERT_NE(caster->Aura(), nullptr);
  EXPECT_FALSE(caster->SkillObject()->activeSelf());
  // Taken before the cast, as the unslowed speed that the later checks compare with.
  const float speed = enemy->CurrentMoveSpeed();
  caster->CastSkill(false);
  Run(0.2);
  EXPECT_TRUE(caster->SkillObject()->activeSelf());
  EXPECT_FLOAT_EQ(enemy->CurrentMoveSpeed(), speed * (1.0f - skill.BuffFactor));
  EXPECT_FLOAT_EQ(friendly->CurrentMoveSpeed(), speed);
  EXPECT_FLOAT_EQ(outside->CurrentMoveSpeed(), speed);
  // A unit leaving the aura is no longer slowed; one walking in is.
  enemy->transform()->SetPosition({0, 0, 12});
  outside->transform()->SetPosition({3, 0, 0});
  Run(0.2);
  EXPECT_FLOAT_EQ(enemy->CurrentMoveSpeed(), speed);
  EXPECT_FLOAT_EQ(outside->CurrentMoveSpeed(), speed * (1.0f - skill.BuffFactor));
  // A second cast keeps it up; the first timer still ends it.
  Run(2.0);
  caster->DoCastSkill({relay::Value()});
  Run(skill.Duration - 2.4 + 0.1);
  EXPECT_FALSE(caster->SkillObject()->activeSelf());
  EXPECT_FLOAT_EQ(outside->CurrentMoveSpeed(), speed);
  // Cast again and defeated: the aura ends with the monster.
  caster->DoCastSkill({relay::Value()});
  Run(0.2);
  // Proves that the slowing was on again; without it the last check would pass even if defeat
  // ended nothing.
  ASSERT_LT(outside->CurrentMoveSpeed(), speed);
  caster->ReceiveDamage(nullptr, 1e6f, false);
  Frame();
  EXPECT_FALSE(caster->IsAlive());
  EXPECT_FLOAT_EQ(outside->CurrentMoveSpeed(), speed);
}

// CarriedFlame names the newest flame, and that one follows the monster's centre. A new cast
// leaves the older flame where it is, burning on for the duration it was cast with.
TEST_F(Skills01Test, OnlyTheNewestFlameIsCarriedAndEachBurnsItsOwnTime) {
  auto* caster = Spawn<Monster_01_003>(Team::Blue, "01-003", {0, 0, 0});
  caster->MutableProfile().Skill.Duration = 2.0f;
  Monster* enemy = Unit(Team::Red, {0, 0, 20});
  caster->CastSkill(false);
  Frame();
  AreaDamageProjectile* first = caster->CarriedFlame();
  ASSERT_NE(first, nullptr);
  caster->transform()->SetPosition({4, 0, 0});
  Frame();
  EXPECT_EQ(first->transform()->position(), caster->CenterPosition());
  Run(1.0);
  // Set after the first cast, so it must apply to the second flame alone: the first still ends
  // after 2 s, the second runs from about 1 s to 4 s.
  caster->MutableProfile().Skill.Duration = 3.0f;
  caster->DoCastSkill({relay::Value()});
  Frame();
  AreaDamageProjectile* second = caster->CarriedFlame();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  const glm::vec3 left = first->transform()->position();
  caster->transform()->SetPosition({8, 0, 0});
  Frame();
  EXPECT_EQ(first->transform()->position(), left);
  EXPECT_EQ(second->transform()->position(), caster->CenterPosition());
  // The first flame ends; the newest is still carried.
  Run(1.5);
  EXPECT_EQ(Live<FlamethrowerProjectile>(), 1u);
  caster->transform()->SetPosition({0, 0, 18});
  Frame();
  ASSERT_EQ(caster->CarriedFlame(), second);
  EXPECT_EQ(second->transform()->position(), caster->CenterPosition());
  // The flame burns what is in it, at the skill's tick.
  Run(0.6);
  EXPECT_LT(enemy->CurrentHitPoints(), 200.0f);
  // Past 4 s the second flame has ended too, and CarriedFlame must be null rather than point at a
  // destroyed object.
  Run(1.5);
  EXPECT_EQ(caster->CarriedFlame(), nullptr);
}

// The shield grows for one second, stands until its duration is over, then fades for one more
// second, so with 6 s it is gone after about 7. The runs below stop inside each of these phases.
TEST_F(Skills01Test, TheShieldGrowsGuardsItsFriendsAndFades) {
  auto* caster = Spawn<Monster_01_004>(Team::Blue, "01-004", {0, 0, 0});
  const auto& skill = caster->Profile().Skill;  // range 6, 6 s, factor 0.4
  Monster* friendly = Unit(Team::Blue, {2, 0, 0});
  // The enemy stands inside the shield as well, to show that the buff goes by team and not by
  // place alone.
  Monster* enemy = Unit(Team::Red, {0, 0, 2});
  caster->CastSkill(false);
  Frame();
  Monster_01_004::Skill* shield = caster->Shield();
  ASSERT_NE(shield, nullptr);
  EXPECT_EQ(shield->transform()->parent(), caster->transform());
  EXPECT_LT(shield->transform()->localScale().x, 0.5f);
  EXPECT_TRUE(shield->Appearing());
  Run(1.1);
  EXPECT_FALSE(shield->Appearing());
  EXPECT_NEAR(shield->transform()->localScale().x, skill.Range, 1e-3);
  EXPECT_FLOAT_EQ(shield->AnimValue(), 1.0f);
  friendly->ReceiveDamage(enemy, 100.0f, false);
  enemy->ReceiveDamage(friendly, 100.0f, false);
  Frame();
  // The friend loses 100 * (1 - 0.4) = 60 and keeps 140; the enemy loses the full 100.
  EXPECT_FLOAT_EQ(friendly->CurrentHitPoints(), 200.0f - 100.0f * (1.0f - skill.BuffFactor));
  EXPECT_FLOAT_EQ(enemy->CurrentHitPoints(), 100.0f);
  // Fading, at full size.
  Run(skill.Duration - 1.1 + 0.5);
  ASSERT_EQ(caster->Shield(), shield);
  EXPECT_LT(shield->AnimValue(), 0.5f);
  EXPECT_NEAR(shield->transform()->localScale().x, skill.Range, 1e-3);
  Run(0.6);
  EXPECT_EQ(caster->Shield(), nullptr);
  friendly->ReceiveDamage(enemy, 50.0f, false);
  Frame();
  EXPECT_FLOAT_EQ(friendly->CurrentHitPoints(), 140.0f - 50.0f) << "the buff went with it";
}

TEST_F(Skills01Test, TwoShieldsEndOnTheirOwnTimersAndDefeatEndsTheNewest) {
  auto* caster = Spawn<Monster_01_004>(Team::Blue, "01-004", {0, 0, 0});
  caster->MutableProfile().Skill.Duration = 3.0f;
  caster->CastSkill(false);
  Run(1.0);
  caster->DoCastSkill({relay::Value()});
  Frame();
  EXPECT_EQ(Live<Monster_01_004::Skill>(), 2u);
  // About 4.2 s after the first cast; the second shield, cast at 1 s, lasts until about 5 s. The
  // third cast below therefore overlaps it, and after the defeat the one left is the second.
  Run(3.2);  // the first has run its 3 + 1 s
  EXPECT_EQ(Live<Monster_01_004::Skill>(), 1u);
  caster->DoCastSkill({relay::Value()});
  Frame();
  EXPECT_EQ(Live<Monster_01_004::Skill>(), 2u);
  caster->ReceiveDamage(nullptr, 1e6f, false);
  Frame();
  EXPECT_EQ(Live<Monster_01_004::Skill>(), 1u) << "only the newest goes at once";
}

// Under a second the fade starts while the shield still grows, and wins every frame.
TEST_F(Skills01Test, AShortShieldFadesBeforeItHasGrown) {
  auto* caster = Spawn<Monster_01_004>(Team::Blue, "01-004", {0, 0, 0});
  caster->MutableProfile().Skill.Duration = 0.4f;
  caster->CastSkill(false);
  Run(0.5);
  Monster_01_004::Skill* shield = caster->Shield();
  ASSERT_NE(shield, nullptr);
  const float fading = shield->AnimValue();
  Run(0.2);
  EXPECT_LT(shield->AnimValue(), fading);
  EXPECT_TRUE(shield->Appearing());
  // While the shield is still appearing its size follows AnimValue, so a fade in this phase
  // shrinks it; a fully grown shield does not shrink as it fades.
  EXPECT_NEAR(shield->transform()->localScale().x,
              caster->Profile().Skill.Range * shield->AnimValue(), 1e-3);
  // The fade starts at 0.4 s and takes a second, so by 1.5 s the shield is gone.
  Run(0.8);
  EXPECT_EQ(caster->Shield(), nullptr);
}

TEST_F(Skills01Test, TheBurningGroundLiesUnderTheTargetAndStaysThere) {
  Monster* caster = Spawn(Team::Blue, "01-005", {0, 0, 0});
  caster->MutableProfile().Skill.Damage = 30;  // every 1 s
  caster->MutableProfile().Skill.Duration = 2.5f;
  Monster* target = Unit(Team::Red, {2.5f, 0, 0});
  Settle();
  ASSERT_TRUE(caster->CanCastSkill());
  caster->CastSkill(false);
  Frame();
  auto areas = engine::FindObjectsOfType<AreaDamageProjectile>(false);
  ASSERT_EQ(areas.size(), 1u);
  const glm::vec3 at = areas[0]->transform()->position();
  EXPECT_NEAR(at.x, target->CenterPosition().x, 1e-4);
  // The area lies below the target's centre by 0.4 of its height. For a unit 2 high with its
  // centre at 1 that is 1 - 0.8 = 0.2, just above the ground.
  EXPECT_NEAR(at.y, target->CenterPosition().y - 0.4f * target->Height(), 1e-4);
  // One tick has passed at 1 s and none came at the start, so 30 is lost and not 60.
  Run(1.1);
  EXPECT_FLOAT_EQ(target->CurrentHitPoints(), 170.0f);
  target->transform()->SetPosition({2.5f, 0, 1});
  caster->transform()->SetPosition({0, 0, 1});
  Run(0.2);
  EXPECT_EQ(areas[0]->transform()->position(), at);
  // At 2.3 s the second tick has struck and the area's 2.5 s are not over. The target moved one
  // unit but is still inside, hence 170 - 30 = 140.
  Run(1.0);
  EXPECT_FLOAT_EQ(target->CurrentHitPoints(), 140.0f);
}

// The cast was sent while the monster stood; here it is already down: no skill, a log line.
TEST_F(Skills01Test, ACastReachingADefeatedMonsterOnlyLogs) {
  auto* caster = Spawn<Monster_01_004>(Team::Blue, "01-004", {0, 0, 0});
  caster->ReceiveDamage(nullptr, 1e6f, false);
  Frame();
  ASSERT_FALSE(caster->IsAlive());
  // Opened after the defeat, so the count covers what the cast itself logs.
  match_harness::LogCapture log;
  caster->CastSkill(false);
  Frame();
  EXPECT_EQ(Live<Monster_01_004::Skill>(), 0u);
  EXPECT_EQ(log.Count("A skill cast reached the defeated monster"), 1);
}

// Aimed skills need the monster's target where the call arrives.
TEST_F(Skills01Test, AimedSkillsLaunchNothingWithoutATarget) {
  for (const char* code : {"01-000", "01-005", "01-006"}) {
    SCOPED_TRACE(code);
    Monster* caster = Spawn(Team::Blue, code, {0, 0, 0});
    Settle();
    ASSERT_EQ(caster->TargetUnit(), nullptr);
    // Called directly, without asking CanCastSkill, so the skill itself has to notice that there
    // is no target.
    caster->DoCastSkill({relay::Value()});
    Frame();
    EXPECT_EQ(Live<Projectile>(), 0u);
    d_->manager->GetMonsterController(Team::Blue, code)->Return();
    Frame();
  }
}

}  // namespace
