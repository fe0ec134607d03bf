/*
 * Sends calls with bad arguments or from the wrong device between two match devices in one
 * process, and checks that they change nothing. The fixture brings both devices into play with one
 * monster of Alice's. FromBob then puts a call straight on one of Bob's relay views, and the tests
 * read Alice's state and count the "Dropped" lines in the captured log. The last test turns this
 * round: Alice, who owns the monster, repeats a cast too early. Use() is called on a device before
 * the code works on its objects, and FromBob ends with Alice selected.
 */
#include "game/battle/match/match_calls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/transform.h"
#include "game/battle/arena/arena_logic.h"
#include "game/battle/units/titan.h"
#include "platform/relay/relay_client.h"
#include "tests/common/match_harness.h"

namespace {

using game::Team;
using match_harness::Device;
using match_harness::MatchWorld;
using relay::CallTarget;
using relay::Value;
using relay::ValueList;

// Two devices in play; Alice has launched one monster, which both devices made.
class PeerInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world_.AddPair());
    ASSERT_TRUE(world_.LoadAndPlay());
    a_ = &world_.device(0);
    b_ = &world_.device(1);
    a_->Use();
    // Each device sees its own side as Blue, so this monster is Blue "01-000" here and Red
    // "01-000" on Bob's device.
    auto* controller = a_->manager->GetMonsterController(Team::Blue, "01-000");
    a_->manager->SpawnMonster(
        controller, a_->Arena()->GetSpawnLocator(game::SpawnLocator::SpawnSide::Left, Team::Blue));
    ASSERT_TRUE(world_.RunUntil([&] { return controller->GetMonster() != nullptr; }));
    monster_ = controller->GetMonster();
    // The wait above ends with Alice's copy; this time lets the spawn reach Bob, whose copy is
    // asserted next.
    world_.Run(0.2);
    b_->Use();
    ASSERT_NE(b_->manager->GetMonsterController(Team::Red, "01-000")->GetMonster(), nullptr);
  }
  // Sends a call from Bob without the sender's own checks, as a tampered device would.
  void FromBob(int viewId, const std::string& name, ValueList parameters) {
    b_->Use();
    relay::RelayView* view = b_->client->GetView(viewId);
    ASSERT_NE(view, nullptr) << name;
    // A listed call goes to the target its spec names, as a regular one would; a name without a
    // spec goes to all through the server.
    const game::MatchCallSpec* spec = game::MatchCalls::Find(name);
    view->Call(name, spec ? spec->target : CallTarget::AllViaServer, std::move(parameters));
    // Delivery takes simulated time, so callers can check the effects as soon as this returns.
    world_.Run(0.2);
    a_->Use();
  }
  int Actor(Device& d) { return d.client->localActorNumber(); }

  MatchWorld world_;
  Device* a_ = nullptr;
  Device* b_ = nullptr;
  game::Monster* monster_ = nullptr;
};

TEST_F(PeerInputTest, MatchCallsThatFailTheirChecksNeverReachAHandler) {
  match_harness::LogCapture log;
  const int bob = Actor(*b_), alice = Actor(*a_);
  a_->Use();
  auto* redController = a_->manager->GetMonsterController(Team::Red, "01-001");
  const int bobTitan = a_->manager->GetTitan(Team::Red)->SyncID();
  const std::size_t waves = a_->services->waves.size();
  // View ids come in blocks of 1000 per actor: for actor 2 this is 2900, inside Bob's own block,
  // so the id itself is no reason to drop a call.
  const int freshBob = bob * 1000 + 900;
  const int freshAlice = alice * 1000 + 900;

  // Each of these five calls has a single bad argument, which ties its drop to that argument. The
  // fresh id can be reused because no call is accepted.
  FromBob(1, "SpawnMonster", {alice, "01-001", freshBob, 0, 0.0});  // not the sender's actor
  FromBob(1, "SpawnMonster", {bob, "01-001", freshAlice, 0, 0.0});  // id of another block
  FromBob(1, "SpawnMonster", {bob, "01-001", freshBob, 7, 0.0});    // no such lane
  FromBob(1, "SpawnMonster",
          {bob, "01-001", freshBob, 0, std::numeric_limits<double>::quiet_NaN()});
  FromBob(1, "SpawnMonster", {bob, std::string(100, 'x'), freshBob, 0, 0.0});
  // This covers the calls that name 01-001; the one with the 100-letter code shows only in the log
  // count below.
  EXPECT_EQ(redController->CurrentStatus(), game::MonsterController::Status::Ready);

  FromBob(1, "CreateTitan", {bob, bobTitan});  // an id in use
  EXPECT_EQ(a_->manager->GetTitan(Team::Red)->SyncID(), bobTitan);

  FromBob(1, "SpawnMinionWave", {bob, std::vector<std::int32_t>(9, 0)});
  // The ids lie in Bob's block, but one id is given three times.
  FromBob(1, "SpawnMinionWave", {bob, std::vector<std::int32_t>{freshBob, freshBob, freshBob}});
  EXPECT_EQ(a_->services->waves.size(), waves);

  EXPECT_EQ(log.Count("Dropped \"SpawnMonster\""), 10) << "five calls, dropped on both devices";
  // Both devices write to the one captured log, so one call makes two lines, and the two waves
  // below make four.
  EXPECT_EQ(log.Count("Dropped \"CreateTitan\""), 2);
  EXPECT_EQ(log.Count("Dropped \"SpawnMinionWave\""), 4);
}

