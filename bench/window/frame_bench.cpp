// Frames per second of a full match window at 540 x 960: the battle camera over an arena of
// units, lanes, areas and projectiles, the fog of sight redrawn over the ground every frame
// (argument 1; 0 draws the same frame without fog), under a HUD canvas of images, filled rings
// and labels.
// The bare baseline in the same run clears and presents an empty frame. Needs a display (run it
// under xvfb-run -a for the software renderer); without one it reports an error and skips.
#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/render/ui_bridge.h"
#include "engine/runtime/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/window/frame_renderer.h"
#include "engine/window/window.h"
#include "tests/common/ui_box.h"

namespace {

// The window, Screen::SetResolution and each Draw call share this size, and the hand-placed HUD
// positions in BuildHud assume it: the clock's centre at x 270 is half of 540.
constexpr int kWidth = 540, kHeight = 960;

// Holds what one benchmark run needs. Members are destroyed in reverse order, so the renderer goes
// before the window and both go before the engine. Open has to succeed before renderer is used,
// and BuildArena has to run before RefreshFog, because it creates fogMask.
struct MatchWindow {
  // The lambda is called on the spot, since the engine is built as a member initialiser and needs
  // its definition complete by then.
  engine::Engine engine{[] {
    engine::EngineDef d;
    d.persistentDataPath = "/tmp/bench_window";
    d.assetsPath = MONSTER_BENCH_ASSETS;
    return d;
  }()};
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::FrameRenderer> renderer;
  // Plain pointers to the ring images, filled in by BuildHud so that BM_MatchFrame can change
  // their fill each frame.
  std::vector<engine::Image*> rings;
  static constexpr int kFogSide = 512;
  std::shared_ptr<engine::Texture2D> fogMask;
  // One byte per texel, row by row: texel (x, y) is at y * 512 + x. The type is written out again
  // because braces around the size would mean a one-element list.
  std::vector<std::uint8_t> fog = std::vector<std::uint8_t>(kFogSide * kFogSide);

  // Clear discs around the near half's units, moving with time.
  void RefreshFog(float t) {
    // Without this reset the discs of earlier frames would stay and leave trails.
    std::fill(fog.begin(), fog.end(), std::uint8_t{0});
    for (int k = 0; k < 8; ++k) {
      // Each centre swings 150 texels either side of 256, k radians apart in phase, so x stays
      // within 106 to 406. The rows run from 128 to 268. With a radius of 60 the discs fit inside
      // the mask, and the clamps below matter once these numbers change.
      int cx = kFogSide / 2 + static_cast<int>(std::sin(t + k) * 150.0f);
      int cy = kFogSide / 4 + k * 20;
      // Scans the square around the centre and keeps texels closer than 60 (60 * 60 = 3600).
      // Offset (36, 47) gives 3505 and is cleared; (36, 48) gives exactly 3600 and is not.
      for (int y = std::max(0, cy - 60); y < std::min(kFogSide, cy + 60); ++y)
        for (int x = std::max(0, cx - 60); x < std::min(kFogSide, cx + 60); ++x)
          if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < 3600) fog[y * kFogSide + x] = 255;
    }
    fogMask->LoadRawTextureData(fog);
    fogMask->Apply(false);
  }

  // On failure the run is already marked as skipped and renderer is still null, so the caller has
  // to return at once.
  bool Open(benchmark::State& state) {
    engine::WindowDef def;
    def.width = kWidth;
    def.height = kHeight;
    // With vsync on, Swap would wait for the display and the result would show its refresh rate,
    // not the cost of a frame.
    def.vsync = false;
    std::string error;
    window = engine::Window::Open(def, &error);
    if (!window) {
      state.SkipWithError(("no window: " + error).c_str());
      return false;
    }
    engine::ConnectRenderToUI(engine);
    engine::Screen::SetResolution(kWidth, kHeight, false);
    renderer = std::make_unique<engine::FrameRenderer>(engine);
    return true;
  }

