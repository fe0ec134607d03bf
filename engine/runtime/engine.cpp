/*
 * Owns the world, clocks, input, routines, services and preferences, and advances them frame by
 * frame. Run calls Step, which takes the parts through a fixed sequence of phases that later
 * phases rely on. The current engine, world and scheduler are process-wide pointers, which
 * MakeCurrent switches together before callbacks run.
 */
#include "engine/runtime/engine.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/core/debug.h"

#ifndef MONSTER_DATA_FROM_BIN
// Relative to the executable's folder: from /usr/bin it leads to /usr/share/monster-arena.
#define MONSTER_DATA_FROM_BIN "../share/monster-arena"
#endif

namespace engine {

namespace {
Engine*& CurrentEngine() {
  static Engine* current = nullptr;
  return current;
}

// The first variable that is set and not empty wins; the temporary folder is the last resort.
std::string DefaultDataPath() {
  if (const char* env = std::getenv("MONSTER_DATA_DIR"); env && *env) return env;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::string(xdg) + "/monster-arena";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/monster-arena";
  return (std::filesystem::temp_directory_path() / "monster-arena").string();
}

// The built-in assets: MONSTER_ASSETS_DIR, else "assets" beside the executable (a build
// tree), else the installed data folder relative to it (<prefix>/share/monster-arena/assets),
// else "assets" in the working folder.
std::string DefaultAssetsPath() {
  if (const char* env = std::getenv("MONSTER_ASSETS_DIR"); env && *env) return env;
  std::error_code ec;
  // The error_code form doesn't throw, so a system without /proc falls through to the working
  // folder.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const std::filesystem::path bin = exe.parent_path();
    for (const auto& candidate :
         {bin / "assets", (bin / MONSTER_DATA_FROM_BIN / "assets").lexically_normal()})
      if (std::filesystem::is_directory(candidate, ec)) return candidate.string();
  }
  return "assets";
}
}  // namespace

EngineDef DefaultEngineDef() {
  return EngineDef{};
}

// Empty paths get their defaults before anything is derived from them. A data folder that can't be
// created is logged, and construction goes on.
Engine::Engine(EngineDef def) : def_(std::move(def)) {
  if (def_.persistentDataPath.empty()) def_.persistentDataPath = DefaultDataPath();
  if (def_.assetsPath.empty()) def_.assetsPath = DefaultAssetsPath();
  std::error_code ec;
  std::filesystem::create_directories(def_.persistentDataPath, ec);
  if (ec)
    Debug::LogError("Cannot create the persistent data folder " + def_.persistentDataPath + ": " +
                    ec.message());
  application_.persistentDataPath = def_.persistentDataPath;
  application_.streamingAssetsPath = def_.assetsPath;
  application_.dataPath = def_.assetsPath;
  time_.fixedDeltaTime = def_.fixedDeltaTime;
  time_.maximumDeltaTime = def_.maximumDeltaTime;
  prefs_ = std::make_unique<PlayerPrefsStore>(
      (std::filesystem::path(def_.persistentDataPath) / "prefs.json").string());
  MakeCurrent();
}

Engine::~Engine() {
  // Shutdown handlers and destructors of routine locals may ask for the current engine, which has
  // to be this one.
  MakeCurrent();
  ForServices([](EngineService& s) { s.OnShutdown(); });
  routines_.StopAll();
  // Comes after the handlers and routines have ended, so preferences they change on the way out
  // are included.
  prefs_->Save();
  // Services go before the world so none of them outlives what it refers to.
  for (auto it = service_order_.rbegin(); it != service_order_.rend(); ++it) it->reset();
  by_slot_.clear();
  if (CurrentEngine() == this) {
    CurrentEngine() = nullptr;
    World::SetCurrent(nullptr);
    RoutineScheduler::SetCurrent(nullptr);
  }
}

std::size_t Engine::NextServiceSlot() {
  // One counter for the process, atomic so that concurrent callers get distinct slots: 0, 1, 2 and
  // so on.
  static std::atomic<std::size_t> next{0};
  return next.fetch_add(1);
}

Engine* Engine::Current() {
  return CurrentEngine();
}
Engine& Engine::Require() {
  Engine* e = CurrentEngine();
  if (!e) {
    Debug::LogError("No engine is running");
    std::abort();
  }
  return *e;
}

