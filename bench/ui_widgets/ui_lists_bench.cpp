// Recycling list and adapters, each beside its bare baseline in the same run:
// - the settled list's frame with 10,000 and 100,000 rows, beside the same frame with the list's
//   own work left out (a plain scroll view over the same eight views);
// - a fling through 10,000 rows (every view recycled about once a frame), beside the plain
//   scroll view moving its content at the same speed;
// - the filter of 10,000 rows, beside copying the passing rows into a vector;
// - 1,000 single adds to a sorted list, beside binary-search inserts into a vector.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/render/screen.h"
#include "engine/render/ui_bridge.h"
#include "engine/runtime/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/pools/pooleable_behaviour.h"
#include "game/ui/widgets/lists/better_scroll_item.h"
#include "game/ui/widgets/lists/better_scroll_rect.h"
#include "game/ui/widgets/lists/list_adapter.h"
#include "tests/game/ui/widgets/lists/list_rows.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

using list_tests::MakeRows;
using list_tests::Row;
using list_tests::Rows;
using list_tests::RowView;

engine::EngineDef BenchDef() {
  engine::EngineDef d;
  d.persistentDataPath = (std::filesystem::temp_directory_path() / "list_bench").string();
  return d;
}

// A 200 x 300 list of rows 50 high (six visible, eight views) on an 800 x 600
// screen.
struct ListScene {
  engine::Engine engine{BenchDef()};
  engine::RectTransform* content = nullptr;
  game::BetterScrollRect* list = nullptr;
  std::shared_ptr<game::ListAdapter<Row>> adapter;

  ListScene(int rows, bool bind) {
    engine::ConnectRenderToUI(engine);
    engine::Screen::SetResolution(800, 600, true);
    engine::GameObject* canvas = engine::CreateUIObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* go = engine::CreateUIObject("List", canvas->transform());
    go->SetActive(false);
    auto* rt = engine::AsRectTransform(go->transform());
    rt->SetSizeDelta({200, 300});
    content = engine::AsRectTransform(engine::CreateUIObject("Content", rt)->transform());
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    content->SetPivot({0.5f, 1});
    auto* layout = content->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    layout->childControlHeight = false;
    layout->childForceExpandHeight = false;
    content->gameObject()->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    engine::GameObject* rowTemplate = engine::World::Require().CreateAssetObject("Row");
    rowTemplate->AddComponent<engine::RectTransform>();
    rowTemplate->AddComponent<engine::Image>();
    rowTemplate->AddComponent<RowView>();
    engine::GameObject* poolObject = engine::GameObject::Create("Pool");
    poolObject->SetActive(false);
    auto* pool = poolObject->AddComponent<game::PooleableBehaviour>();
    pool->SetTemplate(rowTemplate);
    pool->SetContainer(content);
    poolObject->SetActive(true);
    list = go->AddComponent<game::BetterScrollRect>();
    list->content = content;
    list->horizontal = false;
    list->itemPool = pool;
    go->SetActive(true);
    adapter = std::make_shared<game::ListAdapter<Row>>(content, MakeRows(rows));
    if (bind) {
      list->Init(adapter);
    } else {
      // The same eight views under a plain scroll view.
      for (int i = 0; i < 8; ++i) adapter->SetView(i, pool->Get<engine::Transform>()->gameObject());
    }
    engine.Step(kFrame);
  }
};

// A settled list: the frame measures, updates the scrollbars and finds nothing
// to recycle.
void BM_ListFrame(benchmark::State& state, bool bind) {
  engine::Debug::SetEcho(false);
  ListScene scene(static_cast<int>(state.range(0)), bind);
  for (auto _ : state) scene.engine.Step(kFrame);
  state.counters["rows"] = static_cast<double>(state.range(0));
}
BENCHMARK_CAPTURE(BM_ListFrame, bare, false)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ListFrame, list, true)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A fling: the content moves six rows a frame, turning back at either end of the rows (the
// plain scroll view turns every 1,666 frames, the time the list takes through its rows). The
// list recycles its views as it goes; the plain scroll view only moves its content.
void BM_ListFling10000(benchmark::State& state, bool bind) {
  engine::Debug::SetEcho(false);
  ListScene scene(10000, bind);
  float direction = 1.0f;
  int frames = 0;
  for (auto _ : state) {
    const bool turn =
        bind ? (direction > 0 ? scene.list->endIndex() >= 9999 : scene.list->startIndex() <= 0)
             : frames % 1666 == 1665;
    if (turn) direction = -direction;
    scene.list->SetVelocity({0.0f, direction * 300.0f * 60.0f});
    scene.engine.Step(kFrame);
    ++frames;
  }
  state.counters["rows"] = 10000;
}
BENCHMARK_CAPTURE(BM_ListFling10000, bare, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ListFling10000, list, true)->Unit(benchmark::kMicrosecond);

void BM_CopyPassing10000(benchmark::State& state) {
  const auto rows = MakeRows(10000);
  int parity = 0;
  for (auto _ : state) {
    parity ^= 1;
    Rows shown;
    shown.reserve(rows->size());
    for (const auto& r : *rows)
      if (r->id % 2 == parity) shown.push_back(r);
    benchmark::DoNotOptimize(shown.data());
  }
}
BENCHMARK(BM_CopyPassing10000)->Unit(benchmark::kMicrosecond);

void BM_UpdateFilter10000(benchmark::State& state) {
  engine::Debug::SetEcho(false);
  engine::Engine engine{BenchDef()};
  game::FilteredListAdapter<Row> adapter(nullptr, MakeRows(10000));
  int parity = 0;
  for (auto _ : state) {
    parity ^= 1;
    adapter.SetFilter([parity](const std::shared_ptr<Row>& r) { return r->id % 2 == parity; });
    benchmark::DoNotOptimize(adapter.DataCount());
  }
}
BENCHMARK(BM_UpdateFilter10000)->Unit(benchmark::kMicrosecond);

void BM_VectorSortedInserts1000(benchmark::State& state) {
  for (auto _ : state) {
    Rows rows;
    for (int i = 0; i < 1000; ++i) {
      auto row = std::make_shared<Row>((i * 7919) % 1000);
      auto at = std::upper_bound(rows.begin(), rows.end(), row,
                                 [](const auto& a, const auto& b) { return a->id < b->id; });
      rows.insert(at, std::move(row));
    }
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(BM_VectorSortedInserts1000)->Unit(benchmark::kMicrosecond);

void BM_SortedAdds1000(benchmark::State& state) {
  engine::Debug::SetEcho(false);
  engine::Engine engine{BenchDef()};
  for (auto _ : state) {
    game::ListAdapter<Row> adapter(nullptr, std::make_shared<Rows>());
    adapter.SetSortComparison([](const auto& a, const auto& b) { return a->id < b->id; });
    for (int i = 0; i < 1000; ++i) adapter.Add(std::make_shared<Row>((i * 7919) % 1000));
    benchmark::DoNotOptimize(adapter.DataCount());
  }
}
BENCHMARK(BM_SortedAdds1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