  // The flag decides just whether the ground material gets the mask. The texture and the other fog
  // values are set either way, so both variants build the same scene.
  void BuildArena(bool withFog) {
    auto* cam = engine::GameObject::Create("Battle Camera");
    cam->transform()->SetPosition({0, 30, -28});
    cam->transform()->SetEulerAngles({50, 0, 0});
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->SetFieldOfView(40.0f);
    camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    auto* ground = engine::GameObject::Create("Ground");
    ground->AddComponent<engine::BoxCollider>()->SetSize({30, 0.2f, 50});
    // The fog of sight over the ground: a mask redrawn and uploaded every frame.
    fogMask = engine::Texture2D::Create(kFogSide, kFogSide, engine::TextureFormat::Alpha8, false);
    fogMask->SetFilterMode(engine::FilterMode::Bilinear);
    fogMask->SetWrapMode(engine::TextureWrapMode::Clamp);
    auto groundMaterial = engine::Material::Create();
    groundMaterial->SetColor({0.45f, 0.6f, 0.35f, 1});
    if (withFog) groundMaterial->SetTexture("_FogMask", fogMask);
    // The last component is the size of one texel, 1/512, and follows kFogSide.
    groundMaterial->SetVector("_FogRect", {-25, -25, 1.0f / 50, 1.0f / kFogSide});
    groundMaterial->SetFloat("_FogDarkness", 0.6f);
    groundMaterial->SetFloat("_FogDesaturation", 0.4f);
    ground->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(groundMaterial);
    // Three points per lane, the middle one pushed out by 30 percent: the lane at 8 runs 8, 10.4,
    // 8, while the lane at 0 stays straight.
    for (float x : {-8.0f, 0.0f, 8.0f}) {
      auto* lane = engine::GameObject::Create("Lane");
      auto* line = lane->AddComponent<engine::LineRenderer>();
      std::vector<glm::vec3> points{{x, 0.2f, -22}, {x * 1.3f, 0.2f, 0}, {x, 0.2f, 22}};
      line->SetPositions(points);
      line->SetStartWidth(0.3f);
      line->SetEndWidth(0.3f);
    }
    // The fixed seed gives the runs with and without fog the same placement, so their times can be
    // compared.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> px(-12, 12), pz(-20, 20);
    for (int team = 0; team < 2; ++team) {
      auto material = engine::Material::Create();
      material->SetColor(team ? engine::Color{0.9f, 0.3f, 0.3f, 1}
                              : engine::Color{0.3f, 0.5f, 0.95f, 1});
      for (int i = 0; i < 20; ++i) {
        auto* unit = engine::GameObject::Create("Unit");
        // A braced list is evaluated left to right, so x is drawn before z; another order would
        // give another layout.
        unit->transform()->SetPosition({px(rng), 1, pz(rng)});
        unit->AddComponent<engine::CapsuleCollider>();
        unit->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
      }
      for (int i = 0; i < 3; ++i) {
        auto* spawn = engine::GameObject::Create("Spawn");
        // (i - 1) * 8 gives -8, 0 and 8, the x of the lane ends, with the teams at opposite ends.
        spawn->transform()->SetPosition({(i - 1) * 8.0f, 0, team ? 20.0f : -20.0f});
        spawn->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
      }
    }
    for (int i = 0; i < 20; ++i) {
      auto* shot = engine::GameObject::Create("Projectile");
      shot->transform()->SetPosition({px(rng), 1.5f, pz(rng)});
      shot->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
      shot->AddComponent<engine::Rigidbody>();
    }
  }

