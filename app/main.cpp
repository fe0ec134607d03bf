// Monster Arena, headless: starts the game on its embedded defaults and runs its frame loop.
//
//   monster_arena [--frames N] [--seconds S] [--realtime] [--data DIR] [--assets DIR] [--scene
//   NAME]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/assets/scene_manager.h"
#include "engine/core/debug.h"
#include "engine/runtime/engine.h"
#include "game/foundation/game_debug.h"
#include "game/foundation/loader_manager.h"
#include "game/game_types.h"

namespace {

struct Options {
  long frames = -1;
  double seconds = -1.0;
  bool realtime = false;
  std::string data;
  std::string assets;
  std::string scene = "Boot";
};

// Writes the start-up progress into the run's log in steps of ten per cent, and its end.
class StartupProgressLog : public engine::EngineService {
 public:
  void OnFrameEnd() override {
    if (done_) return;
    game::LoaderManager* manager = game::LoaderManager::GetInstance();
    if (!manager) return;
    int percent = static_cast<int>(manager->LoadProgress() * 100.0f);
    if (percent / 10 != reported_ / 10) {
      reported_ = percent;
      game::GameDebug::LogInfo("Start-up {0} %", percent);
    }
    if (manager->Loaded()) {
      done_ = true;
      game::GameDebug::LogInfo("Start-up complete");
    }
  }

 private:
  int reported_ = -10;
  bool done_ = false;
};

void Usage() {
  std::fprintf(stderr,
               "usage: monster_arena [--frames N] [--seconds S] [--realtime] [--data DIR]\n"
               "                     [--assets DIR] [--scene NAME]\n"
               "Without --frames or --seconds the game runs until it quits.\n");
}

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    auto value = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a value\n", what);
        return nullptr;
      }
      return argv[++i];
    };
    char* end = nullptr;
    if (a == "--frames") {
      const char* v = value("--frames");
      if (!v) return false;
      o.frames = std::strtol(v, &end, 10);
      if (*end || o.frames < 0) return false;
    } else if (a == "--seconds") {
      const char* v = value("--seconds");
      if (!v) return false;
      o.seconds = std::strtod(v, &end);
      if (*end || o.seconds < 0) return false;
    } else if (a == "--realtime") {
      o.realtime = true;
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
  if (!Parse(argc, argv, options)) {
    Usage();
    return 2;
  }
  engine::EngineDef def = engine::DefaultEngineDef();
  def.persistentDataPath = options.data;
  def.assetsPath = options.assets;
  engine::Engine engine(def);
  game::RegisterAllTypes();
  engine::Debug::Log("[Game] starting; data in " + engine.application().persistentDataPath);
  if (!engine::SceneManager::LoadScene(options.scene)) {
    engine::Debug::LogError("[Game] the start-up scene '" + options.scene +
                            "' could not be loaded");
    return 1;
  }
  engine.Service<StartupProgressLog>();
  if (options.frames >= 0) {
    engine.Run(static_cast<int>(options.frames), options.realtime);
  } else if (options.seconds >= 0) {
    engine.RunFor(options.seconds, options.realtime);
  } else {
    while (!engine.quitRequested()) engine.Run(60, true);
  }
  engine::Debug::Log("[Game] stopped after " + std::to_string(engine.time().frameCount) +
                     " frames");
  return 0;
}
