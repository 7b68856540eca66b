#pragma once

#include <gtest/gtest.h>

#include "platform/core/Math.h"

namespace rl::test {

/// Each component within `tolerance`, so a failure names the axis that is off.
inline void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace rl::test