// The previous engine is not restored afterwards; with several engines, the last one used stays
// current.
void Engine::MakeCurrent() {
  CurrentEngine() = this;
  World::SetCurrent(&world_);
  RoutineScheduler::SetCurrent(&routines_);
}

void Engine::Step(float dt) {
  MakeCurrent();
  // 1. Clocks.
  time_.Advance(dt);
  world_.AdvanceTime(time_.time);
  // Has to precede the phases that run game code: waits are stamped with this frame number, which
  // keeps a next-frame wait parked in Update from resuming in step 7.
  routines_.BeginFrame(time_.frameCount, time_.time, time_.unscaledTime);
  // 2. Worker results.
  ForServices([](EngineService& s) { s.OnFrameBegin(); });
  // 3. Input.
  input_.BeginFrame();
  ForServices([](EngineService& s) { s.OnInput(); });
  // 4. Start.
  world_.RunStarts();
  // 5. Physics.
  ForServices([&](EngineService& s) { s.OnPhysics(time_.deltaTime); });
  // 6. Update.
  world_.RunUpdates();
  // 7. Routines.
  routines_.ResumeWaiting();
  // 8.
  ForServices([](EngineService& s) { s.OnAfterUpdate(); });
  // 9. LateUpdate.
  world_.RunLateUpdates();
  // 10. Tweens and other late systems.
  ForServices([](EngineService& s) { s.OnAfterLateUpdate(); });
  // 11. End-of-frame routines.
  routines_.ResumeEndOfFrame();
  // 12. Destruction.
  world_.FlushDestroyed();
  // 13.
  ForServices([](EngineService& s) { s.OnFrameEnd(); });
  // Changes are gathered over the frame and written at most once here.
  if (prefs_->dirty()) prefs_->Save();
}

void Engine::Run(int frames, bool realtime) {
  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  for (int i = 0; i < frames && !quitRequested(); ++i) {
    // Without real time, each frame advances by the same step however long it took to compute.
    float dt = def_.fixedDeltaTime;
    if (realtime) {
      // The lower bound of 1 avoids a division by zero; a rate of 60 gives about 16.7 ms.
      auto frameTime =
          std::chrono::duration<double>(1.0 / std::max(1, application_.targetFrameRate));
      // A frame that is already late doesn't sleep, and the measured dt covers the delay.
      std::this_thread::sleep_until(last + std::chrono::duration_cast<clock::duration>(frameTime));
      auto now = clock::now();
      dt = std::chrono::duration<float>(now - last).count();
      last = now;
    }
    Step(dt);
    if (!realtime) {
      bool pending = false;
      ForServices([&](EngineService& s) { pending = pending || s.HasPendingWork(); });
      // Simulated frames otherwise run without a pause, so this gives pending work some time to
      // finish.
      if (pending) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
}

void Engine::RunFor(double seconds, bool realtime) {
  // Rounds to the nearest frame: with a step of 0.02, 1 second gives 50 frames and 0.005 seconds
  // none.
  int frames = static_cast<int>(seconds / def_.fixedDeltaTime + 0.5);
  Run(frames, realtime);
}

void Engine::SetPaused(bool paused) {
  MakeCurrent();
  if (application_.isPaused == paused) return;
  // Set before the broadcast, so handlers already read the new state.
  application_.isPaused = paused;
  world_.BroadcastApplicationPause(paused);
}

void Engine::SetFocused(bool focused) {
  MakeCurrent();
  if (application_.isFocused == focused) return;
  application_.isFocused = focused;
  world_.BroadcastApplicationFocus(focused);
}

void Engine::Quit() {
  MakeCurrent();
  if (application_.isQuitting) return;
  // Set first, so a handler that calls Quit again returns at once instead of starting a second
  // broadcast.
  application_.isQuitting = true;
  world_.BroadcastApplicationQuit();
  // Saved after the broadcast to include what the quit handlers store.
  prefs_->Save();
}

RoutineHandle HostRoutines::Start(Routine routine) {
  // Without an owner, no object's deactivation or destruction ends the routine; it runs until it
  // finishes, fails or is stopped.
  return Engine::Require().routines().Start(std::move(routine), nullptr);
}
void HostRoutines::Stop(RoutineHandle handle) {
  Engine::Require().routines().Stop(handle);
}

}  // namespace engine
