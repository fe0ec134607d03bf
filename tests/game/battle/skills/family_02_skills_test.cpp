// The skills of the 02 family on the committed models and catalogue records: when each may be
// cast, how each scores for the computer opponent, and what each does on the engine clock.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/game_object.h"
#include "game/battle/match/relay_engine_service.h"
#include "game/battle/projectiles/area_projectiles.h"
#include "game/battle/projectiles/status_projectiles.h"
#include "game/battle/skills/monster_02_000.h"
#include "game/battle/skills/monster_02_001.h"
#include "game/battle/skills/monster_02_002.h"
#include "game/battle/skills/monster_02_003.h"
#include "game/battle/skills/monster_02_004.h"
#include "game/battle/skills/skill_conventions.h"
#include "tests/game/battle/skills/skill_test_support.h"

namespace {

using game::Team;
using skill_test::SkillTest;

// The order matters: the potentials test spawns its casters in this order and then picks them by
// index, so casters[0] is 02-000 and casters[3] is 02-003, and its table of cases must list the
// codes in the same sequence.
const std::vector<std::string> kFamily = {"02-000", "02-001", "02-002", "02-003", "02-004"};

class Family02Test : public SkillTest {
 protected:
  void SetUp() override { LoadArmy(kFamily); }
  // Casts as the computer opponent does (no energy test) and lets the relay deliver the call
  // and what it sends.
  void CastNow(game::Monster* m) {
    // Tests that call DoCastSkill directly skip this relay round trip, so they see the effect in
    // the same frame and can choose the parameters themselves.
    m->CastSkill(false);
    Frame();
    Frame();
  }
};

// The casters stand 4 m apart along z, so the enemy placed later on the line z = 4 is measured
// against the spheres' caster alone.
TEST_F(Family02Test, CastConditions) {
  auto* regen = Spawn<game::Monster_02_000>(Team::Blue, "02-000", {0, 0, 0});
  auto* spheres = Spawn<game::Monster_02_001>(Team::Blue, "02-001", {0, 0, 4});
  auto* haste = Spawn<game::Monster_02_002>(Team::Blue, "02-002", {0, 0, 8});
  auto* ground = Spawn<game::Monster_02_003>(Team::Blue, "02-003", {0, 0, 12});
  auto* portal = Spawn<game::Monster_02_004>(Team::Blue, "02-004", {0, 0, 16});
  ASSERT_TRUE(regen && spheres && haste && ground && portal);
  Frame();
  EXPECT_FALSE(regen->CanCastSkill()) << "at full hit points";
  EXPECT_FALSE(spheres->CanCastSkill()) << "no target";
  EXPECT_TRUE(haste->CanCastSkill());
  EXPECT_TRUE(ground->CanCastSkill());
  EXPECT_TRUE(portal->CanCastSkill());

  // A single missing hit point is enough to turn the condition from false to true, so it is tested
  // at its very edge.
  regen->SetCurrentHitPoints(regen->TotalHitPoints() - 1.0f);
  EXPECT_TRUE(regen->CanCastSkill());
  // An enemy in sight but beyond the 6 m attack range, then within it.
  game::Monster* enemy = Unit(Team::Red, {8.5f, 0, 4});
  // The short run lets the caster pick its target. The assertion that follows proves the enemy is
  // seen, so the refusal after it can come from distance alone and not from a missing target.
  Run(0.1);
  ASSERT_EQ(spheres->TargetUnit(), enemy);
  EXPECT_FALSE(spheres->CanCastSkill()) << "target out of attack range";
  // With bodies of radius 1, a centre distance of 8.5 m leaves a gap of 6.5 m, past the 6 m range.
  // At 7.5 m the gap is 5.5 m and the cast is allowed.
  enemy->transform()->SetPosition({7.5f, 0, 4});
  Run(0.1);
  EXPECT_TRUE(spheres->CanCastSkill());

  CastNow(haste);
  EXPECT_FALSE(haste->CanCastSkill()) << "while hasted";
  // The portal receives the ids its own caster has just drawn up. An empty list would name no
  // minions.
  portal->DoCastSkill(portal->GetSkillParameters());
  EXPECT_FALSE(portal->CanCastSkill()) << "while its portal is open";
}

// Each counted unit adds one half to the score, monsters and the guardian alike: three units give
// 1.5, four give 2.0 and two give 1.0. The score of 02-000 counts no units and is its remaining
// hit point fraction.
TEST_F(Family02Test, PotentialsCountTheirUnitsGemGuardiansIncluded) {
  // All five casters stand at the origin; distances below are to each of them (bodies of
  // radius 1: a unit 5 m away stands 3 m off).
  std::vector<game::Monster*> casters;
  for (const std::string& code : kFamily) casters.push_back(Spawn(Team::Blue, code, {0, 0, 0}));
  for (auto* m : casters) ASSERT_NE(m, nullptr);
  Unit(Team::Red, {5, 0, 0}, 1.0f);   // counted by every enemy count
  Unit(Team::Red, {0, 0, 5}, 0.3f);   // above 0.2, not above 0.35
  Unit(Team::Red, {-5, 0, 0}, 0.1f);  // only where hit points do not matter
  Guardian({0, 0, -5}, 1.0f);         // neutral: in the enemy mask
  Minion(Team::Red, {3, 0, 3});       // never a monster
  Unit(Team::Red, {30, 0, 0}, 1.0f);  // beyond every range
  Unit(Team::Blue, {4, 0, 4}, 0.4f);  // a wounded friend
  Unit(Team::Blue, {-4, 0, 4}, 0.8f);
  // At 0.6 this caster stays above half, so the healing ground does not count it. At 0.3 the
  // caster of 02-003 does count itself, which with the friend at 0.4 makes two units, or 1.0. The
  // friend at 0.8 is left out.
  casters[0]->SetCurrentHitPoints(casters[0]->TotalHitPoints() * 0.6f);
  casters[3]->SetCurrentHitPoints(casters[3]->TotalHitPoints() * 0.3f);
  const struct {
    const char* code;
    float potential;
  } cases[] = {
      {"02-000", 0.6f},  // its own HP fraction
      {"02-001", 1.5f},  // range 4, HP > 0.2: two monsters and the guardian
      {"02-002", 2.0f},  // range 6, any HP: three monsters and the guardian
      {"02-003", 1.0f},  // own team below half: the friend and itself
      {"02-004", 1.0f},  // range 8, HP > 0.35: one monster and the guardian
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].code);
    EXPECT_NEAR(casters[i]->GetSkillPotential(), cases[i].potential, 1e-5f);
  }
}

