/*
 * Exercises the pool classes from the plain GenericPool up to pools of scene objects and of
 * components. A pool is given a way to make items, a starting size and optional callbacks, and the
 * tests check which callbacks run, in what order and on which item. Named items and a shared log
 * make that order visible, while ConsoleLines captures the messages of refused or impossible
 * requests. Later tests look at what a pool does to the item itself: its parent, layer, position,
 * active state and pending calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/routine/mono_behaviour.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/pools/component_pool.h"
#include "game/foundation/pools/scene_object_pool.h"
#include "tests/game/foundation/extensions/engine_fixture.h"

namespace game {
namespace {

using engine::GameObject;

// Collects console lines of one level while it lives.
class ConsoleLines {
 public:
  // The handler keeps a pointer to this object, so the object has to stay where it was built until
  // its destructor removes the handler.
  explicit ConsoleLines(engine::LogType type) {
    token_ = engine::Debug::OnMessage().Add(
        [this, type](const std::string& m, engine::LogType t, const engine::Object*) {
          if (t == type) lines.push_back(m);
        });
  }
  ~ConsoleLines() { engine::Debug::OnMessage().Remove(token_); }
  std::vector<std::string> lines;

 private:
  engine::EventToken token_{};
};

struct Ticker : engine::MonoBehaviour {
  int ticks = 0;
};

class PoolTest : public game_testing::EngineTest {
 protected:
  PoolTest() { engine::Debug::SetEcho(false); }
  ~PoolTest() override { engine::Debug::SetEcho(true); }

  // A pool of plain objects that writes its callbacks into `log`.
  GenericPool<GameObject>::Factory Maker() {
    // Names count up from Item0 across all pools of one test, so a name tells when the item was
    // made: Item3 is the fourth.
    return [this] { return GameObject::Create("Item" + std::to_string(made++)); };
  }
  GenericPool<GameObject>::Callback Note(const char* what) {
    // Keeps the bare pointer, so what must outlive the callback; the string literals passed here
    // do.
    return [this, what](GameObject* go) { log.push_back(std::string(what) + " " + go->name()); };
  }

  int made = 0;
  std::vector<std::string> log;
};

TEST_F(PoolTest, FillsFromAConstructorAndMakesMoreWhenEmpty) {
  // After the factory and the size come the callbacks for return, rest and hand-out, in that
  // order.
  GenericPool<GameObject> pool(Maker(), 3, Note("recycle"), Note("disable"), Note("activate"));
  EXPECT_EQ(pool.Count(), 3);
  EXPECT_EQ(log.size(), 3u);  // each new item is put to rest once
  for (int i = 0; i < 3; ++i) pool.Get();
  EXPECT_EQ(pool.Count(), 0);
  log.clear();
  GameObject* extra = pool.Get();
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(extra->name(), "Item3");
  // An item made on demand is put to rest before it is activated, so it takes the same path as one
  // from the initial fill.
  EXPECT_EQ(log, (std::vector<std::string>{"disable Item3", "activate Item3"}));

  // Zero and negative sizes both start an empty pool.
  for (int size : {0, -2}) {
    GenericPool<GameObject> empty(Maker(), size);
    EXPECT_EQ(empty.Count(), 0) << size;
  }
}

TEST_F(PoolTest, ReturnTakesBackOnlyItsOwnItemsInUse) {
  GenericPool<GameObject> pool(Maker(), 1, Note("recycle"), Note("disable"), {});
  GameObject* item = pool.Get();
  log.clear();
  ConsoleLines errors(engine::LogType::Error);
  EXPECT_TRUE(pool.Return(item));
  EXPECT_EQ(log, (std::vector<std::string>{"recycle Item0", "disable Item0"}));
  EXPECT_EQ(pool.Count(), 1);

  // The item is back among the free ones, so a second return would put it there twice and let two
  // callers receive the same object.
  EXPECT_FALSE(pool.Return(item));  // twice: refused, nothing runs
  GameObject* stranger = GameObject::Create("Stranger");
  EXPECT_FALSE(pool.Return(stranger));
  EXPECT_FALSE(pool.Return(nullptr));
  EXPECT_EQ(pool.Count(), 1);
  // The log still holds the two lines of the valid return, so none of the three refusals ran a
  // callback. Each of them did log an error, the null one included.
  EXPECT_EQ(log.size(), 2u);
  ASSERT_EQ(errors.lines.size(), 3u);
  EXPECT_NE(errors.lines[0].find("returned twice"), std::string::npos);
  EXPECT_NE(errors.lines[1].find("not made by this pool"), std::string::npos);

  // CopyTo fills existing elements, so the vector is sized to the number of free items beforehand.
  std::vector<GameObject*> copied(1);
  pool.CopyTo(copied);
  EXPECT_EQ(copied[0], item);
}

TEST_F(PoolTest, NothingToMakeFromGivesNothing) {
  ConsoleLines info(engine::LogType::Log);
  // The cast selects the constructor that copies an original, here with no original to copy.
  GenericPool<GameObject> pool(static_cast<const GameObject*>(nullptr), 2, {}, {},
                               Note("activate"));
  EXPECT_EQ(pool.Count(), 0);
  EXPECT_EQ(pool.Get(), nullptr);
  // A failed creation gives null without calling the activate callback on it.
  EXPECT_TRUE(log.empty());
  ASSERT_FALSE(info.lines.empty());
  EXPECT_EQ(info.lines.back(),
            "couldn't create object for pool because there was no original to copy and no "
            "constructor provided.");
}

TEST_F(PoolTest, FreeItemsDestroyedByTheirSceneAreNotHandedOut) {
  GenericPool<GameObject> pool(Maker(), 2);
  std::vector<GameObject*> free(2);
  pool.CopyTo(free);
  engine::Object::Destroy(free[1]);
  // The destruction is carried out during this step, after which Count no longer includes the
  // item.
  engine_.Step(1.0f / 60);
  EXPECT_EQ(pool.Count(), 1);
  EXPECT_EQ(pool.Get(), free[0]);
  // The surviving item is already out, so this Get has to make a third one, Item2.
  GameObject* fresh = pool.Get();
  EXPECT_EQ(fresh->name(), "Item2");
}

TEST_F(PoolTest, SceneObjectItemsRestUnderTheParent) {
  GameObject* parent = GameObject::Create("Parent");
  parent->SetLayer(5);
  parent->transform()->SetPosition({10, 0, 0});
  GameObject* original = GameObject::Create("Marker");
  GameObject::Create("Child", original->transform());
  original->transform()->SetPosition({1, 2, 3});

  SceneObjectPool pool(parent, original, false, 1, Note("made"), Note("disable"), Note("activate"),
                       Note("recycle"), true);
  ASSERT_EQ(pool.Count(), 1);
  GameObject* item = pool.Get();
  EXPECT_TRUE(item->activeSelf());
  EXPECT_FALSE(pool.IsHidden(item));
  EXPECT_EQ(item->transform()->parent(), parent->transform());
  // The parent's layer reaches the item's children too, not just its root.
  EXPECT_EQ(item->transform()->GetChild(0)->gameObject()->layer(), 5);
  // The world position is kept under a parent at x = 10, which makes the local x -9.
  EXPECT_EQ(item->transform()->position(), glm::vec3(1, 2, 3));  // a 3D item keeps its place
  EXPECT_EQ(log, (std::vector<std::string>{"made Marker(Clone)", "disable Marker(Clone)",
                                           "activate Marker(Clone)"}));

  log.clear();
  ASSERT_TRUE(pool.Return(item));
  EXPECT_FALSE(item->activeSelf());
  EXPECT_TRUE(pool.IsHidden(item));
  EXPECT_EQ(log, (std::vector<std::string>{"recycle Marker(Clone)", "disable Marker(Clone)"}));

  SceneObjectPool resetting(parent->transform(), original, true, 0);
  GameObject* reset = resetting.Get();
  // This pool was built with true as its third argument, so the item drops its own offset and
  // lands exactly on the parent.
  EXPECT_EQ(reset->transform()->localPosition(), glm::vec3(0));
  EXPECT_EQ(reset->transform()->position(), glm::vec3(10, 0, 0));
}

TEST_F(PoolTest, SceneObjectPoolWithoutParentLeavesItemsInPlace) {
  GameObject* holder = GameObject::Create("Holder");
  // The starting size is 0 because there is no original, and the Constructor that makes items is
  // assigned only on the next line.
  SceneObjectPool pool(static_cast<GameObject*>(nullptr), nullptr, false, 0, {}, {}, {}, {}, true);
  pool.Constructor = [holder] { return GameObject::Create("Loose", holder->transform()); };
  GameObject* item = pool.Get();
  ASSERT_NE(item, nullptr);
  pool.Return(item);
  // With no parent to rest under, a returned item stays below Holder and is merely switched off.
  EXPECT_EQ(item->transform()->parent(), holder->transform());
  EXPECT_FALSE(item->activeSelf());
  EXPECT_TRUE(pool.IsHidden(item));
}

TEST_F(PoolTest, UiItemsTakeTheirPlaceFromTheNewParent) {
  GameObject* parent = GameObject::Create("Panel");
  parent->transform()->SetPosition({100, 0, 0});
  GameObject* original = GameObject::Create("Row");
  original->AddComponent<engine::RectTransform>();
  original->transform()->SetLocalPosition({5, 0, 0});
  SceneObjectPool pool(parent, original, false, 1);
  GameObject* row = pool.Get();
  ASSERT_NE(engine::AsRectTransform(row->transform()), nullptr);
  EXPECT_EQ(row->transform()->localPosition(), glm::vec3(5, 0, 0));  // local place kept
  // The local offset of 5 is added to the panel's 100. The 3D item above did the opposite and kept
  // its world position.
  EXPECT_EQ(row->transform()->position(), glm::vec3(105, 0, 0));
}

TEST_F(PoolTest, BehaviourPoolSwitchesItsComponents) {
  GameObject* host = GameObject::Create("Host");
  // The items are components on one shared host, so the pool switches their enabled flag and
  // leaves the host object alone.
  BehaviourPool<Ticker> pool(host, 2);
  EXPECT_EQ(host->GetComponents<Ticker>().size(), 2u);
  for (Ticker* t : host->GetComponents<Ticker>()) EXPECT_FALSE(t->enabled());
  Ticker* ticker = pool.Get();
  EXPECT_TRUE(ticker->enabled());
  bool ran = false;
  ticker->Invoke([&] { ran = true; }, 0.5f);
  EXPECT_TRUE(pool.Return(ticker));
  EXPECT_FALSE(ticker->enabled());
  // Sixty steps make one second, well past the 0.5 s delay, so the call would have run by now had
  // the return not cancelled it.
  for (int i = 0; i < 60; ++i) engine_.Step(1.0f / 60);
  EXPECT_FALSE(ran);  // the pending call went with the rest

  ComponentPool<Ticker> plain(host, 1);
  // Two Tickers come from the first pool and one from this pool, all on the same host.
  EXPECT_EQ(host->GetComponents<Ticker>().size(), 3u);
  EXPECT_TRUE(plain.Get()->enabled());  // no Disabler, no Activator
}

}  // namespace
}  // namespace game
