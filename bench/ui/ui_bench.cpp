// Pointer raycast over a canvas of 2,000 graphics; layout pass of a 500-item vertical list.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/debug.h"
#include "engine/runtime/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_registry.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace {

engine::EngineDef BenchDef() {
  engine::EngineDef d;
  // All the engines in these benchmarks use this one folder under the system's temporary
  // directory.
  d.persistentDataPath = (std::filesystem::temp_directory_path() / "ui_bench").string();
  return d;
}

engine::RectTransform* Rect(engine::GameObject* go) {
  return engine::AsRectTransform(go->transform());
}

// 20 panels of 100 tiles each: 2,000 images (and 20 panel images) on one overlay canvas.
struct CanvasScene {
  engine::Engine engine{BenchDef()};
  engine::GameObject* canvas = nullptr;
  CanvasScene() {
    // Set before the canvas exists, so the first Step already works with this size.
    engine.Service<engine::CanvasRegistry>().SetScreenSize({1920, 1080});
    canvas = engine::CreateUIObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::GraphicRaycaster>();
    for (int p = 0; p < 20; ++p) {
      auto* panel = Rect(engine::CreateUIObject("Panel", canvas->transform()));
      panel->SetAnchorMin({0, 0});
      panel->SetAnchorMax({0, 0});
      panel->SetSizeDelta({380, 200});
      // Five panels to a row: p = 7 is column 2, row 1, at (960, 370). The horizontal step equals
      // the panel width, so neighbours touch, while rows are 20 apart.
      panel->SetAnchoredPosition({200.0f + 380.0f * static_cast<float>(p % 5),
                                  150.0f + 220.0f * static_cast<float>(p / 5)});
      for (int i = 0; i < 100; ++i) {
        auto* tile = Rect(engine::CreateUIObject("Tile", panel));
        tile->SetAnchorMin({0, 0});
        tile->SetAnchorMax({0, 0});
        tile->SetSizeDelta({36, 18});
        // Ten columns of 38 and ten rows of 20 fill the 380 x 200 panel, with gaps of 2 between
        // tiles. For example, i = 37 is column 7, row 3, at (285, 70).
        tile->SetAnchoredPosition({19.0f + 38.0f * static_cast<float>(i % 10),
                                   10.0f + 20.0f * static_cast<float>(i / 10)});
        tile->gameObject()->AddComponent<engine::Image>();
      }
    }
    // One frame runs here, so the work of the first frame stays out of the timed loops.
    engine.Step(1.0f / 60.0f);
  }
};

// The event system's full raycast: walk of the canvas and test of every graphic.
void BM_RaycastAll2000Graphics(benchmark::State& state) {
  engine::Debug::SetEcho(false);
  CanvasScene scene;
  auto& events = scene.engine.Service<engine::EventSystem>();
  engine::PointerEventData data(&events);
  std::vector<engine::RaycastResult> hits;
  float x = 0;
  for (auto _ : state) {
    data.position = {200.0f + x, 150.0f};
    // The offset is tested before it grows, so it runs 0, 7, ... 1505 and then restarts. The
    // pointer therefore sweeps x from 200 to 1705 at a fixed height and does not hit the same spot
    // on every pass.
    x = x > 1500 ? 0 : x + 7;
    events.RaycastAll(data, hits);
    benchmark::DoNotOptimize(hits.data());
  }
  state.counters["graphics"] = 2020;
}
BENCHMARK(BM_RaycastAll2000Graphics)->Unit(benchmark::kMicrosecond);

// Further pointers of the same frame reuse the frame's walk.
void BM_RaycastSameFrame2000Graphics(benchmark::State& state) {
  engine::Debug::SetEcho(false);
  CanvasScene scene;
  auto* caster = scene.canvas->GetComponent<engine::GraphicRaycaster>();
  std::vector<engine::RaycastResult> hits;
  float x = 0;
  for (auto _ : state) {
    // Clearing keeps the vector's capacity, so hits do not carry over between passes and the
    // storage can be reused.
    hits.clear();
    // Calls the canvas's own raycaster directly. The loop must not Step the engine, or the calls
    // would no longer belong to one frame.
    caster->Raycast({200.0f + x, 150.0f}, hits);
    x = x > 1500 ? 0 : x + 7;
    benchmark::DoNotOptimize(hits.data());
  }
}
BENCHMARK(BM_RaycastSameFrame2000Graphics)->Unit(benchmark::kMicrosecond);

// A 500-item vertical list under a size fitter; each pass moves every item (spacing changes).
void BM_LayoutVerticalList500(benchmark::State& state) {
  engine::Debug::SetEcho(false);
  engine::Engine engine{BenchDef()};
  auto* canvas = engine::CreateUIObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  auto* content = Rect(engine::CreateUIObject("Content", canvas->transform()));
  content->SetAnchorMin({0, 1});
  content->SetAnchorMax({1, 1});
  // With the pivot on the top edge, where the anchors also sit, a change of height moves only the
  // bottom edge.
  content->SetPivot({0.5f, 1});
  auto* group = content->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
  // Spare height is not shared out among the items, so it cannot stretch them.
  group->childForceExpandHeight = false;
  content->gameObject()->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(
      engine::ContentSizeFitter::FitMode::PreferredSize);
  for (int i = 0; i < 500; ++i) {
    auto* item = engine::CreateUIObject("Item", content);
    item->AddComponent<engine::RectTransform>();
    auto* e = item->AddComponent<engine::LayoutElement>();
    e->SetPreferredHeight(40);
    e->SetMinHeight(20);
    auto* icon = Rect(engine::CreateUIObject("Icon", item->transform()));
    icon->gameObject()->AddComponent<engine::Image>();
  }
  engine.Step(1.0f / 60.0f);
  float spacing = 0;
  for (auto _ : state) {
    // Alternates 2, 0, 2, ... so that no pass repeats the previous layout. Over the 499 gaps this
    // shifts the last item by 998.
    spacing = spacing == 0 ? 2 : 0;
    group->SetSpacing(spacing);
    // Rebuilds at once instead of waiting for a frame, so the loop times the layout without the
    // rest of a Step.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
  }
  // Shows that the layout took effect: 500 items of 40 come to 20,000, or 20,998 when the last
  // pass used a spacing of 2.
  state.counters["height"] = content->rect().height;
}
BENCHMARK(BM_LayoutVerticalList500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
