// Frame cost of the world-space and stretched-image widgets: 200 visibility checkers at their
// check rate, and 200 stretched images re-sized every frame (no bounds object: the worst case),
// each beside the same scene without the widget (the bare frame) in the same run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/core/debug.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/render/ui_bridge.h"
#include "engine/runtime/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/widgets/check_visibility.h"
#include "game/ui/widgets/stretch.h"

namespace {

constexpr int kWidgets = 200;
constexpr float kFrame = 1.0f / 60.0f;

engine::EngineDef BenchDef() {
  engine::EngineDef d;
  d.persistentDataPath = (std::filesystem::temp_directory_path() / "ui_widgets_bench").string();
  return d;
}

// 200 world-space rectangles in front of an orthographic camera, half of them inside its view,
// each with an object to switch; with or without a checker on each.
struct CheckerScene {
  engine::Engine engine{BenchDef()};
  explicit CheckerScene(bool withCheckers) {
    engine::ConnectRenderToUI(engine);
    auto* camera = engine::GameObject::Create("View")->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5.0f);
    for (int i = 0; i < kWidgets; ++i) {
      engine::GameObject* badge = engine::GameObject::Create("Badge");
      engine::GameObject* go = engine::CreateUIObject("Checker");
      go->SetActive(false);
      auto* rt = engine::AsRectTransform(go->transform());
      rt->SetSizeDelta({60, 60});
      rt->SetPosition({static_cast<float>(i % 20) - 5.0f, static_cast<float>(i / 20) - 5.0f, 10});
      if (withCheckers) {
        auto* c = go->AddComponent<game::CheckVisibility>();
        c->viewCamera = camera;
        c->objectToSwitch = badge;
      }
      go->SetActive(true);
    }
    engine.Step(kFrame);
  }
};

// 200 sprite images on a scaled canvas, with or without a stretch on each.
struct StretchScene {
  engine::Engine engine{BenchDef()};
  explicit StretchScene(bool withStretch) {
    engine::ConnectRenderToUI(engine);
    engine::Screen::SetResolution(1080, 1920, true);
    auto sprite = engine::Sprite::Create(engine::Texture2D::Create(64, 32), {0, 0, 64, 32});
    sprite->SetName("picture");
    engine::Sprites::library().Register(sprite);
    engine::GameObject* canvas = engine::CreateUIObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {720, 1280};
    for (int i = 0; i < kWidgets; ++i) {
      engine::GameObject* go = engine::CreateUIObject("Picture", canvas->transform());
      go->AddComponent<engine::Image>()->SetSprite("picture");
      if (withStretch) {
        auto* s = go->AddComponent<game::StretchImage>();
        s->SetWidth(i % 2 ? 400.0f : 0.0f);  // half fixed, half the screen
      }
    }
    engine.Step(kFrame);
  }
};

// Frames of the scene, with the widgets (`with`) or without them (the bare frame).
template <class Scene>
void RunFrames(benchmark::State& state, bool with) {
  engine::Debug::SetEcho(false);
  Scene scene(with);
  for (auto _ : state) scene.engine.Step(kFrame);
  state.counters["widgets"] = kWidgets;
}
void BM_CheckerFrame(benchmark::State& state, bool with) {
  RunFrames<CheckerScene>(state, with);
}
void BM_StretchFrame(benchmark::State& state, bool with) {
  RunFrames<StretchScene>(state, with);
}
BENCHMARK_CAPTURE(BM_CheckerFrame, Bare200Rects, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CheckerFrame, VisibilityCheckers200, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StretchFrame, Bare200Images, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StretchFrame, StretchImages200, true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
