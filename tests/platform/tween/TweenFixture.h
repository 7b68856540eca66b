#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Scene.h"
#include "platform/tween/Tween.h"
#include "tests/support/TestEngine.h"

namespace rl::test {

/// A scene stepped in frames of 1/16 s: a binary fraction, so elapsed times add up exactly and
/// a tween's position after n frames is known to the last bit.
class TweenTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.0625f;

  TestEngine t{kFrame};
  Scene& scene = t.NewScene();

  SceneObject& Object(const char* name = "Object", const Vec3& position = Vec3(0.0f)) {
    SceneObject& o = scene.CreateObject(name);
    o.GetTransform().SetPosition(position);
    return o;
  }
  /// Runs whole frames covering `seconds` of real time.
  void Seconds(float seconds) { t.Frames(static_cast<int>(std::lround(seconds / kFrame))); }
  TweenRunner& Runner() { return scene.GetSystem<TweenRunner>(); }
};

inline void ExpectNear(const Vec3& expected, const Vec3& actual, float tolerance = 1e-4f) {
  EXPECT_NEAR(expected.x, actual.x, tolerance);
  EXPECT_NEAR(expected.y, actual.y, tolerance);
  EXPECT_NEAR(expected.z, actual.z, tolerance);
}

/// Same orientation (q and -q are the same rotation).
inline void ExpectSameRotation(const Quat& expected, const Quat& actual, float tolerance = 1e-4f) {
  EXPECT_NEAR(std::abs(glm::dot(expected, actual)), 1.0f, tolerance);
}

}  // namespace rl::test