TEST_F(PeerInputTest, UnitCallsWithBadValuesOrFromTheWrongDeviceAreDropped) {
  match_harness::LogCapture log;
  const int id = monster_->SyncID();
  const float hp = monster_->CurrentHitPoints();
  auto* onA = static_cast<match_harness::TestMonster*>(monster_);

  // The monster's sync id is also its view id, which is how Bob can address Alice's monster.
  FromBob(id, "DoReceiveDamage", {-1, std::numeric_limits<float>::quiet_NaN(), Value(false)});
  FromBob(id, "DoReceiveDamage", {-1, -5.0f, Value(false)});
  FromBob(id, "DoReceiveHeal", {0});
  FromBob(id, "DoCastSkill", {Value(ValueList{Value()})});  // Bob does not own the monster
  EXPECT_FLOAT_EQ(monster_->CurrentHitPoints(), hp);
  EXPECT_EQ(onA->casts, 0);
  EXPECT_GE(log.Count("Dropped \"DoReceiveDamage\""), 2);
  EXPECT_GE(log.Count("Dropped \"DoReceiveHeal\""), 1);
  EXPECT_EQ(log.Count("Dropped \"DoCastSkill\""), 2);

  // Only the room itself reassigns a view: a peer's request is refused by the relay client.
  const int newId = Actor(*b_) * 1000 + 950;
  FromBob(id, "RPC_ReassignView", {newId});
  EXPECT_EQ(a_->client->GetView(newId), nullptr);

  // A call for a view this device does not have is dropped too.
  b_->Use();
  // Only Bob's client gets this view, because FromBob needs one to send through; the call must not
  // create it on Alice's side.
  b_->client->AddView(4242);
  game::MatchCalls::Register(*b_->client->GetView(4242), "DoReceiveHeal",
                             [](const relay::CallInfo&, const ValueList&) {});
  FromBob(4242, "DoReceiveHeal", {5});
  EXPECT_EQ(a_->client->GetView(4242), nullptr);
}

TEST_F(PeerInputTest, ACastIsTakenOnlyFromTheOwnerAndNotFasterThanItsCooldown) {
  a_->Use();
  // Plenty of energy, so that a lack of it is not what stops the second cast.
  a_->manager->SetBlueTeamEnergy(10.0f);
  monster_->CastSkill(true);
  // A tampered owner sends a second cast at once, skipping its own cooldown.
  a_->client->GetView(monster_->SyncID())
      ->Call("DoCastSkill", CallTarget::AllViaServer, {Value(ValueList{Value()})});
  world_.Run(0.3);
  b_->Use();
  auto* onB = static_cast<match_harness::TestMonster*>(
      b_->manager->GetMonsterController(Team::Red, "01-000")->GetMonster());
  EXPECT_EQ(onB->casts, 1);
  a_->Use();
  EXPECT_EQ(static_cast<match_harness::TestMonster*>(monster_)->casts, 1);
  world_.Run(8.0);
  a_->Use();
  monster_->CastSkill(true);
  world_.Run(0.3);
  // Two and not three: the early cast was dropped, not kept until the cooldown ended. The pointer
  // taken earlier still serves because the monster lives through the whole test.
  EXPECT_EQ(onB->casts, 2) << "after the cooldown the next cast is taken";
}

}  // namespace
