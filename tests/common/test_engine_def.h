#pragma once
// The engine settings of a test that needs nothing but an engine: stored files go to the test's
// own folder.
#include "engine/runtime/engine.h"
#include "tests/common/test_dir.h"

namespace testing_support {

inline engine::EngineDef TestEngineDef() {
  engine::EngineDef d;
  d.persistentDataPath = TestDir().string();
  return d;
}

}  // namespace testing_support
