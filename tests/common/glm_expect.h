#pragma once
// Component-wise comparison of vectors, with the failing component named.
#include <gtest/gtest.h>

#include <glm/vec3.hpp>

namespace test_support {

inline void ExpectNear(const glm::vec3& a, const glm::vec3& b, const char* what,
                       float eps = 1e-4f) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], eps) << what << " (component " << i << ")";
}

inline void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  ExpectNear(a, b, "", eps);
}

}  // namespace test_support
