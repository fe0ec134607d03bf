#pragma once
// An engine with its own data folder and a small known screen for render tests.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/render/screen.h"
#include "engine/runtime/engine.h"

namespace render_testing {

// Folders of their own per test, so tests running side by side never share files.
inline engine::EngineDef TestDef(const std::string& name) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string base =
      ::testing::TempDir() + "/" + name + "_" + info->test_suite_name() + "_" + info->name();
  std::filesystem::remove_all(base);
  engine::EngineDef d;
  d.persistentDataPath = base + "/data";
  d.assetsPath = base + "/assets";
  return d;
}

class RenderTest : public ::testing::Test {
 protected:
  RenderTest() { engine::Screen::SetResolution(200, 100, true); }
  engine::Engine engine_{TestDef("render")};
};

// Counts console errors raised while it lives.
class ErrorCounter {
 public:
  ErrorCounter() {
    token_ = engine::Debug::OnMessage().Add(
        [this](const std::string& m, engine::LogType t, const engine::Object*) {
          if (t == engine::LogType::Error) {
            ++errors;
            last = m;
          }
        });
  }
  ~ErrorCounter() { engine::Debug::OnMessage().Remove(token_); }
  ErrorCounter(const ErrorCounter&) = delete;
  ErrorCounter& operator=(const ErrorCounter&) = delete;
  int errors = 0;
  std::string last;

 private:
  engine::EventToken token_ = 0;
};

}  // namespace render_testing
