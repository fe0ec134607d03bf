// Monster Arena, headless: starts the game on its embedded defaults and runs its frame loop.
//
//   monster_arena [--frames N] [--seconds S] [--realtime] [--data DIR] [--assets DIR] [--scene
//   NAME] [--window] [--size WxH] [--script FILE] [--screenshots DIR] [--backend URL]
//
// --backend (or MONSTER_BACKEND_URL) points the game at a backendd instead of the embedded one.
// SIGTERM and SIGINT quit through the application's quit path.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/play_loop.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/debug.h"
#include "engine/render/ui_bridge.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/quit_signals.h"
#include "game/foundation/game_debug.h"
#include "game/foundation/loader_manager.h"
#include "game/game_types.h"
#include "game/services/backend_session.h"

namespace {

// Turns the command line and one environment variable into Options, builds the engine from them,
// loads the start-up scene and hands the frame loop to RunPlay, whose result becomes the exit
// code. The backend address and the script clocks are set between the engine's construction and
// the scene load. StartupProgressLog then runs beside the game as an engine service: it polls the
// loader manager at the end of a frame, and falls silent once everything has loaded.
struct Options {
  PlayOptions play;
  std::string data;
  std::string assets;
  std::string scene = "Boot";
  std::string backend;
};

// Shows the start-up progress on the terminal: one bar redrawn in place (plain lines when the
// output is not a terminal), then one line per loader with the time it took.
class StartupProgressLog : public engine::EngineService {
 public:
  // Tests stderr because all of the progress output goes there; redirecting stdout alone keeps the
  // redrawn bar.
  StartupProgressLog() : tty_(::isatty(STDERR_FILENO) != 0) {}

  // Does nothing until a LoaderManager exists, and nothing again after the summary has been
  // printed.
  void OnFrameEnd() override {
    if (done_) return;
    game::LoaderManager* manager = game::LoaderManager::GetInstance();
    if (!manager) return;
    double now = engine::Time::realtimeSinceStartup();
    double wall = WallSeconds();
    // The loader being loaded is the first one of the list that is not loaded yet.
    const game::Loader* current = nullptr;
    for (const auto& ref : manager->loaders)
      if (ref && !ref->IsLoaded()) {
        current = ref.Get();
        break;
      }
    // Loaders that finish within one frame can't be told apart in time: the first in the list
    // takes the whole interval and the others get zero. With last_wall_ at 0.08 and wall at 0.12,
    // the first is listed with 40.0 ms and the second with 0.0 ms.
    for (const auto& ref : manager->loaders)
      if (ref && ref->IsLoaded() &&
          std::find(finished_.begin(), finished_.end(), ref.Get()) == finished_.end()) {
        finished_.push_back(ref.Get());
        timings_.push_back(
            {ref->gameObject() ? TypeOf(ref.Get()) : "?", wall - last_wall_, now - last_game_});
        last_wall_ = wall;
        last_game_ = now;
      }
    // Truncated to thousandths, so a progress of 0.4567 becomes 456. The bar is redrawn only when
    // this number changes, not on each frame.
    int permille = static_cast<int>(manager->LoadProgress() * 1000.0f);
    if (permille != reported_) {
      reported_ = permille;
      Draw(permille, current ? TypeOf(current) : "");
    }
    if (manager->Loaded()) {
      done_ = true;
      // The bar was drawn with a carriage return and no newline, so the summary would otherwise
      // start on its line.
      if (tty_) std::fputc('\n', stderr);
      for (const auto& t : timings_)
        std::fprintf(stderr, "  %-24s %8.1f ms  (%.2f s of game time)\n", t.name.c_str(),
                     t.wallSeconds * 1000.0, t.gameSeconds);
      std::fprintf(stderr, "Start-up complete in %.1f ms\n", wall * 1000.0);
      game::GameDebug::LogInfo("Start-up complete");
    }
  }

 private:
  struct Timing {
    std::string name;
    double wallSeconds;
    double gameSeconds;
  };
  static std::string TypeOf(const game::Loader* l) {
    return engine::UnqualifiedTypeName(typeid(*l));
  }
  double WallSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }
  void Draw(int permille, const std::string& what) {
    constexpr int kWidth = 30;
    // Expects 0 to 1000: 456 gives 456 * 30 / 1000 = 13 marks, and the resize below fills the
    // other 17 places with dots.
    int filled = permille * kWidth / 1000;
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.resize(kWidth, '.');
    if (tty_)
      std::fprintf(stderr, "\r[%s] %5.1f %% %-24s", bar.c_str(), permille / 10.0, what.c_str());
    else if (permille / 100 != plain_step_ || permille == 1000) {
      // Without a terminal a line is printed per tenth of the progress: 430 and 456 both fall in
      // step 4, so only the first of them prints.
      plain_step_ = permille / 100;
      std::fprintf(stderr, "Loading %5.1f %% %s\n", permille / 10.0, what.c_str());
    }
    std::fflush(stderr);
  }