TEST_F(Family02Test, RegenerationHealsAtOnceAndEverySecondUntilItsEnd) {
  auto* m = Spawn<game::Monster_02_000>(Team::Blue, "02-000", {0, 0, 0});
  ASSERT_NE(m, nullptr);
  const float total = m->TotalHitPoints();
  const int heal = m->HealAmount();
  ASSERT_GT(heal, 0);
  // Starting at a fifth of the total leaves room for all six heals to show in full.
  m->SetCurrentHitPoints(total * 0.2f);
  const float start = m->CurrentHitPoints();
  CastNow(m);
  EXPECT_TRUE(m->SkillObject()->activeSelf()) << "the glow shows while it heals";
  EXPECT_FLOAT_EQ(m->CurrentHitPoints(), start + heal) << "healed at once";
  // Each run stops about midway between two ticks, so the frames spent in CastNow cannot shift a
  // heal across a check. After 2.5 s the heals at 0, 1 and 2 s are in, which makes three. After
  // 6.5 s those at 3, 4 and 5 s have followed, which makes six, with none at the end itself.
  Run(2.5);  // heals at 1 and 2 s
  EXPECT_FLOAT_EQ(m->CurrentHitPoints(), start + 3 * heal);
  Run(4.0);  // 3, 4 and 5 s; the skill ends at 6 s
  EXPECT_FLOAT_EQ(m->CurrentHitPoints(), start + 6 * heal);
  EXPECT_FALSE(m->SkillObject()->activeSelf());
  Run(2.0);
  EXPECT_FLOAT_EQ(m->CurrentHitPoints(), start + 6 * heal) << "no heal after its end";
}