  void BuildHud() {
    auto* canvasObject = engine::CreateUIObject("HUD");
    canvasObject->AddComponent<engine::Canvas>();
    auto* hud = canvasObject->transform();
    // Makes a box centred at the given position under the HUD and returns its object, so that a
    // component can be added in the same expression.
    auto box = [&](const std::string& name, glm::vec2 at, glm::vec2 size) {
      return testing_support::CentredBox(name, hud, at, size)->gameObject();
    };
    // Centres at x 60, 165, 270, 375 and 480, symmetric in the 540 width. Rings are 110 wide at a
    // spacing of 105, so neighbours overlap by 5.
    for (int i = 0; i < 5; ++i) {
      auto* button = box("Monster", {60.0f + i * 105.0f, 70}, {96, 96});
      button->AddComponent<engine::CanvasGroup>();
      auto* image = button->AddComponent<engine::Image>();
      // Gives 01-000 to 01-004; the fixed "00" prefix suits single digits only.
      image->SetSprite("01-00" + std::to_string(i), "Thumbnails");
      auto* ring = box("Ring", {60.0f + i * 105.0f, 70}, {110, 110})->AddComponent<engine::Image>();
      ring->SetSprite("ring", "Panels");
      ring->type = engine::Image::Type::Filled;
      rings.push_back(ring);
      auto* level = box("Level", {60.0f + i * 105.0f, 20}, {90, 24})->AddComponent<engine::Text>();
      level->SetText("Lv <b>" + std::to_string(i + 3) + "</b>");
      level->SetFontSize(18);
    }
    for (int i = 0; i < 40; ++i) {
      // Eight bars per row in five rows, by integer division: bar 39 is in column 7 of row 4, at
      // (475, 660).
      auto* bar = box("Bar", {20.0f + (i % 8) * 65.0f, 300.0f + (i / 8) * 90.0f}, {50, 8});
      auto* fill = bar->AddComponent<engine::Image>();
      fill->type = engine::Image::Type::Filled;
      fill->fillMethod = engine::Image::FillMethod::Horizontal;
      // Fills run from 0.3 to 0.885, so the bars differ in the geometry they need.
      fill->SetFillAmount(0.3f + 0.015f * i);
    }
    auto* energy = box("Energy", {270, 160}, {500, 28})->AddComponent<engine::Image>();
    energy->SetSprite("bar_back", "Panels");
    energy->type = engine::Image::Type::Sliced;
    auto* clock = box("Clock", {270, 920}, {200, 50})->AddComponent<engine::Text>();
    clock->SetText("<color=#ffd040>2:47</color>  <size=20>0 - 1</size>");
    clock->SetFontSize(36);
    clock->alignment = engine::TextAnchor::MiddleCenter;
  }
};

// The engine step runs here too, so the difference from BM_MatchFrame is the cost of the content.
void BM_EmptyFrame(benchmark::State& state) {
  MatchWindow m;
  if (!m.Open(state)) return;
  for (auto _ : state) {
    m.engine.Step(1.0f / 60.0f);
    m.renderer->Draw(kWidth, kHeight);
    m.window->Swap();
  }
  // A rate counter is divided by the elapsed time: 120 iterations in 2 seconds show as 60.
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_MatchFrame(benchmark::State& state) {
  MatchWindow m;
  if (!m.Open(state)) return;
  const bool fog = state.range(0) != 0;
  m.BuildArena(fog);
  m.BuildHud();
  float t = 0;
  for (auto _ : state) {
    // Time moves by a fixed step per iteration, so frame n looks the same on fast and slow
    // machines.
    t += 1.0f / 60.0f;
    // Maps the sine from -1..1 to a fill of 0..1.
    for (auto* ring : m.rings) ring->SetFillAmount(0.5f + 0.5f * std::sin(t));
    // Runs before Step and Draw so that this frame shows the new mask, and inside the timed loop
    // so that redrawing and uploading it count.
    if (fog) m.RefreshFog(t);
    m.engine.Step(1.0f / 60.0f);
    m.renderer->Draw(kWidth, kHeight);
    m.window->Swap();
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // Plain counters are reported as given, without division by time or iterations.
  state.counters["ui_triangles"] = static_cast<double>(m.renderer->stats().uiTriangles);
  state.counters["scene_draws"] = static_cast<double>(m.renderer->stats().sceneDraws);
}

// Wall time is used because waiting on the driver in Swap does not show up as CPU time.
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_MatchFrame)
    ->ArgName("fog")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
