// The update lists under churn, checked against a plain model of them, and the identity kept
// for each object in the store (handles, instance ids).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <vector>

#include "tests/engine/core/test_engine.h"

#include "engine/runtime/engine.h"

namespace {

using core_tests::TestEngineDef;

struct Churn;
// What each Update does to the others, and what happened, in order: 'c' a call, 'u' a
// component taken out of the list.
struct Script {
  std::vector<std::pair<char, int>> events;
  std::vector<Churn*> all;
  std::function<void(int)> during;  // runs inside the Update of the given id
};

struct Churn : engine::MonoBehaviour {
  static inline Script* script = nullptr;
  int id = 0;
  void Update() override {
    script->events.emplace_back('c', id);
    if (script->during) script->during(id);
  }
};

// Components of a class without Update leave the list on their first pass; the ones that stay
// must still be called, in order, after that compaction.
struct Quiet : engine::MonoBehaviour {};

// The model: the list in registration order; a pass calls the entries present when it starts
// that are still listed when reached; entries added during a pass wait for the next one.
class UpdateListTest : public ::testing::Test {
 protected:
  engine::Engine engine_{TestEngineDef()};
  Script script_;
  std::vector<int> model_;  // listed ids in order

  void SetUp() override { Churn::script = &script_; }
  void TearDown() override { Churn::script = nullptr; }

  void Make(int id) {
    auto* go = engine::GameObject::Create("C");
    if (id % 3 == 0) go->AddComponent<Quiet>();
    auto* c = go->AddComponent<Churn>();
    c->id = id;
    script_.all.resize(std::max<std::size_t>(script_.all.size(), id + 1), nullptr);
    script_.all[id] = c;
  }
  std::vector<int> Calls() const {
    std::vector<int> out;
    for (auto [kind, id] : script_.events)
      if (kind == 'c') out.push_back(id);
    return out;
  }
};

TEST_F(UpdateListTest, PassMatchesTheModelThroughEnableDisableDestroyAndCreation) {
  constexpr int kStart = 40;
  for (int i = 0; i < kStart; ++i) Make(i);
  engine_.Step(0.016f);  // Start, then the first pass in creation order
  for (int i = 0; i < kStart; ++i) model_.push_back(i);
  ASSERT_EQ(Calls(), model_);

  std::mt19937 rng(7);
  int next = kStart;
  std::set<int> started(model_.begin(), model_.end());  // only these are churned
  for (int frame = 0; frame < 60; ++frame) {
    script_.events.clear();
    const std::vector<int> pass = model_;
    std::vector<int> created, destroyed;
    script_.during = [&](int self) {
      // Each call does one thing to a random started component (maybe itself).
      const int target = static_cast<int>(rng() % script_.all.size());
      Churn* t = started.count(target) ? script_.all[target] : nullptr;
      const int op = static_cast<int>(rng() % 5);
      if (op == 0 && t && t->enabled()) {
        t->SetEnabled(false);
        std::erase(model_, target);
        script_.events.emplace_back('u', target);
      } else if (op == 1 && t && !t->enabled()) {
        t->SetEnabled(true);  // started before: listed again at once, called from next pass
        model_.push_back(target);
      } else if (op == 2 && t && target != self) {
        engine::Object::Destroy(t->gameObject());  // still called until the end of the frame
        started.erase(target);
        destroyed.push_back(target);
      } else if (op == 3 && next < 400) {
        created.push_back(next);
        Make(next++);
      }
    };
    engine_.Step(0.016f);
    script_.during = nullptr;

    // Replay: each call must be the next entry of the pass not taken out before it.
    std::set<int> out;
    std::size_t at = 0;
    for (auto [kind, id] : script_.events) {
      if (kind == 'u') {
        out.insert(id);
        continue;
      }
      while (at < pass.size() && out.count(pass[at])) ++at;
      ASSERT_LT(at, pass.size()) << "frame " << frame << ": " << id << " called after the pass";
      ASSERT_EQ(pass[at], id) << "frame " << frame;
      ++at;
    }
    for (; at < pass.size(); ++at)
      EXPECT_TRUE(out.count(pass[at])) << "frame " << frame << ": " << pass[at] << " skipped";

    // End of frame: destroyed objects are gone; components made in the frame started in the
    // next one's Start phase, so they are listed from then on.
    for (int id : destroyed) {
      std::erase(model_, id);
      script_.all[id] = nullptr;
    }
    for (int id : created) {
      model_.push_back(id);
      started.insert(id);
    }
  }
  script_.events.clear();
  engine_.Step(0.016f);
  EXPECT_EQ(Calls(), model_) << "a quiet frame calls exactly the listed components";
}

// What an object's destructor sees of itself (systems unregister it from there): a handle made
// then must not come to life again as the next object put in that slot, and its instance id
// is still its own.
struct SeesItselfFreed : engine::Behaviour {
  static inline engine::Ref<engine::Component>* handle = nullptr;
  static inline int* id = nullptr;
  ~SeesItselfFreed() override {
    if (handle) *handle = engine::Ref<engine::Component>(this);
    if (id) *id = GetInstanceID();
  }
};
struct Plain : engine::Behaviour {};

TEST(ObjectStore, DestructorSeesItsOwnIdAndMakesOnlyDeadHandles) {
  engine::Engine engine(TestEngineDef());
  engine::Ref<engine::Component> late;
  int idInDestructor = -1;
  SeesItselfFreed::handle = &late;
  SeesItselfFreed::id = &idInDestructor;
  auto* go = engine::GameObject::Create("A");
  const int id = go->AddComponent<SeesItselfFreed>()->GetInstanceID();
  engine::Object::DestroyImmediate(go);
  SeesItselfFreed::handle = nullptr;
  SeesItselfFreed::id = nullptr;
  EXPECT_EQ(idInDestructor, id);
  EXPECT_FALSE(late.IsNull());
  // The freed slots are reused first.
  for (int i = 0; i < 4; ++i) engine::GameObject::Create("B")->AddComponent<Plain>();
  EXPECT_FALSE(late);
}

TEST(ObjectStore, InstanceIdsAreDistinctStableAndZeroOutsideAWorld) {
  engine::Engine engine(TestEngineDef());
  std::set<int> ids;
  auto* go = engine::GameObject::Create("A");
  auto* a = go->AddComponent<Plain>();
  const int aId = a->GetInstanceID();
  for (engine::Object* o : {static_cast<engine::Object*>(go), static_cast<engine::Object*>(a),
                            static_cast<engine::Object*>(go->transform())})
    ids.insert(o->GetInstanceID());
  EXPECT_EQ(ids.size(), 3u);
  EXPECT_EQ(ids.count(0), 0u);
  // Freeing others and reusing their slots leaves a's id alone and never repeats one.
  auto* other = engine::GameObject::Create("B");
  const int otherId = other->GetInstanceID();
  engine::Object::DestroyImmediate(other);
  auto* fresh = engine::GameObject::Create("C");
  EXPECT_NE(fresh->GetInstanceID(), otherId);
  EXPECT_EQ(ids.count(fresh->GetInstanceID()), 0u);
  EXPECT_EQ(a->GetInstanceID(), aId);
  EXPECT_NE(engine::Instantiate(go, nullptr, false)->GetInstanceID(), go->GetInstanceID());
  Plain loose;  // never put in a world
  EXPECT_EQ(loose.GetInstanceID(), 0);
}

}  // namespace