// Both casts share one skill object and one way of stopping, so the end of the first cast also
// cuts off the heals of the second. The second cast's own end would come at 9 s.
TEST_F(Family02Test, ASecondRegenerationEndsWithTheFirst) {
  auto* m = Spawn<game::Monster_02_000>(Team::Blue, "02-000", {0, 0, 0});
  ASSERT_NE(m, nullptr);
  const int heal = m->HealAmount();
  m->SetCurrentHitPoints(1.0f);
  m->DoCastSkill({});
  Run(3.0);
  m->DoCastSkill({});  // a second chain and a second end, 3 s later
  const float second = m->CurrentHitPoints();
  // Counted from the first cast, this stops at 6.05 s, just past the first end. The 4 s run after
  // it reaches 10.05 s, so a second chain left alive would have healed in between and changed the
  // hit points.
  Run(3.05);  // the first end, at 6 s, stops both chains
  const float atFirstEnd = m->CurrentHitPoints();
  EXPECT_FALSE(m->SkillObject()->activeSelf());
  Run(4.0);
  EXPECT_FLOAT_EQ(m->CurrentHitPoints(), atFirstEnd) << "the second chain ended too";
  // More than one heal landed between the second cast and the first end, so the healing went on
  // after the second cast.
  EXPECT_GT(atFirstEnd, second + heal);
}

TEST_F(Family02Test, TheRegenerationHealIsRoundedHalfToEven) {
  auto* m = Spawn<game::Monster_02_000>(Team::Blue, "02-000", {0, 0, 0});
  ASSERT_NE(m, nullptr);
  // A quarter is exact in binary floating point, so the products are true halves: 62.5 goes down
  // to 62, 67.5 up to 68 and 63.5 up to 64. Rounding halves up would give 63 for the first, and
  // truncating would give 67 for the second.
  m->MutableProfile().Skill.BuffFactor = 0.25f;
  for (const auto& [total, heal] : {std::pair{250, 62}, {270, 68}, {254, 64}}) {
    m->MutableProfile().HitPoints = total;
    EXPECT_EQ(m->HealAmount(), heal) << total;
  }
}

TEST_F(Family02Test, SpheresCircleTheMonsterOnlyWhenItHasATarget) {
  auto* m = Spawn<game::Monster_02_001>(Team::Blue, "02-001", {0, 0, 0});
  ASSERT_NE(m, nullptr);
  // No enemy has been placed yet, so this direct call runs the cast with no target. It must do
  // nothing, even though the call itself arrived.
  m->DoCastSkill({});
  EXPECT_EQ(Live<game::RotatingProjectile>(), 0u) << "no target on this device: no spheres";
  game::Monster* enemy = Unit(Team::Red, {3, 0, 0});
  Run(0.1);
  ASSERT_EQ(m->TargetUnit(), enemy);
  CastNow(m);
  ASSERT_EQ(Live<game::RotatingProjectile>(), 1u);
  auto* spheres = engine::FindObjectsOfType<game::RotatingProjectile>(false).front();
  EXPECT_TRUE(spheres->data.isSkill);
  EXPECT_TRUE(spheres->data.shouldRotate);
  EXPECT_FLOAT_EQ(spheres->data.duration, m->Profile().Skill.Duration);
  // Moving the caster after the cast separates spheres that follow it from spheres left where they
  // were created.
  m->transform()->SetPosition({2, 0, 2});
  Run(0.5);
  EXPECT_NEAR(glm::distance(spheres->transform()->position(), m->CenterPosition()), 0.0f, 1e-4f)
      << "carried at the monster's centre";
  // The spheres shrink after their duration before they go away, so the wait covers both times and
  // a half second to spare.
  Run(m->Profile().Skill.Duration + game::RotatingProjectile::SHRINK_TIME + 0.5);
  EXPECT_EQ(Live<game::RotatingProjectile>(), 0u);
}

