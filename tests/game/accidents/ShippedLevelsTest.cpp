// Every level template shipped in assets/, played in the real game scene: its registry, its
// cameras, its accident reaching the trigger, the danger being real, and a player able to win.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "game/accidents/AccidentController.h"
#include "game/accidents/AccidentStaticBomb.h"
#include "game/accidents/AccidentTrigger.h"
#include "game/flow/GameController.h"
#include "game/input/FloatingJoystick.h"
#include "game/input/SwipeManager.h"
#include "game/levels/LevelManager.h"
#include "game/path/CurvePathController.h"
#include "game/people/Ally.h"
#include "game/people/AllyManager.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/ShippedGame.h"

namespace rl::test {
namespace {

using game::GameController;
using game::GameEvent;
using game::LevelManager;

// The first levels are won by one unhurried bend through the people; the later ones ask for
// timing, a bend around danger or two runs (level 10 is the first return trip), and their
// recorded winning scripts (tests/levels) prove them.
constexpr int kOneBendLevels = 9;

class EveryShippedLevel : public ::testing::TestWithParam<int> {};

TEST_P(EveryShippedLevel, EveryLevelHoldsItsPartsFiresItsTriggerThreatensItsPeopleAndCanBeWon) {
  const int level = GetParam();
  {
    ShippedLevel l(level);
    LevelManager& levels = *l.levels;
    ASSERT_NE(levels.CurrentAccidentController(), nullptr);
    ASSERT_NE(levels.CurrentAllyManager(), nullptr);
    ASSERT_NE(levels.CurrentCurvePathController(), nullptr);
    ASSERT_NE(levels.CurrentAccidentTrigger(), nullptr);
    ASSERT_NE(levels.CurrentCameraController(), nullptr);
    int main = 0, point1 = 0, point3 = 0;
    for (VirtualCamera* camera :
         levels.CurrentLevelInstance()->GetComponentsInChildren<VirtualCamera>()) {
      main += camera->Owner().CompareTag("CameraAccidentMain") ? 1 : 0;
      point1 += camera->Owner().CompareTag("CameraAccidentPoint1") ? 1 : 0;
      point3 += camera->Owner().CompareTag("CameraAccidentPoint3") ? 1 : 0;
    }
    EXPECT_EQ(main, 1);
    EXPECT_EQ(point1, 1);
    EXPECT_EQ(point3, 1);
    EXPECT_FALSE(levels.CurrentAllyManager()
                     ->Owner()
                     .GetComponentsInChildren<game::AllyController>()
                     .empty());
    EXPECT_NE(
        levels.CurrentAccidentController()->accidentObject->GetComponentInChildren<MeshRenderer>(),
        nullptr);

    // Nobody acts: the accident reaches its trigger within seconds of the first touch (a bomb
    // goes off at the first touch, which is its trigger) and, after the slow motion has left
    // time to bend the line and run (the blend to the close view and the hero's run take 1.5 s
    // each), hits someone.
    const bool bomb =
        dynamic_cast<game::AccidentStaticBomb*>(levels.CurrentAccidentController()) != nullptr;
    l.Start();
    l.RunUntil(30.0f, [&] { return l.died.has_value(); });
    ASSERT_TRUE(l.fired.has_value());
    EXPECT_GE(*l.fired, bomb ? 0.0f : 0.3f);
    EXPECT_LE(*l.fired, bomb ? 0.1f : 5.0f);
    ASSERT_TRUE(l.died.has_value()) << "the accident never reaches anybody";
    EXPECT_GE(*l.died - *l.fired, 3.0f) << "too little time to bend the line and run";
    EXPECT_FALSE(l.completed.has_value());
  }
  if (level <= kOneBendLevels) {
    // A player who looks at the close view for a second and a half, then bends the line
    // through the people and lets go, saves them all.
    ShippedLevel l(level);
    l.Start();
    ASSERT_TRUE(l.RunUntil(8.0f, [&] {
      return GameController::Instance->floatingJoystick->Enabled();
    })) << "the line never became bendable";
    l.RunUntil(1.5f, [] { return false; });
    ASSERT_FALSE(l.died.has_value());
    l.BendAndRun(l.BendThroughAllies());
    l.RunUntil(10.0f, [&] { return l.completed.has_value() || l.died.has_value(); });
    EXPECT_TRUE(l.completed.has_value()) << "not won";
    EXPECT_FALSE(l.died.has_value()) << "died at " << l.died.value_or(0) << " s";
  }
}

// From the first frame on which the swipe prompt shows and the joystick is on, one drag report
// bends the line: on the bomb levels too, where the blast takes a while to reach the trigger.
// The accident's reset then hides the bent line and puts its handle back at rest.
TEST_P(EveryShippedLevel, TheLineBendsAsSoonAsThePromptShowsAndTheJoystickIsOn) {
  const int level = GetParam();
  ShippedLevel l(level);
  l.Start();
  ASSERT_TRUE(l.RunUntil(8.0f, [&] {
    return GameController::Instance->floatingJoystick->Enabled() &&
           l.Shown("Overlay/SwipeHelpPanel");
  }));
  const Vec3 rest = l.Handle();
  ShippedLevel::Drag(1.0f);
  EXPECT_GT(glm::dot(l.Handle() - rest, l.Line().relativeRight), 0.0f) << "the drag did nothing";

  ASSERT_TRUE(l.Line().lineRenderer->Enabled());
  l.levels->CurrentAccidentController()->ResetPositions();
  EXPECT_FALSE(l.Line().lineRenderer->Enabled());
  EXPECT_LT(glm::distance(l.Handle(), rest), 1e-5f);
}

TEST(ShippedLevels, AtLeastSixAreNumberedFromOne) {
  EXPECT_GE(ShippedLevelCount(), 6);
}

INSTANTIATE_TEST_SUITE_P(Shipped, EveryShippedLevel, ::testing::ValuesIn(ShippedLevelNumbers()),
                         LevelCaseName);

}  // namespace
}  // namespace rl::test
