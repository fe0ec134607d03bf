/*
 * Exercises targeting, damage, heals, buffs, disposal and streamed state of battle units, with
 * monsters in an offline match and, in the last test, on a pair of linked devices. Monsters are
 * made through their team's controller and moved by hand, and then the world is stepped, because
 * targets and engagements are worked out as frames run, while damage and heals act inside the
 * call. Ranges count from body edge to body edge, so the centre distances used here are 2 larger
 * than the range they probe. The test monsters start with 200 hit points, a sight range of 8 and
 * an attack range of 1.5.
 */
#include "game/battle/units/battle_unit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/transform.h"
#include "game/battle/arena/arena_logic.h"
#include "game/battle/units/monster.h"
#include "platform/relay/relay_client.h"
#include "tests/common/match_harness.h"

namespace {

using game::MonsterController;
using game::Team;
using match_harness::MatchWorld;
using Side = game::SpawnLocator::SpawnSide;

// An offline match in play, with monsters placed by hand (they do not move on their own).
class UnitTest : public ::testing::Test {
 protected:
  // A failed ASSERT_TRUE in SetUp keeps the test body from running, so the tests can use d_ and
  // its arena without checking that the match reached play.
  void SetUp() override {
    d_ = &world_.AddOffline();
    ASSERT_TRUE(world_.LoadAndPlay());
  }
  // Spawn with a delay of 0 only schedules the monster; the controller has it after the next
  // frame, so Frame() must run before GetMonster(). The unit is moved after that frame, so a test
  // steps the world once more before it reads targets. Returns null if the controller made
  // nothing.
  game::Monster* Spawn(Team team, const std::string& code, glm::vec3 at) {
    MonsterController* c = d_->manager->GetMonsterController(team, code);
    c->Spawn(d_->Arena()->GetSpawnLocator(Side::Center, team), d_->client->AllocateViewId(), 0.0f);
    world_.Frame();
    game::Monster* m = c->GetMonster();
    if (m) m->transform()->SetPosition(at);
    return m;
  }
  MatchWorld world_;
  match_harness::Device* d_ = nullptr;
};

// Sight is tested strictly: 10 - 1 - 1 = 8 is not below 8 and gives no target, while 9.99 - 2 =
// 7.99 does. At 5 and 5 the unit spawned first wins; at 6 against 5 the nearer one wins although
// it was spawned later.
TEST_F(UnitTest, TargetIsTheNearestInSightAndTheFirstListedOnEqualDistances) {
  struct Case {
    const char* name;
    glm::vec3 first, second;
    int expected;  // 0 first, 1 second, -1 none
  };
  // Bodies have a radius of 1 each: centres 10 apart are exactly at the sight range of 8.
  const Case cases[] = {
      {"both exactly at sight range", {10, 0, 0}, {-10, 0, 0}, -1},
      {"first just inside", {9.99f, 0, 0}, {-10, 0, 0}, 0},
      {"equal distances", {5, 0, 0}, {-5, 0, 0}, 0},
      {"second nearer", {6, 0, 0}, {0, 0, 5}, 1},
  };
  // Each case builds its own match, so a target held from an earlier case cannot affect the next
  // choice.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MatchWorld world;
    auto& d = world.AddOffline();
    ASSERT_TRUE(world.LoadAndPlay());
    auto spawn = [&](Team team, const char* code, glm::vec3 at) {
      MonsterController* mc = d.manager->GetMonsterController(team, code);
      mc->Spawn(d.Arena()->GetSpawnLocator(Side::Center, team), d.client->AllocateViewId(), 0.0f);
      world.Frame();
      mc->GetMonster()->transform()->SetPosition(at);
      return mc->GetMonster();
    };
    game::Monster* hunter = spawn(Team::Blue, "01-000", {0, 0, 0});
    game::Monster* a = spawn(Team::Red, "01-000", c.first);
    game::Monster* b = spawn(Team::Red, "01-001", c.second);
    // A target chosen while the units stood at their spawn points may be out of date; this frame
    // makes the hunter choose from the positions set above.
    world.Frame();
    game::BattleUnit* expected = c.expected == 0 ? a : c.expected == 1 ? b : nullptr;
    EXPECT_EQ(hunter->TargetUnit(), expected);
  }
}