  bool tty_;
  bool done_ = false;
  // Starts outside the valid range so that a progress of 0 is still drawn once.
  int reported_ = -1;
  int plain_step_ = -1;
  // Set when the service is constructed, so the reported times leave out whatever ran before that.
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  double last_wall_ = 0.0;
  double last_game_ = 0.0;
  // Addresses of the loaders already timed, kept only for comparison and not dereferenced later.
  std::vector<const game::Loader*> finished_;
  std::vector<Timing> timings_;
};

void Usage() {
  std::fprintf(stderr,
               "usage: monster_arena [--frames N] [--seconds S] [--realtime] [--data DIR]\n"
               "                     [--assets DIR] [--scene NAME] [--window] [--size WxH]\n"
               "                     [--script FILE] [--screenshots DIR] [--backend URL]\n"
               "Without --frames or --seconds the game runs until it quits (or its script\n"
               "ends). --window opens a window where there is a display (else the game stays\n"
               "headless); --script plays a file of pointer actions and screenshot steps,\n"
               "written as PNG files into --screenshots (default: the current folder).\n"
               "--backend (or MONSTER_BACKEND_URL) is a backendd address such as\n"
               "http://127.0.0.1:8420; without it the game runs its embedded backend.\n");
}

// Arguments are applied from left to right, so a repeated option keeps its last value. On false,
// the options read so far stay in o; main then prints the usage and exits with 2.
bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    auto value = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a value\n", what);
        return nullptr;
      }
      // Moves the loop's own index past the value. The next argument is taken whatever it looks
      // like: "--data --window" names a folder "--window" and opens no window.
      return argv[++i];
    };
    char* end = nullptr;
    if (a == "--frames") {
      const char* v = value("--frames");
      if (!v) return false;
      o.play.frames = std::strtol(v, &end, 10);
      // Rejects trailing text such as "10x", and negative numbers, which PlayOptions uses for "no
      // limit". Zero is accepted and ends the run before its first frame.
      if (*end || o.play.frames < 0) return false;
    } else if (a == "--seconds") {
      const char* v = value("--seconds");
      if (!v) return false;
      o.play.seconds = std::strtod(v, &end);
      if (*end || o.play.seconds < 0) return false;
    } else if (a == "--realtime") {
      o.play.realtime = true;
    } else if (a == "--window") {
      o.play.window = true;
    } else if (a == "--size") {
      const char* v = value("--size");
      if (!v) return false;
      // For "540x960" the first number stops at the 'x' and the second is read from just after it;
      // "540" alone fails there. The range is checked while the values are still long, before they
      // are narrowed to int.
      long w = std::strtol(v, &end, 10);
      if (*end != 'x') return false;
      long h = std::strtol(end + 1, &end, 10);
      if (*end || w < 1 || h < 1 || w > 16384 || h > 16384) return false;
      o.play.width = static_cast<int>(w);
      o.play.height = static_cast<int>(h);
    } else if (a == "--script") {
      const char* v = value("--script");
      if (!v) return false;
      o.play.script = v;
    } else if (a == "--screenshots") {
      const char* v = value("--screenshots");
      if (!v) return false;
      o.play.screenshots = v;
    } else if (a == "--data") {
      const char* v = value("--data");
      if (!v) return false;
      o.data = v;
    } else if (a == "--assets") {
      const char* v = value("--assets");
      if (!v) return false;
      o.assets = v;
    } else if (a == "--scene") {
      const char* v = value("--scene");
      if (!v) return false;
      o.scene = v;
    } else if (a == "--backend") {
      const char* v = value("--backend");
      if (!v) return false;
      o.backend = v;
    } else if (a == "--help" || a == "-h") {
      Usage();
      std::exit(0);
    } else {
      std::fprintf(stderr, "unknown argument %s\n", argv[i]);
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  // Read before Parse so that --backend replaces it; an empty value from either leaves the
  // embedded backend in use.
  if (const char* env = std::getenv("MONSTER_BACKEND_URL")) options.backend = env;
  if (!Parse(argc, argv, options)) {
    Usage();
    return 2;
  }
  engine::EngineDef def = engine::DefaultEngineDef();
  def.persistentDataPath = options.data;
  def.assetsPath = options.assets;
  engine::Engine engine(def);
  game::RegisterAllTypes();
  engine::ConnectRenderToUI(engine);
  engine::QuitOnSignals(engine);
  if (!options.backend.empty()) game::BackendSession::Current().OverrideBackendUrl(options.backend);
  engine::Debug::Log("[Game] starting; data in " + engine.application().persistentDataPath);
  PrepareScriptClocks(engine, options.play);
  if (!engine::SceneManager::LoadScene(options.scene)) {
    engine::Debug::LogError("[Game] the start-up scene '" + options.scene +
                            "' could not be loaded");
    return 1;
  }
  // Added after LoadScene, so the time spent in that call isn't part of the start-up time shown.
  engine.Service<StartupProgressLog>();
  // Gives 2 for a script that can't be read or parsed, and 1 for one that fails or is cut short,
  // or for a screenshot that couldn't be written.
  int result = RunPlay(engine, options.play);
  engine::Debug::Log("[Game] stopped after " + std::to_string(engine.time().frameCount) +
                     " frames");
  return result;
}
