// Get and Return on pools of 1,000 warm items: time per operation and heap allocations made
// by the measured loop (the goal: at most 100 ns each, none once warm).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/foundation/alloc_counter.h"
#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/runtime/engine.h"
#include "game/foundation/pools/generic_pool.h"
#include "game/foundation/pools/pooleable_behaviour.h"
#include "game/foundation/pools/scene_object_pool.h"

namespace {

// Serves both as the size each pool is given and as the number of items a pass takes out, so a
// pass asks for exactly as many as the pool was sized for.
constexpr int kItems = 1000;

engine::EngineDef BenchDef() {
  engine::EngineDef def;
  def.persistentDataPath = "/tmp/foundation_bench_data";
  def.assetsPath = "/tmp/foundation_bench_assets";
  return def;
}

// Needs no members: it only gives the typed Get and Return of the behaviour pool a component to
// work with.
struct Row : engine::MonoBehaviour {};

// Takes every item out and back once per iteration; reports per-operation figures.
template <class GetFn, class ReturnFn>
void Cycle(benchmark::State& state, GetFn get, ReturnFn give) {
  // The element type follows from get, so the same loop handles GameObject and Row pointers.
  std::vector<decltype(get())> out;
  // Reserving here, with clear() keeping the capacity, means the push_backs in the measured loop
  // never allocate and cannot blur the pool's own count.
  out.reserve(kItems);
  for (int i = 0; i < kItems; ++i) out.push_back(get());  // warm: every item made once
  for (auto* item : out) give(item);
  out.clear();
  // Read after the warm-up, so making the items is not counted.
  const std::size_t before = bench_support::AllocationCount();
  for (auto _ : state) {
    for (int i = 0; i < kItems; ++i) out.push_back(get());
    for (auto* item : out) give(item);
    out.clear();
  }
  // Each item counts twice, one Get and one Return: 10 iterations are 10 * 1000 * 2 = 20,000
  // operations.
  const double ops = static_cast<double>(state.iterations()) * kItems * 2;
  // kIsRate divides the operations by the time and kInvert turns that over, giving seconds per
  // operation: 20,000 operations in 1 ms come out as 5e-8, which the console prints as 50n.
  state.counters["ns_per_op"] =
      benchmark::Counter(ops, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_op"] =
      static_cast<double>(bench_support::AllocationCount() - before) / ops;
  state.SetItemsProcessed(static_cast<std::int64_t>(ops));
}

void BM_GenericPoolGetReturn(benchmark::State& state) {
  engine::Engine engine(BenchDef());
  game::GenericPool<engine::GameObject> pool([] { return engine::GameObject::Create("Item"); },
                                             kItems);
  Cycle(
      state, [&] { return pool.Get(); }, [&](engine::GameObject* go) { pool.Return(go); });
}
BENCHMARK(BM_GenericPoolGetReturn);

// The original is made as an asset object, apart from the parent, which is an ordinary object in
// the scene.
void BM_SceneObjectPoolGetReturn(benchmark::State& state) {
  engine::Engine engine(BenchDef());
  engine::GameObject* parent = engine::GameObject::Create("Parent");
  engine::GameObject* original = engine::World::Require().CreateAssetObject("Marker");
  game::SceneObjectPool pool(parent, original, true, kItems);
  Cycle(
      state, [&] { return pool.Get(); }, [&](engine::GameObject* go) { pool.Return(go); });
}
BENCHMARK(BM_SceneObjectPoolGetReturn);

void BM_PooleableBehaviourGetReturn(benchmark::State& state) {
  engine::Engine engine(BenchDef());
  engine::GameObject* original = engine::World::Require().CreateAssetObject("RowItem");
  original->AddComponent<Row>();
  engine::GameObject* host = engine::GameObject::Create("List");
  // The host stays inactive until the template and the size are set, so nothing that runs on
  // activation meets a half-configured pool. Keep SetActive(true) after both setters.
  host->SetActive(false);
  auto* pool = host->AddComponent<game::PooleableBehaviour>();
  pool->SetTemplate(original);
  pool->SetInitialSize(kItems);
  host->SetActive(true);
  Cycle(
      state, [&] { return pool->Get<Row>(); }, [&](Row* row) { pool->Return(row); });
}
BENCHMARK(BM_PooleableBehaviourGetReturn);

}  // namespace
