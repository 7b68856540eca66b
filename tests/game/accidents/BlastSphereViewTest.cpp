// A bomb's blast is seen while it grows: the dome has the sphere's radius around its centre and
// the ground mark the circle where the sphere meets the ground, frame by frame, and both are gone
// once a restart has shrunk the sphere again.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/accidents/AccidentColliderController.h"
#include "game/accidents/AccidentController.h"
#include "game/accidents/BlastSphereView.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/ShippedGame.h"

namespace rl::test {
namespace {

TEST(BlastSphereView, TheDomeAndTheGroundRingFollowTheGrowingBlastAndGoWithTheReset) {
  ShippedLevel game(3);  // a bomb that goes off at the first touch
  auto* view = game.t.CurrentScene().FindObjectOfType<game::BlastSphereView>();
  ASSERT_NE(view, nullptr);
  const game::AccidentColliderController& blast =
      *game.levels->CurrentAccidentController()->accidentColliderController;
  const SphereCollider& sphere = *blast.sphereCollider;
  ASSERT_NE(view->Dome(), nullptr);
  ASSERT_NE(view->GroundMark(), nullptr);
  EXPECT_FALSE(view->Dome()->ActiveInHierarchy()) << "no blast before the touch";
  EXPECT_FALSE(view->GroundMark()->ActiveInHierarchy());

  game.Start();
  float lastRadius = 0.0f;
  int checked = 0;
  for (int frame = 0; frame < 600 && sphere.Radius() < blast.maxRadius - 0.01f; ++frame) {
    game.Frame();
    if (sphere.Radius() <= blast.defaultRadius + 0.01f) continue;
    const Vec3 centre = sphere.GetTransform().Position();
    ASSERT_TRUE(view->Dome()->ActiveInHierarchy());
    ASSERT_TRUE(view->GroundMark()->ActiveInHierarchy());
    const Transform& dome = view->Dome()->GetTransform();
    const Transform& mark = view->GroundMark()->GetTransform();
    EXPECT_NEAR(glm::distance(dome.Position(), centre), 0.0f, 1e-4f);
    EXPECT_NEAR(dome.LossyScale().x, sphere.Radius(), 1e-4f) << "frame " << frame;
    // Until the sphere reaches down to the ground the mark is a point under it.
    const float onGround = std::max(
        std::sqrt(std::max(0.0f, sphere.Radius() * sphere.Radius() - centre.y * centre.y)), 1e-3f);
    EXPECT_NEAR(mark.LossyScale().x, onGround, 1e-3f) << "frame " << frame;
    EXPECT_NEAR(mark.LossyScale().z, onGround, 1e-3f);
    EXPECT_NEAR(mark.Position().x, centre.x, 1e-4f);
    EXPECT_NEAR(mark.Position().z, centre.z, 1e-4f);
    EXPECT_GE(sphere.Radius(), lastRadius);
    lastRadius = sphere.Radius();
    ++checked;
  }
  EXPECT_GT(checked, 30) << "the blast grew over many frames, each one drawn";

  game.Game().RestartButtonMenu();
  game.Frame();
  EXPECT_FALSE(view->Dome()->ActiveInHierarchy());
  EXPECT_FALSE(view->GroundMark()->ActiveInHierarchy());
}

TEST(BlastSphereView, TheGroundCircleIsWhereTheSphereCutsTheGround) {
  struct Case {
    Vec3 centre;
    float radius;
    float expected;
  };
  for (const Case& c : {Case{{0, 0, 0}, 2.0f, 2.0f}, Case{{3, 0.6f, -1}, 1.0f, 0.8f},
                        Case{{0, 3.0f, 0}, 1.0f, 0.0f}}) {
    EXPECT_NEAR(game::BlastSphereView::GroundRadius(c.centre, c.radius, 0.0f), c.expected, 1e-5f);
  }
}

}  // namespace
}  // namespace rl::test
