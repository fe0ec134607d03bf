/*
 * Checks when a Ref stops leading to its object. It tests true while the object lives and false
 * once that object is destroyed or its world is gone, even if a new object has been made since.
 * Destroy waits for the end of the frame, while DestroyImmediate does not.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/test_engine.h"

#include "engine/runtime/engine.h"

namespace {

struct Probe : engine::Behaviour {};

using core_tests::TestEngineDef;

TEST(Ref, FalseAfterDestroyAtEndOfFrame) {
  engine::Engine engine(TestEngineDef());
  auto* go = engine::GameObject::Create("A");
  auto* probe = go->AddComponent<Probe>();
  engine::Ref<engine::GameObject> goRef(go);
  engine::Ref<Probe> probeRef(probe);
  engine::Object::Destroy(go);
  EXPECT_TRUE(goRef) << "destroyed objects live until the end of the frame";
  EXPECT_TRUE(go->IsDestroying());
  engine.Step(0.016f);
  EXPECT_FALSE(goRef);
  // Only the game object was destroyed; its component goes with it.
  EXPECT_FALSE(probeRef);
  EXPECT_EQ(probeRef.Get(), nullptr);
}

TEST(Ref, ReusedSlotDoesNotRevive) {
  engine::Engine engine(TestEngineDef());
  engine::Ref<engine::GameObject> old(engine::GameObject::Create("A"));
  engine::Object::DestroyImmediate(old.Get());
  auto* fresh = engine::GameObject::Create("B");
  EXPECT_FALSE(old);
  EXPECT_TRUE(engine::Ref<engine::GameObject>(fresh));
}

TEST(Ref, OutlivingItsWorldIsSafe) {
  // Declared outside the block so that it outlives the engine, which ends without A ever being
  // destroyed explicitly.
  engine::Ref<engine::GameObject> ref;
  {
    engine::Engine engine(TestEngineDef());
    ref = engine::GameObject::Create("A");
    EXPECT_TRUE(ref);
  }
  EXPECT_FALSE(ref);
}

TEST(Ref, CastChecksType) {
  engine::Engine engine(TestEngineDef());
  auto* go = engine::GameObject::Create("A");
  // The handle's static type is Component, so the casts must go by the object's real type, Probe.
  engine::Ref<engine::Component> c(go->AddComponent<Probe>());
  EXPECT_TRUE(engine::RefCast<Probe>(c));
  EXPECT_FALSE(engine::RefCast<engine::Transform>(c));
}

}  // namespace
