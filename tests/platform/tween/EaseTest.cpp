/*
 * Checks the easing curves by themselves and as the default of a tween. Two tests cast 0 to
 * kEaseCount - 1 to Ease, so the enumerators must run without gaps from zero; one compares samples
 * with a JSON table, the other pins end points and name lookup. The last steps real tweens that
 * set no ease.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "TweenFixture.h"
#include "platform/tween/Ease.h"

namespace rl::test {
namespace {

// The table comes from an independent implementation (see data/make_ease_reference.mjs).
TEST(Ease, EveryCurveMatchesTheReferenceTable) {
  std::ifstream file(RL_TEST_DATA_DIR "/ease_reference.json");
  ASSERT_TRUE(file) << "missing ease_reference.json";
  const nlohmann::json table = nlohmann::json::parse(file);
  const std::vector<double> samples = table.at("samples").get<std::vector<double>>();
  // Equal sizes, with each distinct name found below, leave no room for a table entry the enum
  // lacks.
  ASSERT_EQ(table.at("eases").size(), static_cast<std::size_t>(kEaseCount));
  for (int i = 0; i < kEaseCount; ++i) {
    const Ease ease = static_cast<Ease>(i);
    const std::string name(EaseName(ease));
    ASSERT_TRUE(table.at("eases").contains(name)) << name;
    const std::vector<double> expected = table.at("eases").at(name).get<std::vector<double>>();
    ASSERT_EQ(expected.size(), samples.size()) << name;
    for (std::size_t k = 0; k < samples.size(); ++k) {
      EXPECT_NEAR(EaseValue(ease, static_cast<float>(samples[k])), expected[k], 1e-5)
          << name << " at " << samples[k];
    }
  }
}

TEST(Ease, EveryCurveStartsAtExactlyZeroAndEndsAtExactlyOne) {
  for (int i = 0; i < kEaseCount; ++i) {
    const Ease ease = static_cast<Ease>(i);
    // Compared exactly, since the table's 1e-5 tolerance would let a small residue at the ends
    // pass.
    EXPECT_EQ(EaseValue(ease, 0.0f), 0.0f) << EaseName(ease);
    EXPECT_EQ(EaseValue(ease, 1.0f), 1.0f) << EaseName(ease);
    // Progress outside 0..1 is clamped, not extrapolated.
    EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f) << EaseName(ease);
    EXPECT_EQ(EaseValue(ease, 1.5f), 1.0f) << EaseName(ease);
    EXPECT_EQ(EaseFromName(EaseName(ease)), ease);
  }
  EXPECT_FALSE(EaseFromName("OutQuadratic").has_value());
}

TEST_F(TweenTest, TheDefaultEaseIsTheQuadraticEaseOutOfTheSettings) {
  EXPECT_EQ(TweenSettings{}.defaultEase, Ease::OutQuad);
  SceneObject& o = Object();
  Tween::Move(o, Vec3(8, 0, 0), 1.0f);
  Seconds(0.25f);
  // Four frames of 1/16 s make progress exactly 0.25; OutQuad gives 1 - 0.75 * 0.75 = 0.4375, so x
  // is 3.5.
  EXPECT_FLOAT_EQ(o.GetTransform().Position().x, 8.0f * EaseValue(Ease::OutQuad, 0.25f));

  // Changing the one setting changes the default of every tween made afterwards.
  Runner().settings.defaultEase = Ease::Linear;
  SceneObject& p = Object("P");
  Tween::Move(p, Vec3(8, 0, 0), 1.0f);
  Seconds(0.25f);
  // Linear gives 8 * 0.25 = 2, clearly apart from OutQuad's 3.5.
  EXPECT_FLOAT_EQ(p.GetTransform().Position().x, 2.0f);
}

}  // namespace
}  // namespace rl::test
