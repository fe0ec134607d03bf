// Which routines a behaviour stops: the ones it started itself, whatever happened to the
// others around it.
#include <gtest/gtest.h>

#include "tests/engine/core/test_engine.h"

#include "engine/runtime/engine.h"

namespace {

struct Host : engine::MonoBehaviour {};

engine::Routine Count(int& n) {
  for (;;) {
    ++n;
    co_await engine::NextFrame{};
  }
}

class OwnedRoutinesTest : public ::testing::Test {
 protected:
  engine::Engine engine_{core_tests::TestEngineDef()};
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.Step(0.016f);
  }
};

TEST_F(OwnedRoutinesTest, StopAllStopsOnlyTheBehavioursOwnRoutines) {
  auto* go = engine::GameObject::Create("A");
  auto* a = go->AddComponent<Host>();
  auto* b = go->AddComponent<Host>();
  int na = 0, na2 = 0, nb = 0, nHost = 0;
  a->StartCoroutine(Count(na));
  a->StartCoroutine(Count(na2));
  b->StartCoroutine(Count(nb));
  engine::HostRoutines::Start(Count(nHost));
  a->StopAllCoroutines();
  Frames(2);
  EXPECT_EQ(na, 1);
  EXPECT_EQ(na2, 1);
  EXPECT_EQ(nb, 3);
  EXPECT_EQ(nHost, 3);
  // A behaviour whose routines were all stopped starts new ones as before.
  a->StartCoroutine(Count(na));
  Frames(1);
  EXPECT_EQ(na, 3);
  EXPECT_EQ(engine_.routines().runningCount(), 3u);
}

TEST_F(OwnedRoutinesTest, FinishedAndStoppedRoutinesLeaveNothingBehind) {
  auto* go = engine::GameObject::Create("A");
  auto* a = go->AddComponent<Host>();
  auto once = []() -> engine::Routine { co_await engine::NextFrame{}; };
  for (int i = 0; i < 50; ++i) a->StartCoroutine(once());
  int n = 0;
  auto h = a->StartCoroutine(Count(n));
  a->StopCoroutine(h);
  Frames(2);
  EXPECT_EQ(engine_.routines().runningCount(), 0u);
  // Destroying the owner stops what it still runs, and its slot's next occupant (a behaviour
  // of the same class) does not inherit a stale list.
  int kept = 0;
  a->StartCoroutine(Count(kept));
  engine::Object::Destroy(go);
  Frames(1);
  EXPECT_EQ(engine_.routines().runningCount(), 0u);
  auto* c = engine::GameObject::Create("B")->AddComponent<Host>();
  int nc = 0;
  c->StartCoroutine(Count(nc));
  Frames(1);
  EXPECT_EQ(nc, 2);
  c->StopAllCoroutines();
  EXPECT_EQ(engine_.routines().runningCount(), 0u);
}

TEST_F(OwnedRoutinesTest, StoppingFromInsideRoutines) {
  auto* a = engine::GameObject::Create("A")->AddComponent<Host>();
  int other = 0;
  a->StartCoroutine(Count(other));
  // A routine that stops all of its owner's routines in its first run stops the others, not
  // itself: it is only counted as the owner's once it has started.
  int steps = 0;
  auto stopper = [](Host* owner, int& steps) -> engine::Routine {
    owner->StopAllCoroutines();
    for (;;) {
      ++steps;
      co_await engine::NextFrame{};
    }
  };
  a->StartCoroutine(stopper(a, steps));
  Frames(2);
  EXPECT_EQ(other, 1);
  EXPECT_EQ(steps, 3);
  // Stopping all from inside one of them, later: that one ends when it gets back control,
  // and a routine started by the stopping one afterwards keeps running.
  int late = 0;
  auto later = [](Host* owner, int& late) -> engine::Routine {
    co_await engine::NextFrame{};
    owner->StopAllCoroutines();
    owner->StartCoroutine(Count(late));
    co_await engine::NextFrame{};
    ADD_FAILURE() << "resumed after stopping its own owner's routines";
  };
  a->StartCoroutine(later(a, late));
  Frames(3);
  EXPECT_EQ(steps, 4);
  EXPECT_EQ(late, 3);
  EXPECT_EQ(engine_.routines().runningCount(), 1u);
  a->gameObject()->SetActive(false);
  EXPECT_EQ(engine_.routines().runningCount(), 0u);
}

}  // namespace
