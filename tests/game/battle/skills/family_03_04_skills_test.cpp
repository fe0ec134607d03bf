// The skills of the 03 and 04 families on the committed models and catalogue records: when
// each may be cast, how each scores for the computer opponent, and what each does on the
// engine clock. Most of them work on the monster's fight group and treat a gem guardian
// target apart.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/game_object.h"
#include "game/battle/projectiles/status_projectiles.h"
#include "game/battle/skills/monster_03_000.h"
#include "game/battle/skills/monster_03_001.h"
#include "game/battle/skills/monster_03_002.h"
#include "game/battle/skills/monster_03_003.h"
#include "game/battle/skills/monster_04_000.h"
#include "game/battle/skills/monster_04_001.h"
#include "game/battle/skills/skill_conventions.h"
#include "tests/common/buff_factors.h"
#include "tests/game/battle/skills/skill_test_support.h"

namespace {

using game::Team;
using skill_test::SkillTest;

// Castable flags, expected potentials and casters are matched by position in this list, so
// casters[4] is 04-000. A change of order must be made in those tables too.
const std::vector<std::string> kFamilies = {"03-000", "03-001", "03-002",
                                            "03-003", "04-000", "04-001"};

using test_support::MoveFactor;

// Zero means untouched. The tests read this as damage dealt, which holds for units that were
// placed at full hit points.
float Missing(const game::BattleUnit* u) {
  return u->TotalHitPoints() - u->CurrentHitPoints();
}

class Family0304Test : public SkillTest {
 protected:
  void SetUp() override { LoadArmy(kFamilies); }
  // Casts as the computer opponent does (no energy test) and lets the relay deliver the call
  // and what it sends.
  void CastNow(game::Monster* m) {
    m->CastSkill(false);
    Frame();
    Frame();
  }
  // The frame lets the engine finish the destruction before the scene is looked at again. The
  // pointer passed in must not be used afterwards.
  void Remove(game::BattleUnit* unit) {
    engine::Object::Destroy(unit->gameObject());
    Frame();
  }
  template <class T>
  std::vector<T*> Projectiles() {
    // The list is a snapshot of the moment of the call. Projectiles end on the clock, so a test
    // has to ask again after each run instead of keeping the pointers.
    return engine::FindObjectsOfType<T>(false);
  }
};

// All six casters share the origin, so one placed unit tests every condition at once. The rows
// show what each skill asks for: a minion satisfies 03-000, 03-001 and 04-000, while 03-002,
// 03-003 and 04-001 refuse it.
TEST_F(Family0304Test, CastConditionsFollowTheTargetTheNearEnemiesAndTheGemGuardian) {
  std::vector<game::Monster*> casters;
  for (const std::string& code : kFamilies) {
    casters.push_back(Spawn(Team::Blue, code, {0, 0, 0}));
    ASSERT_NE(casters.back(), nullptr) << code;
    // A short reach, so that an enemy can stand in sight but out of it.
    casters.back()->MutableProfile().Skill.Range = 2.0f;
  }
  // The run comes before the checks so that targets and distances catch up with the scene. A unit
  // therefore has to be moved, added or removed before this is called.
  auto expect = [&](const char* scene, std::vector<bool> castable) {
    SCOPED_TRACE(scene);
    Run(0.1);
    for (std::size_t i = 0; i < casters.size(); ++i)
      EXPECT_EQ(casters[i]->CanCastSkill(), castable[i]) << kFamilies[i];
  };
  //                          03-000 03-001 03-002 03-003 04-000 04-001
  expect("alone", {false, false, false, false, false, false});
  game::Minion* minion = Minion(Team::Red, {3.5f, 0, 0});
  expect("an enemy minion near", {true, true, false, false, true, false});
  // The minion has to go, or it would go on satisfying the three skills that accept it and hide
  // what the distant monster does.
  Remove(minion);
  game::Monster* enemy = Unit(Team::Red, {6, 0, 0});
  expect("an enemy monster in sight, out of reach", {true, true, false, false, false, false});
  // Between bodies of radius 1, the centre distance of 6 m left a gap of 4 m, beyond the 2 m reach
  // set above. At 3.5 m the gap is 1.5 m and all six may cast.
  enemy->transform()->SetPosition({3.5f, 0, 0});
  expect("an enemy monster near", {true, true, true, true, true, true});
  Remove(enemy);
  game::GemGuardian* guardian = Guardian({2.5f, 0, 0});
  expect("a gem guardian target", {true, true, true, true, true, false});
  // This confirms the guardian really is the chosen target, since the row above would mean little
  // if a caster were aiming at something else or at nothing.
  for (auto* m : casters) ASSERT_EQ(m->TargetUnit(), guardian);
  // A monster at this distance made 04-001 castable when it was the target. With the guardian as
  // target the skill still refuses, so the target decides and not merely who stands near.
  Unit(Team::Red, {-3.5f, 0, 0});
  expect("a gem guardian target and an enemy near", {true, true, true, true, true, false});
}

// Here too each counted unit is worth one half. The two near enemy monsters and the guardian make
// three, or 1.5, and skills that count units of any kind add the minion for four, or 2.0. The
// distant enemy and the friend are in none of the sums.
TEST_F(Family0304Test, PotentialsCountTheirUnitsGemGuardiansIncluded) {
  std::vector<game::Monster*> casters;
  for (const std::string& code : kFamilies) casters.push_back(Spawn(Team::Blue, code, {0, 0, 0}));
  for (auto* m : casters) ASSERT_NE(m, nullptr);
  // Bodies of radius 1: a unit 5 m away stands 3 m off.
  Unit(Team::Red, {5, 0, 0}, 1.0f);
  Unit(Team::Red, {0, 0, 5}, 0.1f);  // hit points never matter here
  Guardian({-5, 0, 0});
  Minion(Team::Red, {0, 0, -5});      // counted where units of any kind are
  Unit(Team::Red, {30, 0, 0});        // beyond every range
  Unit(Team::Blue, {3, 0, 3}, 0.3f);  // a friend
  // This is the caster of 04-000, whose own fraction enters its score: (4 + 0.5) / 2 = 2.25.
  casters[4]->SetCurrentHitPoints(casters[4]->TotalHitPoints() * 0.5f);
  const float expected[] = {
      2.0f,   // 03-000: the group's enemy-mask units of any kind within 7 m
      1.5f,   // 03-001: enemy-mask monsters within 4 m
      1.5f,   // 03-002: within 8 m
      1.5f,   // 03-003: within 9 m
      2.25f,  // 04-000: four units of any kind plus its own HP fraction, halved
      1.5f,   // 04-001: the group's enemy-mask monsters within 8 m
  };
  for (std::size_t i = 0; i < casters.size(); ++i)
    EXPECT_NEAR(casters[i]->GetSkillPotential(), expected[i], 1e-5f) << kFamilies[i];
}

TEST_F(Family0304Test, TheChargeDashesToItsTargetAndStrikesAndSlowsWhatItReaches) {
  auto* m = Spawn<game::Monster_03_000>(Team::Blue, "03-000", {0, 0, 0});
  ASSERT_NE(m, nullptr);
  const auto& skill = m->Profile().Skill;  // range 7, splash 3, 3 s
  game::Monster* target = Unit(Team::Red, {5, 0, 0});
  game::Monster* beside = Unit(Team::Red, {5, 0, -4});     // 2 m from the landing point
  // From the caster the centre distance is about 8.2 m, a gap of some 6.2 m and so within the
  // range of 7. Being spared is therefore due to the splash radius alone.
  game::Monster* outside = Unit(Team::Red, {5, 0, 6.5f});  // 4.5 m: in range, past the splash
  // The teammate stands well inside the splash around the target, so its team is the one thing
  // that protects it.
  game::Monster* mate = Unit(Team::Blue, {6, 0, 1});
  Run(0.1);
  ASSERT_EQ(m->TargetUnit(), target);
  // The landing point is read before the cast, because the dash aims at the target's centre and
  // the check afterwards needs a fixed point to compare with.
  const glm::vec3 landing = target->CenterPosition();
  CastNow(m);
  EXPECT_TRUE(m->Dashing());
  EXPECT_TRUE(m->SkillObject()->activeSelf());
  EXPECT_FLOAT_EQ(Missing(target), 0.0f) << "nothing before the impact";
  // One duration covers the dash. The slow starts at the impact and not at the cast, so it is
  // still on here and has worn off after the further duration run below.
  Run(skill.Duration);
  EXPECT_FALSE(m->Dashing());
  EXPECT_NEAR(glm::distance(m->Position(), landing), 0.0f, 1e-3f);
  for (auto* hit : {target, beside}) {
    EXPECT_FLOAT_EQ(Missing(hit), static_cast<float>(skill.Damage));
    EXPECT_FLOAT_EQ(MoveFactor(hit), 1.0f - skill.BuffFactor);
  }
  for (auto* spared : {outside, mate}) {
    EXPECT_FLOAT_EQ(Missing(spared), 0.0f);
    EXPECT_FLOAT_EQ(MoveFactor(spared), 1.0f);
  }
  Run(skill.Duration + 0.1);
  EXPECT_FLOAT_EQ(MoveFactor(target), 1.0f) << "the slow lasts its duration";
  EXPECT_FLOAT_EQ(MoveFactor(beside), 1.0f);
}

TEST_F(Family0304Test, TheChargeReachesNoFurtherThanItsRangeAndNeedsATargetOnThisDevice) {
  auto* m = Spawn<game::Monster_03_000>(Team::Blue, "03-000", {0, 0, 0});
  ASSERT_NE(m, nullptr);
  m->DoCastSkill({});
  EXPECT_FALSE(m->Dashing()) << "no target: no dash";
  EXPECT_FALSE(m->SkillObject()->activeSelf());
  // The huge splash takes the splash limit out of play, so the range alone decides. From the
  // caster the target has a gap of 3 m, inside the range of 4, and the far monster one of about
  // 6.6 m, outside it.
  m->MutableProfile().Skill.SplashRadius = 20.0f;
  m->MutableProfile().Skill.Range = 4.0f;
  game::Monster* target = Unit(Team::Red, {5, 0, 0});
  game::Monster* far = Unit(Team::Red, {5, 0, 7});  // 5 m from the landing point
  Run(0.1);
  ASSERT_EQ(m->TargetUnit(), target);
  CastNow(m);
  Run(m->Profile().Skill.Duration + 0.1);
  EXPECT_GT(Missing(target), 0.0f);
  EXPECT_FLOAT_EQ(Missing(far), 0.0f) << "within the splash, beyond the range";
}

TEST_F(Family0304Test, TheSelfDestructionHitsEveryoneButItsTeamAndThenItself) {
  auto* m = Spawn<game::Monster_03_001>(Team::Blue, "03-001", {0, 0, 0});
  ASSERT_NE(m, nullptr);
  // Less damage than the plain units' 200 hit points, so each hit shows whole.
  m->MutableProfile().Skill.Damage = 150;
  const auto& skill = m->Profile().Skill;  // 2 s
  game::Monster* enemy = Unit(Team::Red, {3, 0, 0});
  game::GemGuardian* guardian = Guardian({0, 0, 3});
  game::Monster* mate = Unit(Team::Blue, {-3, 0, 0});
  game::Monster* late = Unit(Team::Red, {20, 0, 0});
  Run(0.1);
  ASSERT_NE(m->TargetUnit(), nullptr);
  CastNow(m);
  EXPECT_TRUE(m->SkillObject()->activeSelf());
  // For this skill the Speed field is a delay in seconds. The two runs bracket the blast: 0.2 s
  // before it nothing has happened, and 0.1 s after it everyone in reach has been hit.
  Run(skill.Speed - 0.2);
  EXPECT_TRUE(m->IsAlive());
  EXPECT_FLOAT_EQ(Missing(enemy), 0.0f);
  Run(0.3);
  EXPECT_FALSE(m->IsAlive()) << "its own total hit points, through the damage path";
  EXPECT_FLOAT_EQ(Missing(enemy), static_cast<float>(skill.Damage));
  EXPECT_FLOAT_EQ(Missing(guardian), static_cast<float>(skill.Damage)) << "neutral: hit";
  EXPECT_FLOAT_EQ(Missing(mate), 0.0f);
  // A unit walking into the volume of the corpse is still hit, Speed seconds later.
  late->transform()->SetPosition({2, 0, -2});
  Run(skill.Speed + 0.2);
  EXPECT_FLOAT_EQ(Missing(late), static_cast<float>(skill.Damage));
  // The first enemy stayed inside throughout the second wait, so an effect that struck again over
  // time would show as 300 here instead of 150.
  EXPECT_FLOAT_EQ(Missing(enemy), static_cast<float>(skill.Damage)) << "each entry hits once";
}

TEST_F(Family0304Test, AFriendlyShieldLetsTheSelfDestructionLive) {
  auto* m = Spawn<game::Monster_03_001>(Team::Blue, "03-001", {0, 0, 0});
  ASSERT_NE(m, nullptr);
  Unit(Team::Red, {3, 0, 0});
  Run(0.1);
  // The blast deals the caster its own total hit points. The shield halves that, so exactly half
  // remain and the monster survives. The buff has to be on before the delay runs out.
  m->AddBuff(std::make_shared<game::ShieldBuff>(0.5f));
  CastNow(m);
  Run(m->Profile().Skill.Speed + 0.2);
  EXPECT_TRUE(m->IsAlive());
  EXPECT_FLOAT_EQ(m->HitPointsPercentage(), 0.5f);
}

TEST_F(Family0304Test, TheFreezeTakesTheGemGuardianAloneOrEveryNearEnemyMonster) {
  auto* m = Spawn<game::Monster_03_002>(Team::Blue, "03-002", {0, 0, 0});
  ASSERT_NE(m, nullptr);
  // Monsters at 4 m have a gap of 2 m and are in reach, while the one at 7 m has a gap of 5 m and
  // is not. The guardian at 2.5 m stands closest, and the test relies on its being the target.
  m->MutableProfile().Skill.Range = 4.0f;
  game::GemGuardian* guardian = Guardian({2.5f, 0, 0});
  game::Monster* a = Unit(Team::Red, {0, 0, 4});
  game::Monster* b = Unit(Team::Red, {0, 0, -4});
  Unit(Team::Red, {-7, 0, 0});  // in sight, beyond the range
  Minion(Team::Red, {-3, 0, 0});
  Run(0.1);
  ASSERT_EQ(m->TargetUnit(), guardian);
  // Called directly, the cast creates its projectiles at once, so they can be counted without a
  // frame in between. One freeze is expected although two enemy monsters are in reach.
  m->DoCastSkill({});
  auto freezes = Projectiles<game::FreezeProjectile>();
  ASSERT_EQ(freezes.size(), 1u);
  EXPECT_EQ(freezes[0]->target.Get(), guardian);
  EXPECT_NEAR(
      glm::distance(freezes[0]->transform()->position(), game::skills::LoweredPoint(*guardian)),
      0.0f, 1e-4f);
  // The first freeze must be gone before the second cast, or it would be counted among the new
  // ones.
  Run(m->Profile().Skill.Duration + 0.5);
  ASSERT_TRUE(Projectiles<game::FreezeProjectile>().empty());

  Remove(guardian);
  Run(0.1);
  m->DoCastSkill({});
  std::vector<game::BattleUnit*> frozen;
  for (auto* f : Projectiles<game::FreezeProjectile>()) frozen.push_back(f->target.Get());
  // The projectiles come back in no promised order, so both lists are sorted by address and
  // compared as sets. The comparison also fails if the minion, the distant monster or a duplicate
  // is in the list.
  std::sort(frozen.begin(), frozen.end());
  std::vector<game::BattleUnit*> near = {a, b};
  std::sort(near.begin(), near.end());
  EXPECT_EQ(frozen, near);
}

TEST_F(Family0304Test, TheBoltsWalkTheGroupOfTheCastTestingEachEnemyAtItsTurn) {
  auto* m = Spawn<game::Monster_03_003>(Team::Blue, "03-003", {0, 0, 0});
  ASSERT_NE(m, nullptr);
  const auto& skill = m->Profile().Skill;  // 90 damage, 0.4 s apart
  // The order of placement matters: the bolts are expected to take this monster first, and the two
  // that drop out must have their turns before the last one's.
  game::Monster* first = Unit(Team::Red, {4, 0, 0});
  game::Monster* dies = Unit(Team::Red, {0, 0, 4});
  game::Monster* leaves = Unit(Team::Red, {-4, 0, 0});
  game::Monster* last = Unit(Team::Red, {0, 0, -4});
  Run(0.1);
  CastNow(m);
  EXPECT_FLOAT_EQ(Missing(first), static_cast<float>(skill.Damage)) << "struck at the cast";
  EXPECT_FLOAT_EQ(Missing(dies), 0.0f);
  // These changes fall between the first bolt and the second. One member dies, one walks out of
  // reach and a newcomer steps in, so each way the field can differ from the group at the cast is
  // covered.
  dies->ReceiveDamage(nullptr, 1e6f, false);
  leaves->transform()->SetPosition({-30, 0, 0});
  game::Monster* joined = Unit(Team::Red, {3, 0, 3});  // not a member at the cast
  // A member that fails its test is passed over without using up a pause. Otherwise the last enemy
  // would be struck three pauses after the first, and not one.
  Run(skill.Speed);
  EXPECT_FLOAT_EQ(Missing(leaves), 0.0f);
  EXPECT_FLOAT_EQ(Missing(last), static_cast<float>(skill.Damage))
      << "the next one still in reach, one pause after the first";
  // Four more pauses are enough for any leftover turn, so this shows that the newcomer is never
  // reached and that the walk does not start over at the first enemy.
  Run(4 * skill.Speed);
  EXPECT_FLOAT_EQ(Missing(joined), 0.0f);
  EXPECT_FLOAT_EQ(Missing(first), static_cast<float>(skill.Damage));
}

TEST_F(Family0304Test, TheBoltsStrikeAGemGuardianTargetAlone) {
  auto* m = Spawn<game::Monster_03_003>(Team::Blue, "03-003", {0, 0, 0});
  ASSERT_NE(m, nullptr);
  game::GemGuardian* guardian = Guardian({2.5f, 0, 0});
  game::Monster* enemy = Unit(Team::Red, {0, 0, 4});
  Run(0.1);
  ASSERT_EQ(m->TargetUnit(), guardian);
  CastNow(m);
  // At 0.4 s between bolts this leaves time for about five, so a walk through the group would have
  // reached the other enemy.
  Run(2.0);
  EXPECT_FLOAT_EQ(Missing(guardian), static_cast<float>(m->Profile().Skill.Damage));
  EXPECT_FLOAT_EQ(Missing(enemy), 0.0f);
}

// The theft runs in stages: the target loses health at the cast, the orb appears at it after the
// skill's duration, the caster gains the health when the orb has flown back, and the orb then
// shrinks at the caster's position.
TEST_F(Family0304Test, TheTheftDamagesAtOnceAndBringsTheHealthBackLater) {
  auto* m = Spawn<game::Monster_04_000>(Team::Blue, "04-000", {0, 0, 0});
  ASSERT_NE(m, nullptr);
  const auto& skill = m->Profile().Skill;  // 100, after 3 s
  game::Monster* target = Unit(Team::Red, {4, 0, 0});
  // At half its hit points the caster has room for the returned health, which would not show at
  // full.
  m->SetCurrentHitPoints(m->TotalHitPoints() * 0.5f);
  const float before = m->CurrentHitPoints();
  Run(0.1);
  ASSERT_EQ(m->TargetUnit(), target);
  CastNow(m);
  EXPECT_FLOAT_EQ(Missing(target), static_cast<float>(skill.Damage));
  EXPECT_FALSE(m->SkillObject()->activeSelf());
  Run(skill.Duration);
  engine::GameObject* orb = m->SkillObject();
  EXPECT_TRUE(orb->activeSelf()) << "the orb rises at the target";
  // The rising orb has not yet paid anything back. The health arrives with the end of its flight.
  EXPECT_FLOAT_EQ(m->CurrentHitPoints(), before);
  Run(game::Monster_04_000::ORB_FLIGHT_TIME + 0.1);
  EXPECT_FLOAT_EQ(m->CurrentHitPoints(), before + static_cast<float>(skill.Damage));
  EXPECT_NEAR(glm::distance(orb->transform()->position(), m->Position()), 0.0f, 1e-3f);
  Run(game::Monster_04_000::ORB_SHRINK_TIME + 0.1);
  EXPECT_NEAR(orb->transform()->localScale().x, game::Monster_04_000::ORB_SHRUNK_SCALE, 1e-4f);
}

TEST_F(Family0304Test, TheTheftReturnsNothingWhenTheTargetOrTheThiefIsGone) {
  for (const bool targetGoes : {true, false}) {
    SCOPED_TRACE(targetGoes ? "target gone" : "thief defeated");
    auto* m = Spawn<game::Monster_04_000>(Team::Blue, "04-000", {0, 0, 0});
    ASSERT_NE(m, nullptr);
    game::Monster* target = Unit(Team::Red, {4, 0, 0});
    m->SetCurrentHitPoints(m->TotalHitPoints() * 0.5f);
    Run(0.1);
    CastNow(m);
    // This is read after the cast, so a later rise could come only from the orb. A defeated thief
    // is compared with zero instead.
    const float after = m->CurrentHitPoints();
    if (targetGoes)
      Remove(target);
    else
      m->ReceiveDamage(nullptr, 1e6f, false);
    // The wait goes well past the moment the orb would have risen.
    Run(m->Profile().Skill.Duration + 2.0);
    EXPECT_FALSE(m->SkillObject()->activeSelf()) << "no orb";
    EXPECT_FLOAT_EQ(m->CurrentHitPoints(), targetGoes ? after : 0.0f) << "no health back";
    // The surviving thief goes back to its player's hand so that the next round can place 04-000
    // again.
    if (targetGoes) d_->manager->GetMonsterController(Team::Blue, "04-000")->Return();
    Frame();
  }
}

TEST_F(Family0304Test, TheBanishingWalkSendsBackTheEnemiesNamedAtTheCast) {
  auto* m = Spawn<game::Monster_04_001>(Team::Blue, "04-001", {0, 0, 0});
  ASSERT_NE(m, nullptr);
  const float pause = m->Profile().Skill.Speed;
  game::Monster* first = Spawn(Team::Red, "03-000", {4, 0, 0});
  game::Monster* leaves = Spawn(Team::Red, "03-001", {0, 0, 4});
  game::Monster* far = Spawn(Team::Red, "03-002", {0, 0, -30});
  ASSERT_TRUE(first && leaves && far);
  // The controllers are fetched while the monsters still exist. Once a monster has been sent back
  // its pointer may no longer be used, whereas its controller can still tell that it holds none.
  game::MonsterController* firstController = first->Controller();
  game::MonsterController* leavesController = leaves->Controller();
  Run(0.1);
  ASSERT_NE(m->TargetUnit(), nullptr);
  CastNow(m);
  // Two monsters are named, yet one portal is open: the turns follow each other a pause apart.
  EXPECT_EQ(Projectiles<game::TeleportationProjectile>().size(), 1u);
  // The walk follows the cast's names, not the positions of its turns.
  leaves->transform()->SetPosition({0, 0, 30});
  // The two trade places before the second turn. A walk that looked at positions again would take
  // this one and spare the other.
  far->transform()->SetPosition({0, 0, -4});
  Run(1.0);
  EXPECT_EQ(firstController->GetMonster(), nullptr) << "sent back to its player's hand";
  Run(pause + 1.0);
  EXPECT_EQ(leavesController->GetMonster(), nullptr) << "named at the cast";
  EXPECT_EQ(far->Controller()->GetMonster(), far) << "out of reach at the cast";
  EXPECT_TRUE(Projectiles<game::TeleportationProjectile>().empty());
}

// The rules are tested at both ends. MonsterParameters sent by the caster list the right enemies,
// and BanishedMonsters filters whatever list arrives, keeping its order and skipping entries that
// do not fit.
TEST_F(Family0304Test, TheBanishingTakesOnlyAliveEnemyMonstersEachOnce) {
  auto* m = Spawn<game::Monster_04_001>(Team::Blue, "04-001", {0, 0, 0});
  ASSERT_NE(m, nullptr);
  game::Monster* a = Unit(Team::Red, {4, 0, 0});
  game::Monster* b = Unit(Team::Red, {0, 0, 4});
  game::Monster* defeated = Unit(Team::Red, {-4, 0, 0});
  game::Monster* friendly = Unit(Team::Blue, {0, 0, -4});
  game::Minion* minion = Minion(Team::Red, {3, 0, 3});
  game::GemGuardian* guardian = Guardian({-3, 0, 3});
  defeated->ReceiveDamage(nullptr, 1e6f, false);
  Frame();
  ASSERT_FALSE(defeated->IsAlive());
  using V = relay::Value;
  const struct {
    const char* name;
    relay::ValueList parameters;
    std::vector<game::Monster*> named;
  } cases[] = {
      {"the cast's order", {V(b->SyncID()), V(a->SyncID())}, {b, a}},
      {"a repeated id", {V(a->SyncID()), V(a->SyncID())}, {a}},
      {"not a number, or no unit",
       {V("x"), V(), V(-1), V(a->SyncID() + 100000), V(b->SyncID())},
       {b}},
      {"a friend, the caster, a gem guardian",
       {V(friendly->SyncID()), V(m->SyncID()), V(guardian->SyncID()), V(a->SyncID())},
       {a}},
      {"a minion, a defeated monster", {V(minion->SyncID()), V(defeated->SyncID())}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<game::Monster*> named;
    for (const auto& handle : m->BanishedMonsters(c.parameters)) named.push_back(handle.Get());
    EXPECT_EQ(named, c.named);
  }
  const relay::ValueList sent = m->GetSkillParameters();
  std::set<int> ids;
  for (const relay::Value& v : sent) ids.insert(*v.Get<std::int32_t>());
  // The ids are compared as a set because their order is not part of the rule. The friend, minion,
  // guardian and defeated monster all stand in reach and must be missing from it.
  EXPECT_EQ(ids, (std::set<int>{a->SyncID(), b->SyncID()}))
      << "the caster names the alive enemy monsters within reach";
}

TEST_F(Family0304Test, TheBanishingWalkClearsTheTargetEvenWithoutAPortal) {
  auto* m = Spawn<game::Monster_04_001>(Team::Blue, "04-001", {0, 0, 0});
  ASSERT_NE(m, nullptr);
  game::Minion* minion = Minion(Team::Red, {3, 0, 0});  // engaged: within attack range
  Run(0.2);
  ASSERT_EQ(m->TargetUnit(), minion);
  // The empty list names nobody, so the walk has no turn to take, yet it must still let go of the
  // current target.
  m->DoCastSkill({});
  EXPECT_EQ(m->TargetUnit(), nullptr) << "no enemy monster to banish; the target is cleared";
  EXPECT_TRUE(Projectiles<game::TeleportationProjectile>().empty());
  // The old target's end no longer reaches the monster once it has chosen another.
  minion->transform()->SetPosition({0, 0, 40});
  game::Monster* next = Unit(Team::Red, {-4, 0, 0});
  Run(0.2);
  ASSERT_EQ(m->TargetUnit(), next);
  int selections = 0;
  // Watching the event catches a target that is dropped and at once chosen again, which TargetUnit
  // alone would not reveal. The callback refers to a local counter, so it is removed before the
  // test returns.
  const auto token = m->OnTargetSelectedEvent.Add([&](game::BattleUnit*) { ++selections; });
  minion->ReceiveDamage(nullptr, 1e6f, false);
  Run(0.2);
  EXPECT_EQ(m->TargetUnit(), next);
  EXPECT_EQ(selections, 0) << "the target was never dropped";
  m->OnTargetSelectedEvent.Remove(token);
}

}  // namespace
