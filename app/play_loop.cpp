#include "app/play_loop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/file_io.h"
#include "engine/render/screen.h"
#include "engine/runtime/engine.h"
#include "engine/window/script_player.h"
#include "game/battle/match/relay_engine_service.h"
#include "game/services/backend_session.h"

#ifdef MONSTER_HAS_WINDOW
#include "app/arena_lanes.h"
#include "engine/core/game_object.h"
#include "engine/window/frame_renderer.h"
#include "engine/window/input_mapper.h"
#include "engine/window/window.h"
#include "game/battle/units/battle_unit.h"
#include "game/battle/units/titan.h"
#endif

namespace {

using Clock = std::chrono::steady_clock;

// The script of --script, loaded into the engine's player; null without one.
engine::ScriptPlayer* LoadScript(engine::Engine& engine, const std::string& path, bool& ok) {
  ok = true;
  if (path.empty()) return nullptr;
  std::string error;
  auto text = engine::ReadFile(path, &error);
  if (!text) {
    std::fprintf(stderr, "The script %s could not be read: %s\n", path.c_str(), error.c_str());
    ok = false;
    return nullptr;
  }
  auto commands = engine::ParseScript(*text, &error);
  if (!commands) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
    ok = false;
    return nullptr;
  }
  auto& player = engine.Service<engine::ScriptPlayer>();
  player.Load(std::move(*commands));
  return &player;
}

bool Done(engine::Engine& engine, const PlayOptions& o, const engine::ScriptPlayer* script,
          long frames, double start) {
  if (engine.quitRequested()) return true;
  if (script && !script->running()) return true;
  if (o.frames >= 0 && frames >= o.frames) return true;
  if (o.seconds >= 0 && engine.time().unscaledTime - start >= o.seconds - 1e-9) return true;
  return false;
}

int ScriptResult(const engine::ScriptPlayer* script) {
  if (!script) return 0;
  if (script->failed()) {
    std::fprintf(stderr, "%s\n", script->error().c_str());
    return 1;
  }
  if (!script->finished()) {
    std::fprintf(stderr, "The script stopped before its end\n");
    return 1;
  }
  return 0;
}

int RunHeadless(engine::Engine& engine, const PlayOptions& o, engine::ScriptPlayer* script) {
  if (!script && o.frames < 0 && o.seconds < 0) {
    while (!engine.quitRequested()) engine.Run(60, true);
    return 0;
  }
  long frames = 0;
  double start = engine.time().unscaledTime;
  while (!Done(engine, o, script, frames, start)) {
    engine.Run(1, o.realtime);
    ++frames;
  }
  return ScriptResult(script);
}

