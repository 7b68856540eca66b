#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/accidents/AccidentController.h"
#include "game/people/Stickman.h"
#include "platform/animation/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/ShippedGame.h"

namespace rl::test {
namespace {

using game::StickmanBlue;

bool Falling(const StickmanBlue& figure) {
  return figure.GetAnimator()->GetBool("isFalling");
}

// Level 20's wheel, its accident object, carries a trigger tagged "Ball" at its front. Rolling at
// the people, it knocks over the blue figure standing on its way before it reaches the trigger,
// while the one beside its way stays up; after the failed try, the restart stands the fallen
// figure up again.
TEST(StickmenInPlay, TheRollingWheelKnocksOverTheFigureOnItsWayUntilTheRestart) {
  ShippedLevel l(20);
  std::vector<StickmanBlue*> figures =
      l.levels->CurrentLevelInstance()->GetComponentsInChildren<StickmanBlue>();
  ASSERT_EQ(figures.size(), 2u);
  StickmanBlue* onTheWay = nullptr;
  StickmanBlue* aside = nullptr;
  for (StickmanBlue* figure : figures) {
    ASSERT_NE(figure->GetAnimator(), nullptr);
    EXPECT_FALSE(Falling(*figure));
    (figure->Owner().Name() == "Stickman2" ? onTheWay : aside) = figure;
  }
  ASSERT_NE(onTheWay, nullptr);
  ASSERT_NE(aside, nullptr);
  SceneObject* ball = nullptr;
  for (SphereCollider* sphere : l.levels->CurrentAccidentController()
                                    ->accidentObject->GetComponentsInChildren<SphereCollider>()) {
    if (sphere->Owner().CompareTag("Ball")) ball = &sphere->Owner();
  }
  ASSERT_NE(ball, nullptr) << "the accident object has no trigger tagged Ball";

  l.Start();
  ASSERT_TRUE(l.RunUntil(6.0f, [&] { return Falling(*onTheWay); })) << "the wheel never hit it";
  EXPECT_FALSE(l.fired.has_value()) << "knocked on the way in, before the slow motion";
  EXPECT_EQ(onTheWay->GetAnimator()->CurrentState(), "Fall");
  // Only the ball can have done it: it is within reach (its trigger's radius, scaled, and the
  // figure's capsule: 2 scene units) of the figure's feet, on the ground plane.
  Vec3 gap = ball->GetTransform().Position() - onTheWay->GetTransform().Position();
  gap.y = 0.0f;
  EXPECT_LT(glm::length(gap), 2.0f);
  EXPECT_FALSE(Falling(*aside));

  ASSERT_TRUE(l.RunUntil(30.0f, [&] { return l.died.has_value(); }));
  EXPECT_TRUE(Falling(*onTheWay)) << "it lies until the level is reset";
  game::GameController::Instance->ResetLevel();
  l.Wait(0.2f);
  EXPECT_FALSE(Falling(*onTheWay));
  EXPECT_EQ(onTheWay->GetAnimator()->CurrentState(), "Idle");
  EXPECT_FALSE(Falling(*aside));
}

}  // namespace
}  // namespace rl::test
