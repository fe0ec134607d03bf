// Frame costs of the engine core, each beside the baseline it is measured against:
//   Step with 10,000 (and 100,000) updating components  vs  10,000 virtual calls on a plain
//   vector (goal: at most 3x; the inlined loop beside them is the floor of any pass over
//   10,000 objects)
//   100,000 routines waiting on WaitForSeconds (one frame; allocations while resuming)
//   Instantiate of a 50-object template with 3 components each  vs  building it by hand
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/runtime/engine.h"

namespace {

std::atomic<long> g_allocations{0};

engine::EngineDef BenchDef() {
  engine::EngineDef d;
  d.persistentDataPath = "/tmp/monster-bench";
  return d;
}

struct Spinner : engine::MonoBehaviour {
  float angle = 0;
  void Update() override { angle += 0.5f; }
  void Fields(engine::FieldVisitor& v) override {
    MonoBehaviour::Fields(v);
    v.Field("angle", angle);
  }
};

}  // namespace

// The baseline's classes, outside the unnamed namespace: there the compiler would see every
// class derived from PlainBase and turn p->Update() into the inlined body. Here another file
// could derive from it, and with two overriders it does not guess one, so each call stays a
// real virtual call, as in the engine's pass (which only the list's owner makes).
namespace bench {
struct PlainBase {
  virtual ~PlainBase() = default;
  virtual void Update() = 0;
};
struct PlainSpinner : PlainBase {
  float angle = 0;
  void Update() override;
};
void PlainSpinner::Update() {
  angle += 0.5f;
}
struct PlainCounter : PlainBase {
  int count = 0;
  void Update() override;
};
void PlainCounter::Update() {
  ++count;
}
}  // namespace bench

namespace {
using bench::PlainBase;
using bench::PlainSpinner;

// A frame of `count` objects, each with one component that overrides Update.
void StepUpdaters(benchmark::State& state, int count) {
  engine::Engine engine(BenchDef());
  for (int i = 0; i < count; ++i) engine::GameObject::Create("S")->AddComponent<Spinner>();
  engine.Step(0.016f);
  for (auto _ : state) engine.Step(0.016f);
}

void BM_StepTenThousandUpdaters(benchmark::State& state) {
  StepUpdaters(state, 10000);
}
BENCHMARK(BM_StepTenThousandUpdaters);

// Ten times as many: the components no longer fit in the core's own cache, so every byte a
// component carries is read from further away on each pass.
void BM_StepHundredThousandUpdaters(benchmark::State& state) {
  StepUpdaters(state, 100000);
}
BENCHMARK(BM_StepHundredThousandUpdaters)->Unit(benchmark::kMicrosecond);

void BM_StepEmptyFrame(benchmark::State& state) {
  engine::Engine engine(BenchDef());
  for (auto _ : state) engine.Step(0.016f);
}
BENCHMARK(BM_StepEmptyFrame);

// 10,000 calls of Update through a vector of pointers to Base.
template <class Base, class Derived>
void PlainPass(benchmark::State& state) {
  std::vector<std::unique_ptr<Base>> items;
  for (int i = 0; i < 10000; ++i) items.push_back(std::make_unique<Derived>());
  for (auto _ : state) {
    for (auto& p : items) p->Update();
    benchmark::ClobberMemory();
  }
}

void BM_BaselineTenThousandVirtualCalls(benchmark::State& state) {
  PlainPass<PlainBase, PlainSpinner>(state);
}
BENCHMARK(BM_BaselineTenThousandVirtualCalls);

// The same loop with the calls inlined: the compiler sees every class derived from LocalBase
// (unnamed namespace, one overrider) and drops the call. The floor of a pass over 10,000
// objects, not a measure of virtual calls.
struct LocalBase {
  virtual ~LocalBase() = default;
  virtual void Update() = 0;
};
struct LocalSpinner : LocalBase {
  float angle = 0;
  void Update() override { angle += 0.5f; }
};

void BM_BaselineTenThousandInlinedUpdates(benchmark::State& state) {
  PlainPass<LocalBase, LocalSpinner>(state);
}
BENCHMARK(BM_BaselineTenThousandInlinedUpdates);

engine::Routine Sleeper(float seconds) {
  for (;;) co_await engine::WaitForSeconds{seconds};
}

void BM_HundredThousandWaitingRoutines(benchmark::State& state) {
  engine::Engine engine(BenchDef());
  for (int i = 0; i < 100000; ++i) engine::HostRoutines::Start(Sleeper(1000.0f + i * 0.001f));
  engine.Step(0.016f);
  for (auto _ : state) engine.Step(0.016f);
}
BENCHMARK(BM_HundredThousandWaitingRoutines)->Unit(benchmark::kMicrosecond);

// Every routine resumes every frame: counts heap allocations made while resuming.
void BM_ResumeAllocations(benchmark::State& state) {
  engine::Engine engine(BenchDef());
  for (int i = 0; i < 10000; ++i) engine::HostRoutines::Start(Sleeper(0.0f));
  engine.Step(0.016f);
  engine.Step(0.016f);
  long before = g_allocations.load();
  long frames = 0;
  for (auto _ : state) {
    engine.Step(0.016f);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_ResumeAllocations)->Unit(benchmark::kMicrosecond);

struct Part : engine::MonoBehaviour {
  engine::Ref<engine::Transform> target;
  int hp = 10;
  void Fields(engine::FieldVisitor& v) override {
    MonoBehaviour::Fields(v);
    v.Field("target", target);
    v.Field("hp", hp);
  }
};
struct Part2 : Part {};
struct Part3 : Part {};

engine::GameObject* BuildByHand(engine::World& w, bool asset) {
  engine::GameObject* root = asset ? w.CreateAssetObject("Root") : w.CreateGameObject("Root");
  for (int i = 0; i < 49; ++i) {
    engine::Transform* parent = root->transform();
    engine::GameObject* go =
        asset ? w.CreateAssetObject("Node", parent) : w.CreateGameObject("Node", parent);
    go->AddComponent<Part>()->target = root->transform();
    go->AddComponent<Part2>()->hp = i;
    go->AddComponent<Part3>();
  }
  root->AddComponent<Part>();
  root->AddComponent<Part2>();
  root->AddComponent<Part3>();
  return root;
}

void BM_InstantiateFiftyObjects(benchmark::State& state) {
  engine::Engine engine(BenchDef());
  engine::GameObject* tmpl = BuildByHand(engine.world(), true);
  for (auto _ : state) {
    engine::GameObject* copy = engine.world().Instantiate(tmpl);
    state.PauseTiming();
    engine.world().DestroyImmediate(copy);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InstantiateFiftyObjects)->Unit(benchmark::kMicrosecond);

void BM_BaselineBuildFiftyObjectsByHand(benchmark::State& state) {
  engine::Engine engine(BenchDef());
  for (auto _ : state) {
    engine::GameObject* copy = BuildByHand(engine.world(), false);
    state.PauseTiming();
    engine.world().DestroyImmediate(copy);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BaselineBuildFiftyObjectsByHand)->Unit(benchmark::kMicrosecond);

}  // namespace

void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

BENCHMARK_MAIN();