TEST_F(Family02Test, HasteRaisesTheMonstersOwnSpeedsForItsDuration) {
  auto* m = Spawn<game::Monster_02_002>(Team::Blue, "02-002", {0, 0, 0});
  ASSERT_NE(m, nullptr);
  // This is a copy on purpose. The haste changes the monster's own profile, so a reference would
  // show the raised speeds and every comparison with it would be meaningless.
  const game::MonsterData::MonsterProfile before = m->Profile();
  const float factor = before.Skill.Speed;
  // With a factor of 1 the speeds would not change and the checks below would pass without any
  // haste.
  ASSERT_NE(factor, 1.0f);
  // The slow is put on before the cast and outlasts it. The haste works on the profile, while the
  // buff is multiplied in by CurrentMoveSpeed, so the two combine during the haste and the 0.5
  // alone remains afterwards.
  auto slow = std::make_shared<game::SlowBuff>(0.5f);
  m->AddBuff(slow);
  CastNow(m);
  EXPECT_TRUE(m->IsSkillActive());
  EXPECT_TRUE(m->SkillObject()->activeSelf());
  EXPECT_FLOAT_EQ(m->Profile().ProjectileSpeed, before.ProjectileSpeed * factor);
  EXPECT_FLOAT_EQ(m->Profile().AttackSpeed, before.AttackSpeed * factor);
  EXPECT_FLOAT_EQ(m->CurrentMoveSpeed(), before.MoveSpeed * factor * 0.5f) << "buffs on top";
  // Applying the factor again would leave the move speed at its square, and the original speed
  // would be harder to restore.
  m->DoCastSkill({});  // a repeated call while hasted changes nothing
  EXPECT_FLOAT_EQ(m->Profile().MoveSpeed, before.MoveSpeed * factor);
  Run(before.Skill.Duration + 0.1);
  EXPECT_FALSE(m->IsSkillActive());
  EXPECT_FALSE(m->SkillObject()->activeSelf());
  EXPECT_FLOAT_EQ(m->Profile().ProjectileSpeed, before.ProjectileSpeed);
  EXPECT_FLOAT_EQ(m->Profile().AttackSpeed, before.AttackSpeed);
  EXPECT_FLOAT_EQ(m->CurrentMoveSpeed(), before.MoveSpeed * 0.5f);
  EXPECT_TRUE(m->CanCastSkill());
}

TEST_F(Family02Test, AMonsterSentBackWhileHastedComesBackAtItsOwnSpeeds) {
  game::MonsterController* c = d_->manager->GetMonsterController(Team::Blue, "02-002");
  auto* m = Spawn<game::Monster_02_002>(Team::Blue, "02-002", {0, 0, 0});
  ASSERT_NE(m, nullptr);
  const float move = m->Profile().MoveSpeed;
  CastNow(m);
  // The monster goes back while its haste is still running, so its speeds have not been put back
  // by the normal end of the skill.
  c->Return();
  Frame();
  // If the haste had been written into this record, the monster placed next could start with the
  // factor already applied.
  EXPECT_FLOAT_EQ(c->Data()->Profile.MoveSpeed, move) << "the army's record is untouched";
  auto* again = Spawn<game::Monster_02_002>(Team::Blue, "02-002", {0, 0, 0});
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->IsSkillActive());
  EXPECT_FLOAT_EQ(again->Profile().MoveSpeed, move);
}

