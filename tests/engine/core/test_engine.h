#pragma once
// The engine settings every core test runs with: stored files go to the test's own folder.
#include "tests/common/test_engine_def.h"

namespace core_tests {

using testing_support::TestEngineDef;

}  // namespace core_tests