// Attack range is as strict as sight: 3.5 - 2 = 1.5 keeps the prey a target without engaging it,
// and 3.49 - 2 = 1.49 engages it on the next frame. Having a target and attacking it are separate
// states.
TEST_F(UnitTest, ATargetExactlyAtAttackRangeIsNotEngaged) {
  game::Monster* hunter = Spawn(Team::Blue, "01-000", {0, 0, 0});
  game::Monster* prey = Spawn(Team::Red, "01-000", {3.5f, 0, 0});  // distance 1.5 = range
  world_.Frame();
  EXPECT_EQ(hunter->TargetUnit(), prey);
  EXPECT_FALSE(prey->UnderAttack());
  prey->transform()->SetPosition({3.49f, 0, 0});
  world_.Frame();
  EXPECT_TRUE(prey->UnderAttack());
  EXPECT_EQ(prey->Attackers(), std::vector<game::BattleUnit*>{hunter});
}

TEST_F(UnitTest, DamageComesBeforeTheSingleDefeatAndLateHitsChangeNothing) {
  game::Monster* attacker = Spawn(Team::Blue, "01-000", {0, 0, 0});
  // A gap of 28 is beyond the sight range of 8, so the two do not fight by themselves and the
  // events come from the calls below.
  game::Monster* unit = Spawn(Team::Red, "01-000", {0, 0, 30});
  std::vector<std::string> events;
  unit->OnDamageReceived.Add([&](game::BattleUnit*, game::BattleUnit* by, float dmg, bool) {
    events.push_back("damage " + std::to_string(static_cast<int>(dmg)) +
                     (by == attacker ? " by attacker" : ""));
  });
  unit->OnDefeated.Add([&](game::BattleUnit*, game::BattleUnit* by) {
    events.push_back(by == attacker ? "defeated by attacker" : "defeated");
  });
  unit->ReceiveDamage(attacker, 50.0f, false);
  EXPECT_FLOAT_EQ(unit->CurrentHitPoints(), 150.0f);
  // The event carries the damage dealt, 500, and not the 150 hit points that were left; the hit
  // points stop at 0.
  unit->ReceiveDamage(attacker, 500.0f, true);
  EXPECT_FLOAT_EQ(unit->CurrentHitPoints(), 0.0f);
  // Two lethal hits in flight: the second arrives for a defeated unit.
  auto* view = d_->client->GetView(unit->SyncID());
  ASSERT_NE(view, nullptr);
  // InvokeLocal runs the receiving handler directly, so this line covers DoReceiveDamage on a
  // defeated unit and the next one covers ReceiveDamage.
  view->InvokeLocal("DoReceiveDamage", {attacker->SyncID(), 500.0f, relay::Value(false)});
  unit->ReceiveDamage(attacker, 10.0f, false);
  EXPECT_EQ(events, (std::vector<std::string>{"damage 50 by attacker", "damage 500 by attacker",
                                              "defeated by attacker"}));
  EXPECT_FALSE(unit->IsAlive());
}

TEST_F(UnitTest, HealsAreCappedAndNeverSentAtFullHitPoints) {
  game::Monster* unit = Spawn(Team::Blue, "01-000", {0, 0, -30});
  std::vector<int> heals;
  unit->OnHealReceived.Add([&](game::BattleUnit*, int amount) { heals.push_back(amount); });
  unit->ReceiveHeal(50);
  EXPECT_TRUE(heals.empty()) << "no heal at full hit points";
  // A hit may have no attacker. This one leaves 180, so the heal of 50 has room for 20: the hit
  // points stop at 200, yet the event reports the full 50.
  unit->ReceiveDamage(nullptr, 20.0f, false);
  unit->ReceiveHeal(50);
  EXPECT_FLOAT_EQ(unit->CurrentHitPoints(), 200.0f);
  EXPECT_EQ(heals, std::vector<int>{50});
}

