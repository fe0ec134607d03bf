#pragma once
// How the game's frames run once it has started: headless at the fixed step, or in a window
// (drawn every frame, real time unless a script plays), optionally driven by a script whose
// screenshot steps are written as PNG files.
#include <string>

namespace engine {
class Engine;
}

struct PlayOptions {
  long frames = -1;     // stop after this many frames (-1: no limit)
  double seconds = -1;  // or after this much game time
  bool realtime = false;
  bool window = false;
  int width = 540;
  int height = 960;
  std::string script;       // a script file to play
  std::string screenshots;  // where screenshot steps go (default: the current folder)
};

// Before the start-up scene: a scripted run at the fixed step puts the relay's clock and the
// embedded backend's on the game's time.
void PrepareScriptClocks(engine::Engine& engine, const PlayOptions& options);

// Runs until the game quits, the limit is reached or the script ends; the process exit code.
int RunPlay(engine::Engine& engine, const PlayOptions& options);
