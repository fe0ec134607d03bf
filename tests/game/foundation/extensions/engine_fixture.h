#pragma once
// A running engine with a data folder of its own test, for tests of helpers on scene objects.
#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/engine.h"
#include "tests/common/test_dir.h"

namespace game_testing {

inline engine::EngineDef TestEngineDef(const std::string& name) {
  engine::EngineDef def;
  def.persistentDataPath = testing_support::TestDir(name).string();
  def.assetsPath = testing_support::TestDir(name + "_assets").string();
  return def;
}

class EngineTest : public ::testing::Test {
 protected:
  engine::Engine engine_{TestEngineDef("foundation_ext")};
};

}  // namespace game_testing
