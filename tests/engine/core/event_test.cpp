/*
 * Exercises event subscriptions through raises and counts. Handlers change the list while it is
 * being raised, are removed by object and method, or end with the object they were added for.
 * Tokens identify plain handlers, while an owner passed to Add ties the handler to that owner's
 * life.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/test_engine.h"

#include "engine/runtime/engine.h"

namespace {

struct Listener : engine::Behaviour {
  int calls = 0;
  void OnValue(int) { ++calls; }
};

TEST(Event, HandlerMayRemoveItselfAndAddOthersDuringRaise) {
  engine::Event<int> ev;
  std::vector<std::string> log;
  // Declared ahead of Add because the handler captures it by reference. It holds the real token by
  // the time a raise runs the handler.
  engine::EventToken self = 0;
  self = ev.Add([&](int) {
    log.push_back("a");
    ev.Remove(self);
    // Added in the middle of a raise, this handler waits for the next one and then runs after b.
    ev.Add([&](int) { log.push_back("late"); });
  });
  ev.Add([&](int) { log.push_back("b"); });
  ev.Raise(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  log.clear();
  ev.Raise(2);
  EXPECT_EQ(log, (std::vector<std::string>{"b", "late"}));
}

TEST(Event, BoundMemberRemovedByObjectAndMethod) {
  engine::Engine engine(core_tests::TestEngineDef());
  auto* l = engine::GameObject::Create("L")->AddComponent<Listener>();
  engine::Event<int> ev;
  ev.Add(l, &Listener::OnValue);
  ev.Raise(1);
  EXPECT_TRUE(ev.Remove(l, &Listener::OnValue));
  ev.Raise(1);
  EXPECT_EQ(l->calls, 1);
}

TEST(Event, SubscriptionEndsWithDestroyedOwner) {
  engine::Engine engine(core_tests::TestEngineDef());
  auto* go = engine::GameObject::Create("L");
  auto* l = go->AddComponent<Listener>();
  engine::Event<int> ev;
  int calls = 0;
  ev.Add(l, [&](int) { ++calls; });
  ev.Add(l, &Listener::OnValue);
  engine::Object::Destroy(go);
  // Destroy takes effect at the end of a frame, so the owner is gone only after this step.
  engine.Step(0.016f);
  ev.Raise(3);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(ev.Count(), 0u);
}

TEST(Event, CopiesStartEmpty) {
  engine::Event<> ev;
  ev.Add([] {});
  engine::Event<> copy = ev;
  EXPECT_EQ(copy.Count(), 0u);
  EXPECT_EQ(ev.Count(), 1u);
}

}  // namespace
