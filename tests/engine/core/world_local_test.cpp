/*
 * Checks state that is kept per world and looked up by type. WorldLocal makes the state on first
 * use and returns the same object afterwards, while FindWorldLocal only looks and gives null until
 * then. When an engine ends, its components' OnDestroy calls must run before the state is
 * destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/world_local.h"
#include "engine/runtime/engine.h"
#include "tests/engine/core/test_engine.h"

namespace {

struct Tally {
  int value = 0;
  int* onDrop = nullptr;  // receives `value` when the state is destroyed
  ~Tally() {
    // The state dies with its world, so its destructor is the last chance to pass the final value
    // out. The target must outlive the engine.
    if (onDrop) *onDrop = value;
  }
};

// Counts its destruction in its world's tally.
struct Counted : engine::MonoBehaviour {
  void OnDestroy() override { ++engine::WorldLocal<Tally>(*world()).value; }
};

TEST(WorldLocal, EachWorldHasItsOwnState) {
  engine::Engine a(core_tests::TestEngineDef());
  engine::Engine b(core_tests::TestEngineDef());
  EXPECT_EQ(engine::FindWorldLocal<Tally>(a.world()), nullptr) << "made on first use only";
  engine::WorldLocal<Tally>(a.world()).value = 3;
  EXPECT_EQ(&engine::WorldLocal<Tally>(a.world()), engine::FindWorldLocal<Tally>(a.world()));
  EXPECT_EQ(engine::FindWorldLocal<Tally>(b.world()), nullptr);
  EXPECT_EQ(engine::WorldLocal<Tally>(b.world()).value, 0);
  engine::WorldLocal<Tally>(b.world()).value = 5;
  EXPECT_EQ(engine::WorldLocal<Tally>(a.world()).value, 3);
}

TEST(WorldLocal, TheStateOutlivesTheObjectsAndGoesWithTheWorld) {
  // The starting value -1 tells a state that was never destroyed from one destroyed with a count
  // of 0.
  int dropped = -1;
  {
    engine::Engine e(core_tests::TestEngineDef());
    engine::WorldLocal<Tally>(e.world()).onDrop = &dropped;
    engine::GameObject::Create("A")->AddComponent<Counted>();
    engine::GameObject::Create("B")->AddComponent<Counted>();
  }
  EXPECT_EQ(dropped, 2) << "both destruction hooks reached the state before it went";
  engine::Engine next(core_tests::TestEngineDef());
  EXPECT_EQ(engine::FindWorldLocal<Tally>(next.world()), nullptr)
      << "a new world starts without it";
}

}  // namespace
