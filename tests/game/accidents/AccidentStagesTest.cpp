// The accident variants on the fixture levels: 1 a flying ball, 2 two objects, 3 a bomb.

#include <gtest/gtest.h>

#include <vector>

#include "AccidentFixture.h"
#include "game/accidents/AccidentColliderController.h"
#include "game/accidents/AccidentMovingObject.h"
#include "game/accidents/AccidentStaticBomb.h"
#include "game/accidents/AccidentTwoObjects.h"
#include "game/accidents/NewAccidentController.h"
#include "game/accidents/NewAccidentObject.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/ExpectNear.h"

namespace rl::test {
namespace {

using game::AccidentMovingObject;
using game::AccidentStaticBomb;
using game::AccidentTwoObjects;
using game::GameEvent;

constexpr int kMain = 0;
constexpr int kPoint1 = 1;

/// Runs frames until the trigger has fired; the number of frames run, or -1.
int FramesUntilTrigger(AccidentFixture& f, int limit) {
  for (int i = 1; i <= limit; ++i) {
    f.Frames(1);
    if (f.Trigger()->started) return i;
  }
  return -1;
}

TEST(MovingObjectAccident, FliesThroughItsStagesAndTheFinalMove) {
  AccidentFixture f;
  auto* accident = f.Accident<AccidentMovingObject>();
  ASSERT_NE(accident, nullptr);
  SceneObject& ball = *accident->accidentObject;
  SceneObject& wall = *accident->objectsToHide[0];
  // Placed on the start marker's x and z at its own height (the marker stands at 5).
  ExpectNear(ball.GetTransform().Position(), Vec3(-10, 1, 3), 1e-5f);
  EXPECT_EQ(f.LiveView(), kMain);

  f.Start();
  ASSERT_NE(accident->effectStage1Instance.Get(), nullptr);
  EXPECT_EQ(accident->effectStage1Instance->Parent(), nullptr);  // at the scene root
  ExpectNear(accident->effectStage1Instance->GetTransform().Position(), Vec3(-10, 1, 3), 1e-5f);
  // Out-quadratic over 4 s: x = -10 + 20 (1 - (1 - t/4)^2); at 0.25 s about -7.58.
  f.RealSeconds(0.25f);
  EXPECT_NEAR(ball.GetTransform().Position().x, -7.58f, 0.3f);
  EXPECT_FALSE(f.Trigger()->started);
  EXPECT_EQ(f.TimeScale(), 1.0f);

  // The ball touches the trigger's box (x -4.5 .. -3.5) with its 0.5 radius near x = -5.
  ASSERT_GT(FramesUntilTrigger(f, 120), 0);
  const Vec3 atTrigger = ball.GetTransform().Position();
  EXPECT_NEAR(atTrigger.x, -5.0f, 0.4f);
  EXPECT_FLOAT_EQ(f.TimeScale(), 0.25f);
  EXPECT_FLOAT_EQ(f.FixedStep(), 0.02f * 0.25f);
  EXPECT_EQ(f.LiveView(), kPoint1);
  EXPECT_FALSE(wall.ActiveSelf());
  ASSERT_NE(accident->mainEffectInstance.Get(), nullptr);
  // Spawned where the ball was hit, in the physics step before this frame's tweens moved it.
  ExpectNear(accident->mainEffectInstance->GetTransform().Position(), atTrigger, 0.4f);
  EXPECT_FALSE(accident->sequence1.IsActive());

  // Stage 2: 2 s of game time (8 s real), from where stage 1 left it, 1 higher, turning 90.
  f.RealSeconds(8.2f);
  ExpectNear(ball.GetTransform().Position(), Vec3(10, 2, 3), 1e-3f);
  const Vec3 forward = ball.GetTransform().Rotation() * Vec3(1, 0, 0);
  ExpectNear(forward, Vec3(0, 0, -1), 1e-3f);

  // Winning: the final move to the marker's x and z at the current height lasts 1 s of game
  // time whatever the distance; moved aside first so there is a distance to cover.
  ball.GetTransform().SetPosition(Vec3(0, 3, 0));
  game::GameController::OnGameEvent.Raise(GameEvent::LevelCompleted);
  EXPECT_NEAR(accident->sequence3.Duration(), 1.0f, 1e-6f);
  f.RealSeconds(2.0f);  // 0.5 s of game time at 0.25
  EXPECT_GT(ball.GetTransform().Position().x, 1.0f);
  EXPECT_LT(ball.GetTransform().Position().x, 10.0f);
  f.RealSeconds(2.2f);
  ExpectNear(ball.GetTransform().Position(), Vec3(10, 3, 3), 1e-4f);
}

TEST(MovingObjectAccident, ARestartDuringStageTwoUndoesEveryStageAndTheNextStartPlaysAgain) {
  AccidentFixture f;
  auto* accident = f.Accident<AccidentMovingObject>();
  SceneObject& ball = *accident->accidentObject;
  f.Start();
  ASSERT_GT(FramesUntilTrigger(f, 120), 0);
  f.Frames(30);

  f.controller->ResetLevel();
  ExpectNear(ball.GetTransform().Position(), Vec3(-10, 1, 3), 1e-6f);
  ExpectNear(ball.GetTransform().Rotation() * Vec3(1, 0, 0), Vec3(1, 0, 0), 1e-5f);
  EXPECT_EQ(f.TimeScale(), 1.0f);
  EXPECT_FLOAT_EQ(f.FixedStep(), 0.02f);
  EXPECT_EQ(f.LiveView(), kMain);
  EXPECT_TRUE(accident->objectsToHide[0]->ActiveSelf());
  EXPECT_FALSE(f.Trigger()->started);
  EXPECT_EQ(f.RootsNamed("Flash"), 0);
  f.Frames(120);  // nothing moves it any more
  ExpectNear(ball.GetTransform().Position(), Vec3(-10, 1, 3), 1e-6f);

  f.Start();
  EXPECT_GT(FramesUntilTrigger(f, 120), 0);
  EXPECT_EQ(f.RootsNamed("Flash"), 2);
}

TEST(AccidentTrigger, FiresOnlyOnTheFirstEntryOfAnAccidentObjectAfterTheStart) {
  AccidentFixture f;
  auto* accident = f.Accident<AccidentMovingObject>();
  SceneObject& ball = *accident->accidentObject;

  // Inside before the start: ignored, and staying inside fires nothing later.
  ball.GetTransform().SetPosition(Vec3(-4, 1, 3));
  f.Frames(5);
  EXPECT_FALSE(f.Trigger()->started);
  accident->objectPathDuration1 = 20.0f;  // slow enough to still be inside for a while
  f.Start();
  f.Frames(10);
  EXPECT_FALSE(f.Trigger()->started);
  EXPECT_EQ(f.TimeScale(), 1.0f);

  // Any other tag never fires it.
  SceneObject& crate = f.GetScene().CreateObject("Crate");
  crate.AddComponent<SphereCollider>();
  crate.GetTransform().SetPosition(Vec3(-4, 1, 10));
  f.Frames(2);
  crate.GetTransform().SetPosition(Vec3(-4, 1, 3));
  f.Frames(5);
  EXPECT_FALSE(f.Trigger()->started);

  // A fresh entry does; a second one calls nothing more (one main effect copy).
  accident->sequence1.Kill();
  ball.GetTransform().SetPosition(Vec3(-8, 1, 3));
  f.Frames(2);
  ball.GetTransform().SetPosition(Vec3(-4, 1, 3));
  f.Frames(2);
  EXPECT_TRUE(f.Trigger()->started);
  EXPECT_FLOAT_EQ(f.TimeScale(), 0.25f);
  accident->sequence2.Kill();
  ball.GetTransform().SetPosition(Vec3(-8, 1, 3));
  f.Frames(4);
  ball.GetTransform().SetPosition(Vec3(-4, 1, 3));
  f.Frames(4);
  EXPECT_EQ(f.RootsNamed("Flash"), 2);  // the stage-1 copy and one main copy
}

TEST(TwoObjectAccident, ObjectTwoEndingItsPathStartsStageTwoAndUnlocksTheLine) {
  AccidentFixture f;
  f.Load(2);
  auto* accident = f.Accident<AccidentTwoObjects>();
  ASSERT_NE(accident, nullptr);
  SceneObject& car1 = *accident->accidentObject;
  SceneObject& car2 = *accident->accidentObjectSecondary;
  ExpectNear(car2.GetTransform().Position(), Vec3(6, 1, -12), 1e-6f);

  f.Start();
  EXPECT_EQ(f.RootsNamed("Flash"), 2);
  // Linear stage 1: object 1 covers 16 in 8 s, object 2 covers 6 in 2 s.
  f.RealSeconds(1.0f);
  EXPECT_NEAR(car1.GetTransform().Position().x, -10.0f, 0.1f);
  EXPECT_NEAR(car2.GetTransform().Position().z, -9.0f, 0.1f);
  EXPECT_FALSE(accident->started);

  int frames = 0;
  while (!accident->started && frames++ < 120) f.Frames(1);
  EXPECT_NEAR(frames, 60, 2);
  EXPECT_TRUE(accident->started);
  // The crash is stage 2 whether the trigger saw it or not: the line bends from now on.
  EXPECT_TRUE(f.Trigger()->started);
  EXPECT_FLOAT_EQ(f.TimeScale(), 0.5f);
  EXPECT_EQ(f.LiveView(), kPoint1);
  EXPECT_NEAR(car1.GetTransform().Position().x, -8.0f, 0.2f);  // stopped where stage 1 was
  EXPECT_EQ(f.RootsNamed("Flash"), 3);

  // Object 1 goes on toward moveToMore (x 8) through the trigger at x 0, which starts nothing
  // new.
  f.RealSeconds(4.2f);
  EXPECT_EQ(f.RootsNamed("Flash"), 3);
  ExpectNear(car1.GetTransform().Position(), Vec3(8, 1, 3), 1e-3f);
  ExpectNear(car2.GetTransform().Position(), Vec3(6, 1.5f, -6), 1e-3f);

  f.controller->ResetLevel();
  ExpectNear(car1.GetTransform().Position(), Vec3(-12, 1, 3), 1e-6f);
  ExpectNear(car2.GetTransform().Position(), Vec3(6, 1, -12), 1e-6f);
  EXPECT_EQ(f.RootsNamed("Flash"), 0);
  EXPECT_FALSE(accident->started);
  EXPECT_EQ(f.TimeScale(), 1.0f);
  EXPECT_EQ(f.LiveView(), kMain);
}

TEST(TwoObjectAccident, TheTriggerFiringFirstStopsBothPathsAndObjectTwoNeverCallsLater) {
  AccidentFixture f;
  f.Load(2);
  auto* accident = f.Accident<AccidentTwoObjects>();
  SceneObject& car2 = *accident->accidentObjectSecondary;
  accident->pathDuration1object2 = 6.0f;
  f.Start();
  f.RealSeconds(0.5f);
  accident->accidentObject->GetTransform().SetPosition(Vec3(0, 1, 3));  // into the trigger
  f.Frames(2);
  ASSERT_TRUE(f.Trigger()->started);
  EXPECT_TRUE(accident->started);
  EXPECT_FALSE(accident->seqSecondaryObj1.IsActive());
  EXPECT_TRUE(accident->seqSecondaryObj2.IsActive());  // object 2 goes on from where it was
  EXPECT_LT(car2.GetTransform().Position().z, -10.0f);
  // Stage 2 of object 2 runs its own 1 s; reset the time scale as a death would, and run past
  // the 6 s the killed path would have lasted: no second stage 2.
  f.RealSeconds(3.0f);
  f.controller->GameEventsListener(GameEvent::PlayerDie);
  f.RealSeconds(6.0f);
  EXPECT_EQ(f.TimeScale(), 1.0f);
  EXPECT_EQ(f.RootsNamed("Flash"), 3);
}

TEST(StaticBombAccident, GoesOffAtTheStartOnceAndARestartPutsEverythingBack) {
  AccidentFixture f;
  f.Load(3);
  auto* bomb = f.Accident<AccidentStaticBomb>();
  ASSERT_NE(bomb, nullptr);
  auto* sphere = bomb->accidentColliderController.Get();
  ASSERT_NE(sphere, nullptr);
  auto* particles = bomb->accidentObject->GetComponent<ParticleSystem>();
  f.Frames(1);
  EXPECT_FALSE(particles->IsPlaying());  // nothing before the blast
  ExpectNear(bomb->accidentObject->GetTransform().Position(), Vec3(2, 0.5f, 3), 1e-6f);
  EXPECT_FLOAT_EQ(sphere->defaultRadius, 0.5f);

  f.Start();
  EXPECT_TRUE(bomb->started);
  EXPECT_TRUE(particles->IsPlaying());
  EXPECT_FLOAT_EQ(f.TimeScale(), 0.5f);
  EXPECT_EQ(f.LiveView(), kPoint1);
  // The blast is stage 2, before any entry: the line bends from the first touch on.
  EXPECT_TRUE(f.Trigger()->started);
  bomb->StartAccident();  // a second start sets nothing off
  EXPECT_EQ(f.RootsNamed("Flash"), 1);

  // Growth over 2 s of game time, slowed to 4 s real; the sphere reaches the trigger at x 6 once
  // its radius passes 3.5, which sets nothing off again.
  f.RealSeconds(2.0f);
  const float halfway = sphere->sphereCollider->Radius();
  EXPECT_GT(halfway, 3.0f);
  EXPECT_LT(halfway, 6.0f);
  f.RealSeconds(2.2f);
  EXPECT_FLOAT_EQ(sphere->sphereCollider->Radius(), 6.0f);
  EXPECT_TRUE(f.Trigger()->started);
  EXPECT_GT(particles->ParticleCount(), 0);

  f.controller->ResetLevel();
  EXPECT_FALSE(particles->IsPlaying());
  EXPECT_EQ(particles->ParticleCount(), 0);
  EXPECT_FLOAT_EQ(sphere->sphereCollider->Radius(), 0.5f);
  EXPECT_EQ(f.TimeScale(), 1.0f);
  EXPECT_EQ(f.LiveView(), kMain);
  EXPECT_EQ(f.RootsNamed("Flash"), 0);

  f.Start();
  EXPECT_TRUE(particles->IsPlaying());
  f.RealSeconds(1.0f);
  EXPECT_GT(sphere->sphereCollider->Radius(), 0.5f);
}

TEST(BlastSphere, AResetWhileGrowingStopsTheGrowthAndTheNextGrowsFromTheDefault) {
  AccidentFixture f;
  f.Load(3);
  auto* sphere = f.Accident()->accidentColliderController.Get();
  sphere->StartColliderSizeUp();
  f.Frames(30);
  ASSERT_GT(sphere->sphereCollider->Radius(), 0.5f);
  sphere->ResetToDefault();
  EXPECT_FLOAT_EQ(sphere->sphereCollider->Radius(), 0.5f);
  f.Frames(30);
  EXPECT_FLOAT_EQ(sphere->sphereCollider->Radius(), 0.5f);
  sphere->StartColliderSizeUp();
  f.Frames(1);
  EXPECT_LT(sphere->sphereCollider->Radius(), 1.0f);
  f.RealSeconds(2.1f);
  EXPECT_FLOAT_EQ(sphere->sphereCollider->Radius(), 6.0f);
}

TEST(AccidentLifetime, AReplacedLevelTakesItsEffectCopiesAndPendingCallsWithIt) {
  AccidentFixture f;
  f.Load(2);
  f.Start();
  f.RealSeconds(0.5f);
  ASSERT_EQ(f.RootsNamed("Flash"), 2);
  // Object 2's path would end 1.5 s later and call into its controller.
  f.Load(1);
  f.Frames(1);
  EXPECT_EQ(f.RootsNamed("Flash"), 0);
  f.RealSeconds(3.0f);
  EXPECT_EQ(f.TimeScale(), 1.0f);
  EXPECT_EQ(f.LiveView(), kMain);
}

TEST(AccidentController, AResetRightAfterCreationNeedsNoStageAndALevelWithoutMarkersSaysSo) {
  AccidentFixture f;
  f.Accident()->ResetPositions();
  EXPECT_EQ(f.TimeScale(), 1.0f);
  EXPECT_EQ(f.LiveView(), kMain);
  ExpectNear(f.Accident()->accidentObject->GetTransform().Position(), Vec3(-10, 1, 3), 1e-6f);

  LogCapture log(f.t.engine->GetLog());
  SceneObject& level9 = f.GetScene().CreateObject("AccidentLevel9");
  SceneObject& broken = f.GetScene().CreateObject("Broken", &level9);
  auto& accident = broken.AddComponent<AccidentMovingObject>();
  EXPECT_EQ(log.Count("AccidentLevel9/Broken: AccidentMovingObject: field \"accidentObject\" is "
                      "empty; the accident cannot be placed"),
            1u);
  accident.StartAccident();
  accident.AccidentNear();
  accident.AccidentFinished();
  accident.ResetPositions();

  // Objects without start markers start where the level put them, and a reset puts them back.
  SceneObject& unplaced = f.GetScene().CreateObject("Unplaced", &level9);
  unplaced.SetActive(false);
  SceneObject& rock = f.GetScene().CreateObject("Rock", &unplaced);
  SceneObject& stone = f.GetScene().CreateObject("Stone", &unplaced);
  const Quat turned = glm::angleAxis(glm::radians(40.0f), Vec3(0, 1, 0));
  rock.GetTransform().SetPositionAndRotation(Vec3(4, 2, -1), turned);
  stone.GetTransform().SetPositionAndRotation(Vec3(-3, 1, 6), turned);
  auto& twoObjects = unplaced.AddComponent<AccidentTwoObjects>();
  twoObjects.accidentObject = &rock;
  twoObjects.accidentObjectSecondary = &stone;
  unplaced.SetActive(true);
  EXPECT_EQ(log.Count("AccidentLevel9/Unplaced: AccidentTwoObjects: field \"moveFrom\" is empty; "
                      "the accident cannot be placed"),
            1u);
  EXPECT_EQ(log.Count("AccidentLevel9/Unplaced: AccidentTwoObjects: field \"moveFrom2\" is "
                      "empty; the second object cannot be placed"),
            1u);
  rock.GetTransform().SetPositionAndRotation(Vec3(0, 5, 0), Quat(1, 0, 0, 0));
  stone.GetTransform().SetPositionAndRotation(Vec3(0, 5, 0), Quat(1, 0, 0, 0));
  twoObjects.ResetPositions();
  ExpectNear(rock.GetTransform().Position(), Vec3(4, 2, -1), 1e-6f);
  ExpectNear(stone.GetTransform().Position(), Vec3(-3, 1, 6), 1e-6f);
  ExpectNear(rock.GetTransform().Forward(), turned * Vec3(0, 0, 1), 1e-5f);
  ExpectNear(stone.GetTransform().Forward(), turned * Vec3(0, 0, 1), 1e-5f);
}

TEST(AccidentController, StagesDrivenOutOfOrderStopTheProgramNamingTheFault) {
  using Stage = game::AccidentController::Stage;
  struct Case {
    std::vector<Stage> stages;
    const char* fault;
  };
  const Case cases[] = {
      {{Stage::Near}, "stage 2 comes before its start"},
      {{Stage::Finished}, "final move comes before its start"},
      {{Stage::Start, Stage::Start}, "started again without a reset between"},
      {{Stage::Start, Stage::Near, Stage::Near}, "stage 2 comes .* or twice"},
      {{Stage::Start, Stage::Finished, Stage::Near}, "stage 2 comes .* after its final move"},
      {{Stage::Start, Stage::Near, Stage::Finished, Stage::Finished}, "final move .* or twice"},
  };
  AccidentFixture f;
  game::AccidentController& accident = *f.Accident();
  for (const Case& c : cases) {
    accident.RunStage(Stage::Reset);
    EXPECT_DEATH(
        {
          for (Stage stage : c.stages) accident.RunStage(stage);
        },
        c.fault);
  }
  // A reset at any stage, by the game or by the accident's own reset, allows a new start; the
  // final move may come without stage 2.
  for (Stage stage : {Stage::Reset, Stage::Start, Stage::Near, Stage::Reset, Stage::Start,
                      Stage::Finished, Stage::Reset, Stage::Start}) {
    accident.RunStage(stage);
  }
  accident.ResetPositions();
  accident.RunStage(Stage::Start);
}

TEST(SplitAccident, TheObjectPlaysItsStagesAndEachHalfResetsOnlyWhatIsItsOwn) {
  AccidentFixture f;
  f.Load(4);
  EXPECT_EQ(f.levels->CurrentAccidentController(), nullptr);  // never registered
  SceneObject* level = f.levels->CurrentLevelInstance();
  auto* controller = level->GetComponentInChildren<game::NewAccidentController>();
  auto* rock = level->GetComponentInChildren<game::NewAccidentObject>();
  ASSERT_NE(controller, nullptr);
  ASSERT_NE(rock, nullptr);
  Transform& t = rock->GetTransform();
  ExpectNear(t.Position(), Vec3(-10, 1, 3), 1e-6f);

  rock->OnAccidentStarted();
  EXPECT_EQ(f.RootsNamed("Flash"), 1);
  // The move lasts 2 s, the turn 4 s: after the move the rock stands still but still turns.
  f.RealSeconds(2.5f);
  ExpectNear(t.Position(), Vec3(10, 1, 3), 1e-4f);
  const Vec3 facing = t.Rotation() * Vec3(1, 0, 0);
  f.RealSeconds(0.5f);
  EXPECT_GT(glm::length(t.Rotation() * Vec3(1, 0, 0) - facing), 0.1f);

  // Stage 2 from where it is, 1 higher, without slow motion or a camera cut.
  rock->OnAccidentNear();
  EXPECT_FALSE(rock->sequence1.IsActive());
  EXPECT_FALSE(rock->objectsToHide[0]->ActiveSelf());
  EXPECT_EQ(f.RootsNamed("Flash"), 2);
  EXPECT_EQ(f.TimeScale(), 1.0f);
  f.RealSeconds(2.2f);
  ExpectNear(t.Position(), Vec3(10, 2, 3), 1e-4f);

  // The object's reset leaves the shared state alone; the controller's restores only that.
  game::TimeControl::Instance->SetTimescale(0.5f);
  game::AccidentController::SwitchCamera(game::CameraView::Point1);
  rock->ResetPositions();
  ExpectNear(t.Position(), Vec3(-10, 1, 3), 1e-6f);
  EXPECT_TRUE(rock->objectsToHide[0]->ActiveSelf());
  EXPECT_EQ(f.RootsNamed("Flash"), 0);
  EXPECT_EQ(f.TimeScale(), 0.5f);
  EXPECT_EQ(f.LiveView(), kPoint1);
  rock->OnAccidentStarted();
  f.RealSeconds(0.5f);
  const Vec3 moving = t.Position();
  controller->ResetPositions();
  EXPECT_EQ(f.TimeScale(), 1.0f);
  EXPECT_EQ(f.LiveView(), kMain);
  f.Frames(5);
  EXPECT_GT(t.Position().x, moving.x);  // the object's stage goes on
}

// Fixture level 4 cues the rock's first stage on the level's failure: once a try, and again on
// the try after a restart.
TEST(LevelCue, AFailureCuesItsCallsOnceATryAndAgainAfterARestart) {
  AccidentFixture f;
  f.Load(4);
  f.Frames(2);
  auto* rock = f.levels->CurrentLevelInstance()->GetComponentInChildren<game::NewAccidentObject>();
  ASSERT_NE(rock, nullptr);
  const Transform& t = rock->GetTransform();
  for (const char* attempt : {"first try", "retry"}) {
    SCOPED_TRACE(attempt);
    f.Start();
    f.RealSeconds(0.5f);
    ExpectNear(t.Position(), Vec3(-10, 1, 3), 1e-6f);  // nothing before the failure
    game::GameController::OnGameEvent.Raise(GameEvent::PlayerDie);
    f.RealSeconds(0.5f);
    EXPECT_GT(t.Position().x, -9.0f) << "the failure's cue did not run";
    f.controller->RestartButtonMenu();
    rock->ResetPositions();  // the split accident's own reset is a cue this level leaves out
    f.Frames(2);
  }
}

// The crash of either flying accident copies its main effect without allocating: the copy was
// built when the level started and again at the reset. Fixture level 1 flies a ball, level 4 is
// the split accident's rock. Measured against the same crash without an effect, so that what the
// crash's own moves take (the tween pool's room) cancels out.
TEST(FlyingAccidents, TheCrashCopiesItsMainEffectWithoutAllocating) {
  for (const int level : {1, 4}) {
    long made[2] = {0, 0};
    for (const bool withEffect : {true, false}) {
      SCOPED_TRACE(testing::Message() << "level " << level << (withEffect ? "" : ", no effect"));
      AccidentFixture f;
      f.Load(level);
      auto* split =
          f.levels->CurrentLevelInstance()->GetComponentInChildren<game::NewAccidentObject>();
      auto* moving = f.Accident<AccidentMovingObject>();
      ASSERT_TRUE(split != nullptr || moving != nullptr);
      if (split != nullptr) {
        if (!withEffect) split->effect = {};
        split->ResetPositions();
        split->OnAccidentStarted();
      } else {
        if (!withEffect) moving->effect = {};
        moving->ResetPositions();
        moving->StartAccident();
      }
      f.RealSeconds(0.5f);
      const long before = AllocationCount();
      if (split != nullptr) split->OnAccidentNear();
      if (moving != nullptr) moving->AccidentNear();
      made[withEffect ? 0 : 1] = AllocationCount() - before;
      EXPECT_EQ(f.RootsNamed("Flash"), withEffect ? 2 : 1) << "the stage-1 and main effects";
    }
    EXPECT_EQ(made[0], made[1]) << "level " << level;
  }
}

}  // namespace
}  // namespace rl::test
