#pragma once
// An engine whose assets and persistent folders are fresh test folders, and a console capture.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/pump_frames.h"
#include "tests/common/test_dir.h"

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/runtime/engine.h"

namespace data_test {

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every console line of its lifetime, echo off.
class Console {
 public:
  Console() {
    engine::Debug::SetEcho(false);
    token_ = engine::Debug::OnMessage().Add(
        [this](const std::string& m, engine::LogType t, const engine::Object*) {
          lines.push_back(m);
          if (t == engine::LogType::Error) errors.push_back(m);
        });
  }
  ~Console() {
    engine::Debug::OnMessage().Remove(token_);
    engine::Debug::SetEcho(true);
  }
  bool Has(const std::string& part) const {
    for (const auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  void Clear() {
    lines.clear();
    errors.clear();
  }
  std::vector<std::string> lines;
  std::vector<std::string> errors;

 private:
  engine::EventToken token_ = 0;
};

// The test's own folder, emptied (a repeated run starts from nothing too).
inline std::filesystem::path FreshDir(const std::string& leaf = {}) {
  auto dir = testing_support::TestDir(leaf);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

class DataFixture : public ::testing::Test {
 protected:
  std::filesystem::path root_ = FreshDir();
  std::filesystem::path assets_ = root_ / "assets";
  std::filesystem::path persistent_ = root_ / "persistent";
  engine::Engine engine_{[this] {
    std::filesystem::create_directories(assets_);
    engine::EngineDef d;
    d.persistentDataPath = persistent_.string();
    d.assetsPath = assets_.string();
    return d;
  }()};
  Console console_;

  // A component on a fresh object, configured by `setup` before it wakes.
  template <class T, class Fn>
  T* Make(Fn&& setup, const char* name = "Loader") {
    auto* go = engine::GameObject::Create(name);
    go->SetActive(false);
    auto* c = go->AddComponent<T>();
    setup(*c);
    go->SetActive(true);
    return c;
  }
  template <class T>
  T* Make() {
    return Make<T>([](T&) {});
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.Step(1.0f / 60.0f);
  }
};

// The repository's own folders.
inline std::filesystem::path RepoRoot() {
  // From the build's own record of the test folder, not __FILE__: a compiler cache may
  // hand the compiler relative source paths.
  return std::filesystem::path(MONSTER_GAME_TESTS_DIR).parent_path().parent_path();
}
inline std::filesystem::path RepoAssets() {
  return RepoRoot() / "assets";
}

}  // namespace data_test

namespace data_test {
// Steps frames until `done` holds (transfers run on the web worker thread).
inline bool PumpUntil(engine::Engine& engine, const std::function<bool()>& done,
                      int maxFrames = 5000) {
  return test_support::PumpUntil(engine, done, {.maxFrames = maxFrames});
}
}  // namespace data_test

#include "game/data/content_url_service.h"
#include "platform/backend/backend_client.h"

namespace data_test {
// Logs `deviceId` in through a client of the embedded backend (which answers within one poll)
// and makes that backend the source of content download addresses.
inline ::testing::AssertionResult LogInForContent(backend::BackendClient& client,
                                                  const std::string& deviceId) {
  bool loggedIn = false;
  std::string error = "no answer";
  client.LoginWithDeviceId(
      {deviceId}, [&](const auto&) { loggedIn = true; },
      [&](const backend::BackendError& e) { error = e.name + ": " + e.message; });
  client.Poll();
  if (!loggedIn) return ::testing::AssertionFailure() << "login of " << deviceId << ": " << error;
  game::ContentUrlService::Current().UseBackend(client);
  return ::testing::AssertionSuccess();
}
}  // namespace data_test
