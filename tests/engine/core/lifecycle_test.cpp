/*
 * Pins the order of component callbacks by recording them in one log and comparing whole
 * sequences. Add puts a recorder with a short id on an object, the test then activates, disables,
 * destroys or steps, and the log shows what ran and when. Awake, OnEnable and OnDisable appear
 * within the call that causes them, while Start, Update and LateUpdate need a step. Some tests
 * clear the log midway so that only later callbacks are compared.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/test_engine.h"

#include "engine/runtime/engine.h"
#include "tests/common/recorder.h"

using testing_support::Log;
using testing_support::Recorder;

namespace {

class LifecycleTest : public ::testing::Test {
 protected:
  Log log_;  // declared first: the engine's shutdown still writes into it
  engine::Engine engine_{core_tests::TestEngineDef()};

  // Awake and OnEnable may run inside AddComponent, so setting the log on the returned recorder
  // would be too late and lose them. Resetting nextLog keeps a pointer to this fixture's log from
  // lingering in a static.
  Recorder* Add(engine::GameObject* go, std::string id) {
    Recorder::nextLog = &log_;
    Recorder::nextId = std::move(id);
    auto* r = go->AddComponent<Recorder>();
    Recorder::nextLog = nullptr;
    return r;
  }
};

TEST_F(LifecycleTest, AwakeAndEnableRunInsideAddComponentStartNextFrame) {
  auto* go = engine::GameObject::Create("A");
  Add(go, "a");
  EXPECT_EQ(log_, (Log{"a.Awake", "a.OnEnable"}));
  engine_.Step(0.016f);
  engine_.Step(0.016f);
  EXPECT_EQ(log_, (Log{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.Update",
                       "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakensOnFirstActivationInComponentOrder) {
  auto* go = engine::GameObject::Create("A");
  // Deactivated before anything is added, so Awake is held back. On activation each component gets
  // Awake and OnEnable together before the next one has its turn, and the parent's components come
  // before the child's.
  go->SetActive(false);
  Add(go, "a");
  Add(go, "b");
  auto* child = engine::GameObject::Create("C", go->transform());
  Add(child, "c");
  EXPECT_TRUE(log_.empty());
  go->SetActive(true);
  EXPECT_EQ(log_, (Log{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "c.Awake", "c.OnEnable"}));
  log_.clear();
  go->SetActive(false);
  EXPECT_EQ(log_, (Log{"a.OnDisable", "b.OnDisable", "c.OnDisable"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
  auto* spawner = engine::GameObject::Create("S");
  Recorder* s = Add(spawner, "s");
  bool spawned = false;
  s->onUpdate = [&](Recorder&) {
    // The hook runs in each Update of s, so without this guard the second step would spawn another
    // object.
    if (spawned) return;
    spawned = true;
    Add(engine::GameObject::Create("N"), "n");
  };
  engine_.Step(0.016f);
  EXPECT_EQ(log_, (Log{"s.Awake", "s.OnEnable", "s.Start", "s.Update", "n.Awake", "n.OnEnable",
                       "s.LateUpdate"}));
  log_.clear();
  engine_.Step(0.016f);
  // The Start of n comes before the Update of s, although s is older: pending starts run ahead of
  // the frame's updates.
  EXPECT_EQ(log_, (Log{"n.Start", "s.Update", "n.Update", "s.LateUpdate", "n.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentSkipsStartUntilEnabled) {
  auto* go = engine::GameObject::Create("A");
  Recorder* r = Add(go, "a");
  // Awake and OnEnable have already run inside Add, so this logs OnDisable at once. Start remains
  // owed and runs in the first step after enabling.
  r->SetEnabled(false);
  engine_.Step(0.016f);
  EXPECT_EQ(log_, (Log{"a.Awake", "a.OnEnable", "a.OnDisable"}));
  log_.clear();
  r->SetEnabled(true);
  engine_.Step(0.016f);
  EXPECT_EQ(log_, (Log{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyDuringUpdateFinishesFrameThenCallsBack) {
  auto* a = engine::GameObject::Create("A");
  Recorder* ra = Add(a, "a");
  auto* b = engine::GameObject::Create("B");
  Add(b, "b");
  engine_.Step(0.016f);
  log_.clear();
  engine::Ref<engine::GameObject> ref(b);
  ra->onUpdate = [&](Recorder&) { engine::Object::Destroy(b); };
  engine_.Step(0.016f);
  // b still updates in the frame it was destroyed; callbacks come at the end of the frame.
  EXPECT_EQ(log_, (Log{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "b.OnDisable",
                       "b.OnDestroy"}));
  // The raw pointer b dangles after the step, so only the Ref may still be asked.
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DelayedDestroyUsesScaledTime) {
  auto* go = engine::GameObject::Create("A");
  engine::Ref<engine::GameObject> ref(go);
  engine::Object::Destroy(go, 1.0f);
  // Set after Destroy was called, yet the new scale still governs the delay already under way.
  engine::Time::SetTimeScale(0.5f);
  engine_.Run(90);  // 1.5 s unscaled = 0.75 s scaled
  EXPECT_TRUE(ref);
  // That makes 130 frames at 60 per second, about 2.17 s unscaled or 1.08 s scaled, which is past
  // the delay of 1 s.
  engine_.Run(40);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, ParentingUnderInactiveParentDeactivates) {
  auto* parent = engine::GameObject::Create("P");
  parent->SetActive(false);
  auto* go = engine::GameObject::Create("A");
  Add(go, "a");
  log_.clear();
  // Only the state in the hierarchy changes. The object's own active flag stays true, and the
  // callback follows from the parent being inactive.
  go->transform()->SetParent(parent->transform());
  EXPECT_EQ(log_, (Log{"a.OnDisable"}));
  EXPECT_TRUE(go->activeSelf());
  EXPECT_FALSE(go->activeInHierarchy());
}

TEST_F(LifecycleTest, FindsSkipInactiveUnlessAsked) {
  auto* a = engine::GameObject::Create("A");
  Add(a, "a");
  auto* b = engine::GameObject::Create("B");
  Add(b, "b");
  b->SetActive(false);
  EXPECT_EQ(engine::FindObjectsOfType<Recorder>().size(), 1u);
  EXPECT_EQ(engine::FindObjectsOfType<Recorder>(true).size(), 2u);
  EXPECT_EQ(engine::GameObject::Find("B"), nullptr);
  EXPECT_EQ(engine::GameObject::Find("A"), a);
}

}  // namespace
