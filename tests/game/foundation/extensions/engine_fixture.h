#pragma once
// A running engine with its own data folder, for tests of helpers on scene objects.
#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/engine.h"

namespace game_testing {

inline engine::EngineDef TestEngineDef(const std::string& name) {
  engine::EngineDef def;
  def.persistentDataPath = ::testing::TempDir() + "/" + name;
  def.assetsPath = ::testing::TempDir() + "/" + name + "_assets";
  return def;
}

class EngineTest : public ::testing::Test {
 protected:
  engine::Engine engine_{TestEngineDef("foundation_ext")};
};

}  // namespace game_testing