// Friend, enemy and caster all start at 0.3 of their hit points and stand within 1 m of the
// centre. Each has health to regain, so a missing heal comes from team or from being the caster,
// not from being full or too far away.
TEST_F(Family02Test, HealingGroundHealsTheFriendsInsideButNotTheCaster) {
  auto* m = Spawn<game::Monster_02_003>(Team::Blue, "02-003", {0, 0, 0});
  ASSERT_NE(m, nullptr);
  game::Monster* friendInside = Unit(Team::Blue, {1, 0, 0}, 0.3f);
  game::Monster* enemyInside = Unit(Team::Red, {-1, 0, 0}, 0.3f);
  m->SetCurrentHitPoints(m->TotalHitPoints() * 0.3f);
  const float friendBefore = friendInside->CurrentHitPoints();
  const float enemyBefore = enemyInside->CurrentHitPoints();
  const float selfBefore = m->CurrentHitPoints();
  CastNow(m);
  ASSERT_EQ(Live<game::AreaHealProjectile>(), 1u);
  auto* area = engine::FindObjectsOfType<game::AreaHealProjectile>(false).front();
  // Just the height is compared here: the area lies at the lowered point of its caster.
  EXPECT_NEAR(area->transform()->position().y, game::skills::LoweredPoint(*m).y, 1e-4f);
  Run(3.2);
  EXPECT_GT(friendInside->CurrentHitPoints(), friendBefore);
  EXPECT_FLOAT_EQ(enemyInside->CurrentHitPoints(), enemyBefore);
  EXPECT_FLOAT_EQ(m->CurrentHitPoints(), selfBefore);
}

TEST_F(Family02Test, ThePortalCarriesTheCastersIdsAndEndsTheSkillWhenItCloses) {
  auto* m = Spawn<game::Monster_02_004>(Team::Blue, "02-004", {0, 0, 0});
  ASSERT_NE(m, nullptr);
  const relay::ValueList ids = m->GetSkillParameters();
  // For this skill the Damage field holds the number of minions, and the caster draws one id for
  // each.
  ASSERT_EQ(ids.size(), static_cast<std::size_t>(m->Profile().Skill.Damage));
  std::vector<int> expected;
  for (const relay::Value& v : ids) expected.push_back(*v.Get<std::int32_t>());
  // A set drops duplicates, so equal sizes prove the ids are distinct. The next check shows that
  // MinionIds accepts the caster's own list whole and in order.
  EXPECT_EQ(std::set<int>(expected.begin(), expected.end()).size(), expected.size());
  EXPECT_EQ(m->MinionIds(ids), expected);

  m->DoCastSkill(ids);
  EXPECT_TRUE(m->IsSkillActive());
  ASSERT_NE(m->Portal(), nullptr);
  EXPECT_EQ(m->Portal()->SyncIDs(), expected);
  EXPECT_FALSE(m->CanCastSkill());
  // The 30 s is an upper limit that keeps a portal that never closes from hanging the test. The
  // run stops as soon as the skill becomes inactive.
  ASSERT_TRUE(world_.RunUntil([&] { return !m->IsSkillActive(); }, 30.0))
      << "the portal closes after its last minion";
  EXPECT_EQ(Live<game::PortalProjectile>(), 0u);
  EXPECT_TRUE(m->CanCastSkill());
}

TEST_F(Family02Test, APortalTakesOnlyTheOwnersFreshIdsAndNoMoreThanItsMinions) {
  auto* m = Spawn<game::Monster_02_004>(Team::Blue, "02-004", {0, 0, 0});
  ASSERT_NE(m, nullptr);
  const int block = relay::protocol::kViewIdBlock;
  // Integer division gives the first id of the owner's block. If a block held 1000 ids, a monster
  // with id 2003 would give 2000. Ids counted up from there belong to the owner, and adding a
  // whole block reaches the next one's.
  const int own = (m->SyncID() / block) * block;
  const struct {
    const char* name;
    relay::ValueList parameters;
    std::vector<int> ids;
  } cases[] = {
      {"the base empty element", {relay::Value()}, {}},
      {"another player's ids", {relay::Value(own + block + 7), relay::Value(own + 8)}, {own + 8}},
      {"a repeated id", {relay::Value(own + 7), relay::Value(own + 7)}, {own + 7}},
      {"not a number", {relay::Value("x"), relay::Value(own + 9)}, {own + 9}},
      {"more than its minions",
       {relay::Value(own + 1), relay::Value(own + 2), relay::Value(own + 3), relay::Value(own + 4)},
       {own + 1, own + 2, own + 3}},
  };
  // A rejected entry is skipped and does not end the list, so a valid id after a bad one is still
  // taken. The surplus is cut from the end: of four good ids the first three stay.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(m->MinionIds(c.parameters), c.ids);
  }
}

}  // namespace
