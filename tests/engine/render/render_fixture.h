#pragma once
// An engine with its own data folder and a small known screen for render tests.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/render/screen.h"
#include "engine/runtime/engine.h"
#include "tests/engine/render/error_counter.h"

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

}  // namespace render_testing
