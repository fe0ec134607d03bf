/*
 * Drives scene-component pools through their whole cycle and compares what happened with an
 * expected order. Items and pool events write lines into one shared log through Note, so item
 * callbacks and pool events can be checked in a single sequence. MakePool builds each pool, the
 * data tests bind records to items through Load, and the last test uses PoolMapper to choose a
 * pool from a subject's type. Tests clear the log after setup so that only the calls under test
 * remain in it.
 */
#include "game/foundation/pools/pooleable_behaviour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "game/foundation/pools/pool_mapper.h"
#include "tests/game/foundation/extensions/engine_fixture.h"

namespace game {
namespace {

using engine::GameObject;

struct Record {
  std::string text;
};

// Items are created by the pool and have no link to the fixture, so they reach its log through
// this pointer. It is null outside a test, and Note then drops the line.
std::vector<std::string>* gLog = nullptr;

void Note(const std::string& line) {
  if (gLog) gLog->push_back(line);
}

// The pooled item of most tests. It logs each callback the pool makes and holds its record by
// shared pointer. CompareData compares pointers, so two records with equal text still differ.
struct RowView : engine::MonoBehaviour, IPooleableItem, IData<Record> {
  std::shared_ptr<Record> data;
  void OnInitialized() override { Note("initialized"); }
  void OnRetrieved() override { Note("retrieved"); }
  void OnReturned() override { Note("returned"); }
  const std::shared_ptr<Record>& Data() const override { return data; }
  void SetData(const std::shared_ptr<Record>& d) override {
    data = d;
    Note("set " + d->text);
  }
  bool CompareData(const std::shared_ptr<Record>& d) const override { return data == d; }
  void UnsetData() override {
    // A row without a record logs "unset -", which lets a test notice an unbind that had nothing
    // to release.
    Note("unset " + (data ? data->text : std::string("-")));
    data.reset();
  }
};
struct Bar : engine::MonoBehaviour {};
struct Label : engine::MonoBehaviour {};

// Subjects for the mapper.
struct SubjectUnit : engine::MonoBehaviour {};
// Boss derives from Monster and Monster from Unit, Minion derives from Unit directly, and Prop
// shares no subject base with them. The mapper test needs these distances to tell exact, inherited
// and default matches apart.
struct SubjectMonster : SubjectUnit {};
struct SubjectBoss : SubjectMonster {};
struct SubjectMinion : SubjectUnit {};
struct SubjectProp : engine::MonoBehaviour {};

class PooleableBehaviourTest : public game_testing::EngineTest {
 protected:
  PooleableBehaviourTest() {
    engine::Debug::SetEcho(false);
    gLog = &log;
  }
  ~PooleableBehaviourTest() override {
    // Cleared before the log member is destroyed, so callbacks that run while the base fixture
    // shuts down find null and not a dead vector.
    gLog = nullptr;
    engine::Debug::SetEcho(true);
  }

  // Builds a template carrying ItemComponent and a host carrying the pool P, then wakes the host.
  // The initial fill happens inside the final SetActive, so the returned pool is ready and its
  // first events are already in the log.
  template <class P, class ItemComponent>
  P* MakePool(int initialSize, const char* name = "List") {
    GameObject* original = engine::World::Require().CreateAssetObject(std::string(name) + "Item");
    original->AddComponent<ItemComponent>();
    GameObject* host = GameObject::Create(name);
    host->SetActive(false);  // fields are set before the component wakes, as a scene does
    auto* pool = host->AddComponent<P>();
    pool->SetTemplate(original);
    pool->SetInitialSize(initialSize);
    // The handlers must be added before the host wakes, or the events of the initial fill would be
    // missed.
    pool->OnItemReturned.Add(
        [this](PooleableBaseBehaviour*, GameObject*) { Note("event returned"); });
    pool->OnItemRetrieved.Add(
        [this](PooleableBaseBehaviour*, GameObject*) { Note("event retrieved"); });
    pool->OnInitialized.Add([this](PooleableBaseBehaviour*) { Note("pool ready"); });
    host->SetActive(true);
    return pool;
  }

