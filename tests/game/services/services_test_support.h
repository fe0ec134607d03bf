#pragma once
// A game engine over the repository's assets and backend seed content, a fresh persistent data
// folder per test, a console capture, and bounded pumping of frames.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/scene_manager.h"
#include "engine/core/debug.h"
#include "engine/render/ui_bridge.h"
#include "engine/runtime/engine.h"
#include "game/foundation/loader_manager.h"
#include "game/game_types.h"
#include "game/services/backend_session.h"
#include "game/services/service_hooks.h"
#include "tests/common/pump_frames.h"
#include "tests/common/test_dir.h"

namespace services_test {

inline std::filesystem::path RepoRoot() {
  // From the build's own record of the test folder, not __FILE__: a compiler cache may
  // hand the compiler relative source paths.
  return std::filesystem::path(MONSTER_GAME_TESTS_DIR).parent_path().parent_path();
}

// Every console line of its lifetime, echo off.
class Console {
 public:
  Console() {
    engine::Debug::SetEcho(false);
    token_ = engine::Debug::OnMessage().Add([this](const std::string& m, engine::LogType,
                                                   const engine::Object*) { lines.push_back(m); });
  }
  ~Console() {
    engine::Debug::OnMessage().Remove(token_);
    engine::Debug::SetEcho(true);
  }
  int Count(const std::string& part) const {
    int n = 0;
    for (const auto& l : lines)
      if (l.find(part) != std::string::npos) ++n;
    return n;
  }
  bool Has(const std::string& part) const { return Count(part) > 0; }
  std::string Dump() const {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
  }
  std::vector<std::string> lines;

 private:
  engine::EventToken token_ = 0;
};

inline engine::EngineDef GameEngineDef(const std::filesystem::path& persistent) {
  engine::EngineDef d;
  d.persistentDataPath = persistent.string();
  d.assetsPath = (RepoRoot() / "assets").string();
  return d;
}

class ServicesFixture : public ::testing::Test {
 protected:
  ServicesFixture() { game::ServiceHooks::Reset(); }
  ~ServicesFixture() override { game::ServiceHooks::Reset(); }

  std::filesystem::path root_ = testing_support::TestDir();
  std::filesystem::path persistent_ = root_ / "persistent";
  std::unique_ptr<engine::Engine> engine_;
  Console console_;

  engine::Engine& NewEngine() {
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>(GameEngineDef(persistent_));
    game::RegisterAllTypes();
    engine::ConnectRenderToUI(*engine_);
    return *engine_;
  }

  // Steps frames of 1/60 s until `done` holds; bounded in frames and wall-clock time. Web
  // requests run on a worker thread, so it yields briefly between frames.
  bool PumpUntil(const std::function<bool()>& done, int maxFrames = 6000) {
    return test_support::PumpUntil(*engine_, done,
                                   {.maxFrames = maxFrames,
                                    .wall = std::chrono::seconds(20),
                                    .pause = std::chrono::microseconds(100)});
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Step(1.0f / 60.0f);
  }
};

}  // namespace services_test