#ifdef MONSTER_HAS_WINDOW
int RunWindow(engine::Engine& engine, const PlayOptions& o, engine::ScriptPlayer* script,
              std::unique_ptr<engine::Window> window) {
  engine::InputMapper mapper(engine);
  engine::FrameRenderer renderer(engine);
  // Units are drawn in their team's colour, except the titans: each keeps its own line's colour
  // (its material's), so the four stay apart; where they stand tells their side.
  renderer.scene().tint = [](const engine::GameObject& go) -> std::optional<glm::vec4> {
    const game::BattleUnit* unit = go.GetComponentInParent<game::BattleUnit>();
    if (!unit || dynamic_cast<const game::Titan*>(unit)) return std::nullopt;
    switch (unit->Team()) {
      case game::Team::Blue:
        return glm::vec4(0.25f, 0.5f, 0.95f, 1.0f);
      case game::Team::Red:
        return glm::vec4(0.92f, 0.3f, 0.28f, 1.0f);
      default:
        return glm::vec4(0.85f, 0.8f, 0.6f, 1.0f);
    }
  };
  // The loaded arena's lanes lie on its ground as lines.
  renderer.scene().groundLines = app::ArenaLaneCache{};
  std::vector<std::string> shots;
  bool shotFailed = false;
  if (script) script->onScreenshot = [&](const std::string& name) { shots.push_back(name); };
  engine::Screen::SetResolution(window->width(), window->height(), false);
  // A script plays at the fixed step as fast as frames draw, unless it asks for real time.
  bool fixed = script && !o.realtime;
  long frames = 0, drawn = 0;
  double start = engine.time().unscaledTime;
  auto began = Clock::now(), last = began;
  while (!Done(engine, o, script, frames, start)) {
    window->PollEvents(mapper);
    float dt = engine.def().fixedDeltaTime;
    if (!fixed) {
      auto now = Clock::now();
      dt =
          std::min(std::chrono::duration<float>(now - last).count(), engine.def().maximumDeltaTime);
      last = now;
    }
    const bool undrawn = script && !script->drawing();
    // Undrawn frames at the fixed step run as headless ones do: they leave a connection being
    // made some time between frames.
    if (undrawn && fixed)
      engine.Run(1, false);
    else
      engine.Step(dt);
    // A script may fast-forward without drawing; a screenshot's frame is drawn all the same.
    if (undrawn && shots.empty()) {
      ++frames;
      continue;
    }
    ++drawn;
    renderer.Draw(window->width(), window->height());
    for (const std::string& name : shots) {
      std::string error;
      std::string path =
          (std::filesystem::path(o.screenshots.empty() ? "." : o.screenshots) / (name + ".png"))
              .string();
      if (renderer.SaveScreenshot(path, window->width(), window->height(), &error)) {
        engine::Debug::Log("[Window] screenshot " + path);
      } else {
        std::fprintf(stderr, "The screenshot %s could not be written: %s\n", path.c_str(),
                     error.c_str());
        shotFailed = true;
      }
    }
    shots.clear();
    window->Swap();
    ++frames;
  }
  double wall = std::chrono::duration<double>(Clock::now() - began).count();
  std::fprintf(stderr,
               "Window: %ld frames in %.2f s (%.1f frames per second), %ld of them drawn, at "
               "%dx%d on %s\n",
               frames, wall, wall > 0 ? static_cast<double>(frames) / wall : 0.0, drawn,
               window->width(), window->height(), window->renderer().c_str());
  int result = ScriptResult(script);
  return result != 0 ? result : shotFailed ? 1 : 0;
}
#endif

}  // namespace

void PrepareScriptClocks(engine::Engine& engine, const PlayOptions& o) {
  // A script at the fixed step runs the game faster (or slower) than the wall clock: the relay's
  // clock, which times a match's start and its remote calls, and the embedded backend's, which
  // prices an egg opened early from the game's copy of it, then follow the game's own time, so
  // the waits of a script mean the same to all three.
  if (o.script.empty() || o.realtime) return;
  engine.Service<game::RelayEngineService>().UseClient(std::make_shared<relay::RelayClient>(
      relay::DefaultRelayClientDef(), [&engine] { return engine.time().unscaledTime; }));
  const double start =
      std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  game::BackendSession::Current().OverrideEmbeddedClock(
      [&engine, start] { return start + engine.time().realtimeSinceStartup; });
}

int RunPlay(engine::Engine& engine, const PlayOptions& o) {
  bool ok = true;
  engine::ScriptPlayer* script = LoadScript(engine, o.script, ok);
  if (!ok) return 2;
  // Scripts aim at screen points, so a scripted run has the size it asks for even headless.
  if (o.window || script) engine::Screen::SetResolution(o.width, o.height, false);
  if (o.window) {
#ifdef MONSTER_HAS_WINDOW
    engine::WindowDef def = engine::DefaultWindowDef();
    def.width = o.width;
    def.height = o.height;
    def.vsync = !script || o.realtime;
    std::string error;
    if (auto window = engine::Window::Open(def, &error))
      return RunWindow(engine, o, script, std::move(window));
    std::fprintf(stderr, "No window (%s): running headless\n", error.c_str());
#else
    std::fprintf(stderr, "This build has no window (MONSTER_WINDOW is off): running headless\n");
#endif
  }
  return RunHeadless(engine, o, script);
}