  std::vector<std::string> log;
};

TEST_F(PooleableBehaviourTest, CreationFillsAndTellsTheItems) {
  auto* pool = MakePool<PooleableBehaviour, RowView>(2);
  EXPECT_TRUE(pool->Initialized());
  EXPECT_EQ(pool->Container(), pool->transform());
  EXPECT_EQ(pool->Pool()->Count(), 2);
  // Each item is initialized and reported as returned before the next one is made, and the pool
  // announces itself last.
  EXPECT_EQ(log, (std::vector<std::string>{"initialized", "event returned", "initialized",
                                           "event returned", "pool ready"}));
}

TEST_F(PooleableBehaviourTest, GetOnAnEmptyPoolMakesAnItemAndRestsItFirst) {
  auto* pool = MakePool<PooleableBehaviour, RowView>(0);
  log.clear();
  RowView* row = pool->Get<RowView>();
  ASSERT_NE(row, nullptr);
  // An item made on demand goes through the return steps before it is retrieved. The initial fill
  // logs "initialized" at that point, and here "returned" appears in its place.
  EXPECT_EQ(log, (std::vector<std::string>{"returned", "event returned", "retrieved",
                                           "event retrieved"}));
  EXPECT_EQ(pool->UsedItemCount(), 1);
  EXPECT_EQ(row->transform()->parent(), pool->transform());
  EXPECT_TRUE(row->gameObject()->activeSelf());
  EXPECT_EQ(pool->GetUsedItems<RowView>(), std::vector<RowView*>{row});
}

TEST_F(PooleableBehaviourTest, ReturnAndClear) {
  auto* pool = MakePool<PooleableBehaviour, RowView>(0);
  std::vector<RowView*> rows;
  for (int i = 0; i < 3; ++i) rows.push_back(pool->Get<RowView>());
  // Starts at -1, a count no pool reports, so the check below also shows that the handler ran.
  int countDuringReturn = -1;
  auto token = pool->OnItemReturned.Add(
      [&](PooleableBaseBehaviour* p, GameObject*) { countDuringReturn = p->UsedItemCount(); });
  ASSERT_TRUE(pool->Return(rows[0]));
  EXPECT_EQ(countDuringReturn, 3);  // still counted while its return runs
  EXPECT_EQ(pool->UsedItemCount(), 2);
  EXPECT_FALSE(rows[0]->gameObject()->activeSelf());

  log.clear();
  EXPECT_FALSE(pool->Return(rows[0]));  // already free: refused, no event
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(pool->UsedItemCount(), 2);

  pool->Clear();
  EXPECT_EQ(countDuringReturn, 0);  // Clear lets go of the item first
  EXPECT_EQ(pool->UsedItemCount(), 0);
  EXPECT_EQ(pool->Pool()->Count(), 3);
  // The handler refers to a local variable while the pool lives on in the engine, so it is taken
  // off before the test body ends.
  pool->OnItemReturned.Remove(token);

  auto* other = MakePool<PooleableBehaviour, RowView>(1, "Other");
  RowView* foreign = other->Get<RowView>();
  // The refusal leaves the item untouched: it is still in use in the pool that made it.
  EXPECT_FALSE(pool->Return(foreign));
  EXPECT_TRUE(other->IsInUse(foreign->gameObject()));
  EXPECT_EQ(pool->Get<Bar>(), nullptr);  // the items carry no Bar
  EXPECT_EQ(pool->UsedItemCount(), 0);
}

TEST_F(PooleableBehaviourTest, LoadBindsRecordsAndUnbindsOnReturn) {
  auto* pool = MakePool<PooleableDataBehaviour, RowView>(1);
  int loaded = 0;
  pool->OnItemLoaded.Add([&](PooleableBehaviour*, GameObject*) { ++loaded; });
  EXPECT_EQ(std::count(log.begin(), log.end(), "unset -"), 0);  // not for the initial fill

  auto a = std::make_shared<Record>(Record{"a"});
  auto b = std::make_shared<Record>(Record{"b"});
  // The pool holds one resting item, so the second record makes it create another, and
  // OnItemLoaded is raised once per record.
  pool->Load<RowView>(std::vector{a, b});
  EXPECT_EQ(loaded, 2);
  auto used = pool->GetUsedItems<RowView>();
  ASSERT_EQ(used.size(), 2u);
  // Either record is accepted because the test does not rely on the order of used items.
  EXPECT_TRUE(used[0]->CompareData(a) || used[0]->CompareData(b));

  log.clear();
  // Loading an empty list returns the rows in use, and each return unbinds its record exactly
  // once.
  pool->Load<RowView>(std::vector<std::shared_ptr<Record>>{});
  EXPECT_EQ(pool->UsedItemCount(), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "unset a"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "unset b"), 1);
  for (RowView* row : used) EXPECT_EQ(row->Data(), nullptr);
}

TEST_F(PooleableBehaviourTest, MapperResolvesByTypeThenBaseThenDefault) {
  auto* rows = MakePool<PooleableBehaviour, RowView>(0, "Rows");
  auto* bars = MakePool<PooleableBehaviour, Bar>(0, "Bars");
  PoolMapper<engine::Component> mapper({rows, bars});
  std::vector<std::string> warnings;
  auto token = engine::Debug::OnMessage().Add(
      [&](const std::string& m, engine::LogType t, const engine::Object*) {
        if (t == engine::LogType::Warning) warnings.push_back(m);
      });

  GameObject* go = GameObject::Create("Subjects");
  auto* boss = go->AddComponent<SubjectBoss>();
  auto* minion = go->AddComponent<SubjectMinion>();
  auto* prop = go->AddComponent<SubjectProp>();

  // Nothing is bound yet, so the lookup falls through to null with one warning that names the
  // subject's type.
  EXPECT_EQ(mapper.Resolve(prop), nullptr);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Can't resolve a pool for \"game::"), std::string::npos);

  mapper.Bind<SubjectMonster, Bar>();
  mapper.Bind<SubjectUnit, RowView>();
  // Boss has no binding of its own, while its bases Monster and Unit both do. Monster was bound
  // first, so its Bar pool is chosen.
  EXPECT_EQ(mapper.Resolve(boss), bars);    // first bound base type that fits
  EXPECT_EQ(mapper.Resolve(minion), rows);  // through SubjectUnit
  mapper.Bind<SubjectMonster, Label>();     // no pool carries a Label: the mapping stays
  EXPECT_EQ(mapper.Resolve(boss), bars);
  EXPECT_NE(warnings.back().find("component in its prefab!"), std::string::npos);
  mapper.Bind<SubjectBoss, RowView>();
  EXPECT_EQ(mapper.Resolve(boss), rows);  // the exact type wins

  // The default serves subjects without an exact or base mapping, so the prop that resolved to
  // null earlier now gets the Bar pool.
  mapper.BindDefault<Bar>();
  EXPECT_EQ(mapper.Resolve(prop), bars);
  // The handler writes into the local warnings vector and must not outlast it.
  engine::Debug::OnMessage().Remove(token);
}

}  // namespace
}  // namespace game
