#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "HeroFixture.h"
#include "game/levels/CameraController.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "tests/support/ExpectNear.h"
#include "tests/support/ShippedGame.h"

namespace rl::test {
namespace {

using game::GameController;
using game::GameEvent;
using Position = game::PlayerController::PlayerPosition;

int Priority(HeroFixture& f, const char* camera) {
  return f.Find("Cameras/" + std::string(camera)).GetComponent<VirtualCamera>()->Priority();
}

// The run follows the line as bent at the lift, in real time while the game is in slow motion,
// carries the person on the bend and sets it down saved at point3; the one beside the straight
// line stays. A second lift at point3 runs back to point1.
TEST(HeroRun, ABentRunInSlowMotionCarriesTheTouchedPersonToPoint3AndBack) {
  HeroFixture f(RL_TEST_DATA_DIR, 0.5f);
  f.StartLevel();
  ExpectNear(f.HeroPosition(), Vec3(0, 0, 0));
  f.time->SetTimescale(0.25f);
  f.Line().Point2()->GetTransform().SetPosition(Vec3(3, 0, 5));
  f.Line().ActivateLine();  // as the blend to the close view shows it
  f.Frames(1);
  game::AllyController& touched = f.Ally("Allies/OnTheBend");
  game::AllyController& passed = f.Ally("Allies/OffTheBend");

  f.Lift();
  EXPECT_TRUE(f.hero->isRunning);
  EXPECT_EQ(f.hero->currentPlayerPosition, Position::Point3);
  EXPECT_FALSE(f.Line().lineRenderer->Enabled()) << "the line is hidden as the run starts";
  ExpectNear(f.Line().Point2()->GetTransform().Position(), Vec3(0, 0, 5));  // handle re-centred

  float widest = 0.0f;
  float worstHeading = 0.0f;      // degrees between where he faces and where he goes
  for (int i = 0; i < 15; ++i) {  // a quarter second of real time: half-way along
    const Vec3 before = f.HeroPosition();
    f.Frames(1);
    widest = std::max(widest, f.HeroPosition().x);
    const Vec3 step = Unit(f.HeroPosition() - before);
    const float cosine = glm::dot(step, f.hero->GetTransform().Forward());
    worstHeading = std::max(worstHeading, glm::degrees(std::acos(std::min(cosine, 1.0f))));
  }
  EXPECT_TRUE(f.hero->isRunning);
  EXPECT_GT(widest, 1.3f) << "the run keeps the bend of the moment of the lift";
  EXPECT_LT(worstHeading, 8.0f) << "he faces along the curve as he runs";
  ASSERT_EQ(f.hero->currentHeldEnemies.size(), 1u);
  EXPECT_EQ(touched.Owner().Parent(), &f.hero->Owner()) << "carried along";

  // The rest of the half second of real time, stopping at the frame of arrival.
  for (int i = 0; i < 20 && f.hero->isRunning; ++i) f.Frames(1);
  EXPECT_FALSE(f.hero->isRunning);
  ExpectNear(f.HeroPosition(), Vec3(0, 0, 10));
  EXPECT_EQ(Priority(f, "CameraAccidentPoint3"), 11);
  EXPECT_EQ(Priority(f, "CameraAccidentPoint1"), 10);
  EXPECT_EQ(Priority(f, "CameraAccidentMain"), 10);
  ExpectNear(f.Line().currentVectorDirection, f.Line().relativeLeft);
  ExpectNear(f.hero->GetTransform().Forward(), Vec3(0, 0, -1));  // facing back along the line
  EXPECT_TRUE(f.hero->currentHeldEnemies.empty());
  EXPECT_TRUE(touched.Saved());
  EXPECT_EQ(touched.Body()->GetMainColor(), (Color{0, 1, 0, 1}));
  EXPECT_EQ(touched.Owner().Parent(), &f.Find("Allies"));
  EXPECT_FALSE(passed.Saved());
  EXPECT_EQ(passed.Owner().Parent(), &f.Find("Allies"));

  // The step away: one unit further from the hero, over 0.3 s of real time.
  const float before = glm::distance(touched.GetTransform().Position(), f.HeroPosition());
  f.Seconds(0.3f);
  EXPECT_NEAR(glm::distance(touched.GetTransform().Position(), f.HeroPosition()), before + 1.0f,
              1e-3f);

  // Back from point3: the list is reversed and the run ends at point1 with its view.
  f.Lift();
  EXPECT_EQ(f.hero->currentPlayerPosition, Position::Point1);
  f.Seconds(0.5f);
  ExpectNear(f.HeroPosition(), Vec3(0, 0, 0));
  EXPECT_EQ(Priority(f, "CameraAccidentPoint1"), 11);
  EXPECT_EQ(Priority(f, "CameraAccidentPoint3"), 10);
  ExpectNear(f.Line().currentVectorDirection, f.Line().relativeRight);
  EXPECT_FALSE(passed.Saved()) << "the straight line back misses it";
}

// Lifts that must start nothing, and the finger going down, which only hides the prompt.
TEST(HeroRun, LiftsBeforeTheStartWhileRunningOrAfterADeathStartNothing) {
  HeroFixture f(RL_TEST_DATA_DIR, 0.5f);
  f.Lift();
  EXPECT_FALSE(f.hero->isRunning) << "level not started";

  f.StartLevel();
  game::FloatingJoystick::IsDragging.Raise(true);
  EXPECT_FALSE(f.hero->isRunning) << "finger down";

  f.Lift();
  f.Frames(6);
  const auto running = f.hero->currentMovement.Key();
  const Vec3 along = f.HeroPosition();
  f.Lift();
  EXPECT_EQ(f.hero->currentMovement.Key().index, running.index) << "no second run while running";
  EXPECT_EQ(f.hero->currentMovement.Key().generation, running.generation);
  f.Seconds(0.5f);
  EXPECT_GT(along.z, 0.0f);
  ExpectNear(f.HeroPosition(), Vec3(0, 0, 10));

  GameController::OnGameEvent.Raise(GameEvent::PlayerDie);  // the level is now paused
  f.Lift();
  EXPECT_FALSE(f.hero->isRunning);
}

// The accident object meeting the running hero: PlayerDie once (before the run ends), the run
// stops where he is, and the person he holds is set down saved. Once the level is won, its touch
// does nothing.
TEST(HeroRun, TheAccidentObjectTouchingTheRunningHeroRaisesOnePlayerDie) {
  HeroFixture f(RL_TEST_DATA_DIR, 0.5f);
  f.StartLevel();
  f.Line().Point2()->GetTransform().SetPosition(Vec3(3, 0, 5));
  f.Frames(1);
  int deaths = 0;
  bool runningAtDeath = false;
  const SubscriptionId id = GameController::OnGameEvent.Subscribe([&](GameEvent e) {
    if (e != GameEvent::PlayerDie) return;
    ++deaths;
    runningAtDeath = f.hero->isRunning;
  });
  game::AllyController& carried = f.Ally("Allies/OnTheBend");
  f.Lift();
  f.Frames(18);  // past the person on the bend
  ASSERT_EQ(f.hero->currentHeldEnemies.size(), 1u);

  // Beside the hero, on his side away from the person he carries, so that only he is touched.
  const Vec3 away = Unit(f.HeroPosition() - carried.GetTransform().Position());
  f.Find("Hazard").GetTransform().SetPosition(f.HeroPosition() + away * 0.6f);
  f.Frames(2);
  const Vec3 stopped = f.HeroPosition();
  f.Frames(30);

  EXPECT_EQ(deaths, 1);
  EXPECT_TRUE(runningAtDeath);
  EXPECT_TRUE(f.controller->IsLevelPaused());
  EXPECT_FALSE(f.hero->isRunning);
  ExpectNear(f.HeroPosition(), stopped);
  EXPECT_TRUE(f.hero->currentHeldEnemies.empty());
  EXPECT_TRUE(carried.Saved());
  EXPECT_EQ(carried.Owner().Parent(), &f.Find("Allies"));

  // Once the level is won the accident object may touch him: nothing happens.
  f.Find("Hazard").GetTransform().SetPosition(Vec3(30, 0, -30));
  f.controller->ResetLevel();
  f.Seconds(0.2f);
  f.StartLevel();
  carried.SetSaved(true);
  f.Ally("Allies/OffTheBend").SetSaved(true);
  f.Frames(5);
  ASSERT_TRUE(f.controller->IsLevelCompleted());
  f.Find("Hazard").GetTransform().SetPosition(f.HeroPosition());
  f.Frames(2);
  GameController::OnGameEvent.Unsubscribe(id);
  EXPECT_EQ(deaths, 1);
}

// A hero as far from point1 as from point3 heads for point3, without turning the line round.
TEST(HeroRun, AHeroHalfWayBetweenTheEndsRunsToPoint3) {
  HeroFixture f(RL_TEST_DATA_DIR, 0.5f);
  f.StartLevel();
  f.hero->GetTransform().SetPosition(Vec3(4, 0, 5));
  f.Lift();
  EXPECT_EQ(f.hero->currentPlayerPosition, Position::Point3);
  f.Seconds(0.5f);
  ExpectNear(f.HeroPosition(), Vec3(0, 0, 10));
}

// Each person is grabbed once: one already saved is left where it stands, and one whose volume
// leaves the hero's and touches it again while carried is still set down under its own parent.
TEST(HeroRun, ARunGrabsOnlyPeopleNotYetSavedAndEachOnce) {
  HeroFixture f(RL_TEST_DATA_DIR, 0.5f);
  f.StartLevel();
  f.Line().Point2()->GetTransform().SetPosition(Vec3(3, 0, 5));
  game::AllyController& twice = f.Ally("Allies/OnTheBend");
  game::AllyController& saved = f.Ally("Allies/OffTheBend");
  saved.SetSaved(true);
  saved.GetTransform().SetPosition(Vec3(1.26f, 0, 3));  // on the bend, 0.3 of the way along
  f.Frames(1);

  f.Lift();
  for (int i = 0; i < 30 && f.hero->currentHeldEnemies.empty(); ++i) f.Frames(1);
  ASSERT_EQ(twice.Owner().Parent(), &f.hero->Owner());
  const Vec3 held = twice.GetTransform().LocalPosition();
  twice.GetTransform().SetLocalPosition(held + Vec3(0, 3, 0));
  f.Frames(2);
  twice.GetTransform().SetLocalPosition(held);
  f.Seconds(0.5f);
  ASSERT_FALSE(f.hero->isRunning);
  EXPECT_EQ(saved.Owner().Parent(), &f.Find("Allies"));
  ExpectNear(saved.GetTransform().Position(), Vec3(1.26f, 0, 3));
  EXPECT_TRUE(twice.Saved());
  EXPECT_EQ(twice.Owner().Parent(), &f.Find("Allies"));
}

// The run hides the swipe prompt of the shipped game as the finger leaves the joystick.
TEST(HeroRun, TheRunHidesTheSwipePrompt) {
  ShippedLevel l(1);
  l.Start();
  ASSERT_TRUE(l.RunUntil(8.0f, [&] {
    return GameController::Instance->floatingJoystick->Enabled() &&
           l.Shown("Overlay/SwipeHelpPanel");
  }));
  game::FloatingJoystick::IsDragging.Raise(false);
  EXPECT_TRUE(game::PlayerController::Instance->isRunning);
  EXPECT_FALSE(l.Shown("Overlay/SwipeHelpPanel"));
}

// The level reset: back at point1, no run alive, nobody held, allies back in place, and the
// trail starts afresh instead of streaking across the jump.
TEST(HeroRun, AResetDuringARunPutsEverythingBack) {
  HeroFixture f(RL_TEST_DATA_DIR, 0.5f);
  auto& trail = f.hero->Owner().AddComponent<TrailRenderer>();
  f.hero->trail = &trail;
  f.StartLevel();
  f.Line().Point2()->GetTransform().SetPosition(Vec3(3, 0, 5));
  f.Frames(1);
  f.Lift();
  f.Frames(18);
  ASSERT_EQ(f.hero->currentHeldEnemies.size(), 1u);
  ASSERT_FALSE(trail.Points().empty());

  f.controller->ResetLevel();
  EXPECT_TRUE(trail.Points().empty());
  EXPECT_TRUE(trail.Enabled());
  EXPECT_FALSE(f.hero->isRunning);
  EXPECT_FALSE(f.hero->currentMovement.IsActive());
  EXPECT_TRUE(f.hero->currentHeldEnemies.empty());
  ExpectNear(f.HeroPosition(), Vec3(0, 0, 0));
  f.Seconds(0.2f);
  ExpectNear(f.HeroPosition(), Vec3(0, 0, 0));
  game::AllyController& ally = f.Ally("Allies/OnTheBend");
  EXPECT_EQ(ally.Owner().Parent(), &f.Find("Allies"));
  ExpectNear(ally.GetTransform().Position(), Vec3(1.5f, 0, 5));
  EXPECT_FALSE(ally.Saved());
}

}  // namespace
}  // namespace rl::test