TEST_F(UnitTest, BuffsFoldInOrderAndDestroyLeavesEveryCarrier) {
  game::Monster* a = Spawn(Team::Blue, "01-000", {0, 0, -30});
  game::Monster* b = Spawn(Team::Blue, "01-001", {5, 0, -30});
  game::Monster* c = Spawn(Team::Red, "01-000", {0, 0, 30});
  auto slow = std::make_shared<game::SlowBuff>(0.3f);
  auto slow2 = std::make_shared<game::SlowBuff>(0.3f);
  // Ids run on by one, so no other buff may be created between these two. Equality goes by the
  // individual buff and not by its factor: both are 0.3 and still differ.
  EXPECT_EQ(slow2->Id(), slow->Id() + 1);
  EXPECT_FALSE(slow2->Equals(slow.get()));
  // A slow of 0.3 leaves 70 percent of either speed: 4 x 0.7 = 2.8. A shield takes its share off
  // the damage, so 1 lets nothing through and 0 lets all 40 through, whereas DamageBuff
  // multiplies: 10 x 1.5 = 15.
  EXPECT_NEAR(slow->ProcessMoveSpeed(4.0f), 2.8f, 1e-5f);
  EXPECT_NEAR(slow->ProcessAttackSpeed(1.0f), 0.7f, 1e-5f);
  EXPECT_FLOAT_EQ(game::ShieldBuff(1.0f).ProcessReceivedDamage(40.0f), 0.0f);
  EXPECT_FLOAT_EQ(game::ShieldBuff(0.0f).ProcessReceivedDamage(40.0f), 40.0f);
  EXPECT_FLOAT_EQ(game::DamageBuff(1.5f).ProcessDamage(10.0f), 15.0f);

  // One buff object is shared by carriers of both teams, and a single Destroy() takes it off a, b
  // and c. On a only slow2 stays, which is why its count goes from 2 to 1.
  for (game::Monster* m : {a, b, c}) m->AddBuff(slow);
  a->AddBuff(slow);  // the same buff twice is held once
  a->AddBuff(slow2);
  EXPECT_EQ(a->Buffs().size(), 2u);
  slow->Destroy();
  EXPECT_EQ(a->Buffs().size(), 1u);
  EXPECT_TRUE(b->Buffs().empty());
  EXPECT_TRUE(c->Buffs().empty());
  slow->Destroy();   // again: nothing left to take off
  b->AddBuff(slow);  // and the buff is still usable
  EXPECT_EQ(b->Buffs().size(), 1u);

  // A shield folds into the damage before it is sent; regeneration into the hit points, capped.
  c->AddBuff(std::make_shared<game::ShieldBuff>(0.5f));
  // Half of the 100 is held back: 200 - 50 = 150.
  c->ReceiveDamage(nullptr, 100.0f, false);
  EXPECT_FLOAT_EQ(c->CurrentHitPoints(), 150.0f);
  c->AddBuff(std::make_shared<game::RegenerationBuff>(10.0f));
  // Regeneration is 10 a second: 150 + 10 = 160 after one second, give or take a frame. Ten more
  // seconds would reach 260, so the 200 checked below is the cap at work.
  world_.Run(1.0);
  EXPECT_NEAR(c->CurrentHitPoints(), 160.0f, 0.2f);
  world_.Run(10.0);
  EXPECT_FLOAT_EQ(c->CurrentHitPoints(), 200.0f);
}

