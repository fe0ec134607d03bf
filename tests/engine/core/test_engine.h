#pragma once
// The engine settings every core test runs with: stored files go to the test's own folder.
#include "tests/common/test_dir.h"

#include "engine/runtime/engine.h"

namespace core_tests {

inline engine::EngineDef TestEngineDef() {
  engine::EngineDef d;
  d.persistentDataPath = testing_support::TestDir().string();
  return d;
}

}  // namespace core_tests
