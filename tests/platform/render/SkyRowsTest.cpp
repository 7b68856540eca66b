#include "platform/render/gl/SkyRows.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace rl::gl {
namespace {

// A camera `height` units over the middle of a level's 40-unit ground, `distance` units before
// it, looking along +z and `pitch` degrees down, as the renderer's view and projection make it.
Mat4 ViewProj(float height, float distance, float pitch) {
  const Vec3 eye(0, height, -distance);
  const float p = glm::radians(pitch);
  const Vec3 forward(0, -std::sin(p), std::cos(p));
  const Vec3 up(0, std::cos(p), std::sin(p));
  return glm::perspectiveLH_NO(glm::radians(60.0f), 9.0f / 16.0f, 0.3f, 1000.0f) *
         glm::lookAtLH(eye, eye + forward, up);
}

TEST(SkyRowsTest, RowsTheGroundCoversWholeAreLeftOut) {
  const Mat4 ground = glm::scale(Mat4(1.0f), Vec3(4, 1, 4));
  SkyRows rows;
  rows.Begin();
  EXPECT_EQ(rows.Visible(ViewProj(2, 15, 5), 48).count, 48) << "no ground, every row";
  rows.AddCover(ground);
  const SkyRows::Range down = rows.Visible(ViewProj(10, 0, 90), 48);
  EXPECT_EQ(down.count, 0) << "looking down on it";
  // At the horizon the ground ends 35 units ahead, 2 units down: 3.3 degrees under the middle
  // of the screen, whose half-height is 30 degrees; the rows below are left out, those above
  // are all drawn.
  const SkyRows::Range edge = rows.Visible(ViewProj(2, 15, 0), 48);
  const float edgeY = -std::tan(std::atan(2.0f / 35.0f)) / std::tan(glm::radians(30.0f));
  const int edgeRow = static_cast<int>((edgeY + 1.0f) * 0.5f * 48.0f);
  EXPECT_EQ(edge.first + edge.count, 48);
  EXPECT_GE(edge.first, edgeRow - 1);
  EXPECT_LE(edge.first, edgeRow);
  EXPECT_EQ(rows.Visible(ViewProj(-2, 0, -30), 48).count, 48) << "from below";

  rows.Begin();
  rows.AddCover(glm::scale(Mat4(1.0f), Vec3(-4, 1, 4)));
  EXPECT_EQ(rows.Visible(ViewProj(10, 0, 90), 48).count, 48) << "a mirrored plane is culled";
}

}  // namespace
}  // namespace rl::gl