TEST_F(UnitTest, ADisposedTargetIsDroppedAndLeavesTheRegistry) {
  game::Monster* hunter = Spawn(Team::Blue, "01-000", {0, 0, 0});
  game::Monster* prey = Spawn(Team::Red, "01-000", {3, 0, 0});
  world_.Frame();
  ASSERT_EQ(hunter->TargetUnit(), prey);
  ASSERT_TRUE(prey->UnderAttack());
  // The id is copied before Return(), which disposes of the monster; prey must not be used after
  // that.
  const int id = prey->SyncID();
  prey->Controller()->Return();
  world_.Frame();
  world_.Frame();
  EXPECT_EQ(hunter->TargetUnit(), nullptr);
  EXPECT_EQ(game::BattleUnit::GetUnitBySyncId(id), nullptr);
  EXPECT_EQ(game::BattleUnit::GetUnitBySyncId(-1), nullptr);
}

TEST_F(UnitTest, SightDecaysToNothingAfterDefeatAndIsNeverBelowTheMinimum) {
  game::Monster* unit = Spawn(Team::Blue, "01-000", {0, 0, -30});
  EXPECT_FLOAT_EQ(unit->SightRange(), 8.0f);
  // A profile value below the minimum is raised on reading, but only for a living unit: after the
  // defeat the range falls past the minimum and is 0 within 2.05 seconds.
  unit->MutableProfile().SightRange = 1.0f;
  EXPECT_FLOAT_EQ(unit->SightRange(), game::BattleUnit::MIN_SIGHT_RANGE);
  unit->ReceiveDamage(nullptr, 1000.0f, false);
  world_.Run(2.05);
  EXPECT_FLOAT_EQ(unit->SightRange(), 0.0f);
}

}  // namespace

namespace {

TEST_F(UnitTest, AStreamedTargetChangeEndsTheEngagementOnTheOldTarget) {
  auto* hunter = static_cast<match_harness::TestMonster*>(Spawn(Team::Blue, "01-000", {0, 0, 0}));
  game::Monster* first = Spawn(Team::Red, "01-000", {3, 0, 0});
  game::Monster* second = Spawn(Team::Red, "01-001", {-3, 0, 0});
  // Both red monsters stand 3 away, so the first becomes the target by being listed first.
  world_.Frame();
  ASSERT_EQ(hunter->TargetUnit(), first);
  ASSERT_TRUE(first->UnderAttack());
  // As read on the device that does not own the hunter: the owner moved on to the second.
  relay::StateStream stream({relay::Vector3{0, 0, 0}, second->SyncID(), 200.0f}, {});
  // The values are read in the order position, target id, hit points. No frame runs from here to
  // the end of the test, so the targets seen below come from the streams and the defeat, not from
  // a new search by the hunter.
  hunter->Serialize(stream);
  EXPECT_EQ(hunter->TargetUnit(), second);
  first->ReceiveDamage(nullptr, 1e6f, false);
  EXPECT_EQ(hunter->TargetUnit(), second) << "the old target's defeat leaves the new one alone";
  // Unknown ids name no unit; values that are not numbers are not taken.
  relay::StateStream broken({relay::Vector3{NAN, 0, 0}, 987654, NAN}, {});
  // The NAN values leave the position finite and the hit points at the 200 streamed before, while
  // the unknown id clears the target.
  hunter->Serialize(broken);
  EXPECT_EQ(hunter->TargetUnit(), nullptr);
  EXPECT_TRUE(std::isfinite(hunter->Position().x));
  EXPECT_FLOAT_EQ(hunter->CurrentHitPoints(), 200.0f);
}

// Each player sees the own team as Blue, and positions reach the other device turned half round,
// with x and z changing sign: Alice's (-8, 0, -2) is (8, 0, 2) for Bob, and his z of -3 is 3 for
// her. One monster is thus Blue on one device and Red on the other, under the same SyncID.
TEST(UnitStream, TheOtherDeviceSeesPositionTargetAndHitPointsAndOnlyTheNonOwnerSendsHits) {
  MatchWorld world;
  ASSERT_TRUE(world.AddPair());
  ASSERT_TRUE(world.LoadAndPlay());
  auto& a = world.device(0);
  auto& b = world.device(1);
  auto launch = [&](match_harness::Device& d, const char* code, Side side) {
    // Use() makes the given device the current one, so it comes before the calls on that device's
    // objects; the test switches this way before each block.
    d.Use();
    auto* c = d.manager->GetMonsterController(Team::Blue, code);
    d.manager->SpawnMonster(c, d.Arena()->GetSpawnLocator(side, Team::Blue));
    return c;
  };
  auto* ca = launch(a, "01-000", Side::Left);
  auto* cb = launch(b, "01-001", Side::Right);  // the same strip, seen from the other end
  ASSERT_TRUE(world.RunUntil([&] { return ca->GetMonster() && cb->GetMonster(); }));
  // The wait above covers only the owners' monsters; the extra 0.1 seconds lets each spawn reach
  // the other device.
  world.Run(0.1);
  a.Use();
  game::Monster* onA_own = ca->GetMonster();
  game::Monster* onA_theirs = a.manager->GetMonsterController(Team::Red, "01-001")->GetMonster();
  b.Use();
  game::Monster* onB_own = cb->GetMonster();
  game::Monster* onB_theirs = b.manager->GetMonsterController(Team::Red, "01-000")->GetMonster();
  ASSERT_TRUE(onA_theirs && onB_theirs);
  EXPECT_EQ(onA_own->SyncID(), onB_theirs->SyncID());

  a.Use();
  onA_own->transform()->SetPosition({-8, 0, -2});
  b.Use();
  onB_own->transform()->SetPosition({8, 0, -3});
  // On Bob's device the two now stand at z -3 and z 2 with the same x, a gap of 3 between the
  // edges, so each is in sight of the other.
  world.Run(0.2);
  b.Use();
  EXPECT_NEAR(onB_theirs->Position().x, 8.0f, 0.05f);
  EXPECT_NEAR(onB_theirs->Position().z, 2.0f, 0.05f);
  EXPECT_EQ(onB_theirs->TargetUnit(), onB_own) << "the owner's choice, streamed";
  a.Use();
  EXPECT_NEAR(onA_theirs->Position().z, 3.0f, 0.05f);
  EXPECT_EQ(onA_own->TargetUnit(), onA_theirs);

  // Alice hits Bob's monster: she applies it at once, Bob when it arrives.
  a.Use();
  onA_theirs->ReceiveDamage(onA_own, 50.0f, false);
  onA_own->ReceiveDamage(onA_theirs, 50.0f, false);  // her own monster: she never sends
  EXPECT_FLOAT_EQ(onA_theirs->CurrentHitPoints(), 150.0f);
  world.Run(0.2);
  b.Use();
  EXPECT_FLOAT_EQ(onB_own->CurrentHitPoints(), 150.0f);
  // This is Bob's copy of Alice's monster. It still has 200, so the hit she tried on her own unit
  // did not travel.
  EXPECT_FLOAT_EQ(onB_theirs->CurrentHitPoints(), 200.0f);

  // Two lethal hits in one frame: one defeat on each device.
  int defeatsOnB = 0;
  onB_own->OnDefeated.Add([&](game::BattleUnit*, game::BattleUnit*) { ++defeatsOnB; });
  a.Use();
  // The first 500 uses up the 150 left; the second shows that a further lethal hit does not raise
  // OnDefeated on Bob's device again.
  onA_theirs->ReceiveDamage(onA_own, 500.0f, false);
  onA_theirs->ReceiveDamage(onA_own, 500.0f, false);
  world.Run(0.3);
  EXPECT_EQ(defeatsOnB, 1);
  EXPECT_EQ(cb->CurrentStatus(), game::MonsterController::Status::Death);
  a.Use();
  EXPECT_EQ(a.manager->GetMonsterController(Team::Red, "01-001")->CurrentStatus(),
            game::MonsterController::Status::Death);
}

}  // namespace
