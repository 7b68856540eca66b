#include <gtest/gtest.h>

#include "TweenFixture.h"

namespace rl::test {
namespace {

TEST_F(TweenTest, StartValueIsTakenAtTheFirstUpdateAndTheEndIsExact) {
  SceneObject& o = Object("O", Vec3(1, 2, 3));
  // Values that do not add up exactly in floating point.
  const Vec3 target(0.3f, -7.1f, 1e-3f);
  Tween move = Tween::Move(o, target, 1.0f).SetEase(Ease::Linear);
  o.GetTransform().SetPosition(Vec3(0.1f, 0.2f, 0.7f));  // moved after creation, before the step
  t.Frames(1);
  ExpectNear(Lerp(Vec3(0.1f, 0.2f, 0.7f), target, kFrame), o.GetTransform().Position(), 1e-6f);
  Seconds(2.0f);
  EXPECT_EQ(o.GetTransform().Position(), target);
  EXPECT_FALSE(move.IsActive());  // discarded when done
}

TEST_F(TweenTest, DelayPostponesTheStartAndTheCaptureOfTheStartValue) {
  SceneObject& o = Object();
  Tween::LocalMove(o, Vec3(4, 0, 0), 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
  Seconds(0.25f);
  o.GetTransform().SetLocalPosition(Vec3(2, 0, 0));  // still waiting: this becomes the start
  Seconds(0.25f);
  EXPECT_FLOAT_EQ(o.GetTransform().LocalPosition().x, 2.0f);
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(o.GetTransform().LocalPosition().x, 3.0f);
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
  struct Case {
    LoopType type;
    int loops;
    float at;
    float expectedX;
    bool active;
  };
  // One loop: x from 0 to 4 in 1 s, linear.
  const Case cases[] = {
      {LoopType::Restart, 3, 1.25f, 1.0f, true},    {LoopType::Restart, 3, 2.5f, 2.0f, true},
      {LoopType::Restart, 3, 5.0f, 4.0f, false},    {LoopType::Yoyo, 2, 1.25f, 3.0f, true},
      {LoopType::Yoyo, 2, 5.0f, 0.0f, false},       {LoopType::Yoyo, 3, 5.0f, 4.0f, false},
      {LoopType::Restart, -1, 100.25f, 1.0f, true}, {LoopType::Yoyo, -1, 101.25f, 3.0f, true},
  };
  for (const Case& c : cases) {
    SceneObject& o = Object();
    Tween tween =
        Tween::Move(o, Vec3(4, 0, 0), 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
    Seconds(c.at);
    EXPECT_FLOAT_EQ(o.GetTransform().Position().x, c.expectedX)
        << "loops " << c.loops << " at " << c.at;
    EXPECT_EQ(tween.IsActive(), c.active) << "loops " << c.loops << " at " << c.at;
    tween.Kill();
    scene.Destroy(o);
  }
}

TEST_F(TweenTest, GameTimeTweensSlowDownWithTheTimeScaleAndRealTimeTweensDoNot) {
  SceneObject& game = Object("Game");
  SceneObject& real = Object("Real");
  Tween::Move(game, Vec3(4, 0, 0), 1.0f).SetEase(Ease::Linear);
  Tween::Move(real, Vec3(4, 0, 0), 1.0f).SetEase(Ease::Linear).SetUpdate(true);
  t.engine->GetTime().SetTimeScale(0.25f);
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(game.GetTransform().Position().x, 0.5f);
  EXPECT_FLOAT_EQ(real.GetTransform().Position().x, 2.0f);
}

TEST_F(TweenTest, SpeedBasedTweensTakeDistanceOverSpeedExceptInsideASequence) {
  SceneObject& alone = Object("Alone");
  Tween solo = Tween::Move(alone, Vec3(6, 0, 0), 2.0f).SetSpeedBased().SetEase(Ease::Linear);
  t.Frames(1);
  EXPECT_FLOAT_EQ(solo.Duration(), 3.0f);  // 6 units at 2 units per second
  Seconds(1.5f - kFrame);
  EXPECT_FLOAT_EQ(alone.GetTransform().Position().x, 3.0f);

  // The final move of an accident: speed-based with the value 1, yet it lasts exactly 1 s.
  SceneObject& staged = Object("Staged");
  Sequence seq = Sequence::Create(scene);
  seq.Append(Tween::Move(staged, Vec3(10, 0, 0), 1.0f).SetSpeedBased());
  Seconds(1.0f);
  EXPECT_EQ(staged.GetTransform().Position(), Vec3(10, 0, 0));
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, LocalRotateByAddsDegreesAboutTheObjectsOwnAxesAndCanTurnMoreThanOnce) {
  SceneObject& o = Object();
  const Quat start = EulerDegrees(Vec3(90, 0, 0));  // its own y axis now points along world -z
  o.GetTransform().SetLocalRotation(start);
  Tween::LocalRotateBy(o, Vec3(0, 720, 0), 2.0f).SetEase(Ease::Linear);
  Seconds(0.25f);  // an eighth: 90 degrees about its own y
  ExpectSameRotation(start * EulerDegrees(Vec3(0, 90, 0)), o.GetTransform().LocalRotation());
  Seconds(0.5f);  // three eighths: 270 degrees, not the short way back to 90
  ExpectSameRotation(start * EulerDegrees(Vec3(0, 270, 0)), o.GetTransform().LocalRotation());
  Seconds(0.75f);  // 1.5 s: 540 degrees, a turn and a half
  ExpectSameRotation(start * EulerDegrees(Vec3(0, 180, 0)), o.GetTransform().LocalRotation());
  Seconds(1.0f);
  ExpectSameRotation(start, o.GetTransform().LocalRotation(), 1e-5f);
}

TEST_F(TweenTest, RotateToATargetTakesTheShorterArcAndEndsOnIt) {
  SceneObject& o = Object();
  const Quat target = EulerDegrees(Vec3(0, -90, 0));
  Tween::Rotate(o, target, 1.0f).SetEase(Ease::Linear);
  Seconds(0.5f);
  ExpectSameRotation(EulerDegrees(Vec3(0, -45, 0)), o.GetTransform().Rotation());
  Seconds(0.5f);
  ExpectSameRotation(target, o.GetTransform().Rotation(), 1e-6f);
}

TEST_F(TweenTest, PunchLegsFollowTheirSharesDirectionsAndShrinkingStrength) {
  // vibrato 2 over 2 s: four legs taking 1, 2, 3 and 4 tenths of the time; elasticity 0.5.
  // Targets: +s, -(3/4 s)(0.5), +(1/2 s), back to the start.
  SceneObject& o = Object();
  o.GetTransform().SetLocalScale(Vec3(1.0f));
  Tween::PunchScale(o, Vec3(0.8f, 0, 0), 2.0f, 2, 0.5f).SetEase(Ease::Linear);
  const struct {
    float at;
    float x;
  } marks[] = {{0.1f, 1.4f}, {0.2f, 1.8f}, {0.4f, 1.25f}, {0.6f, 0.7f}, {1.2f, 1.4f}, {2.0f, 1.0f}};
  float elapsed = 0.0f;
  for (const auto& m : marks) {
    // 0.1 s is not a whole number of frames: step the runner directly.
    Runner().Step(m.at - elapsed, 0.0f);
    elapsed = m.at;
    EXPECT_NEAR(o.GetTransform().LocalScale().x, m.x, 1e-5f) << "at " << m.at;
  }
  EXPECT_EQ(o.GetTransform().LocalScale(), Vec3(1.0f));
}

TEST_F(TweenTest, PathIsCoveredAtConstantSpeedAndFacesTheLookAheadPoint) {
  SceneObject& hero = Object("Hero");
  // A leg of 1 along x and a leg of 3 along z: 4 units in 4 s, 1 unit per second.
  Tween run = Tween::Path(hero, {Vec3(1, 0, 0), Vec3(1, 0, 3)}, 4.0f)
                  .SetEase(Ease::Linear)
                  .SetUpdate(true)
                  .SetLookAt(0.01f);
  t.engine->GetTime().SetTimeScale(0.25f);  // slow motion does not slow the run
  const Transform& tr = hero.GetTransform();
  Seconds(0.5f);
  ExpectNear(Vec3(0.5f, 0, 0), tr.Position());
  ExpectNear(Vec3(1, 0, 0), tr.Forward());
  Seconds(1.5f);
  ExpectNear(Vec3(1, 0, 1), tr.Position());
  ExpectNear(Vec3(0, 0, 1), tr.Forward());
  Seconds(2.0f);
  ExpectNear(Vec3(1, 0, 3), tr.Position(), 0.0f);
  ExpectNear(Vec3(0, 0, 1), tr.Forward());  // at the end the last facing is kept
  EXPECT_FALSE(run.IsActive());

  // Just before the corner the look-ahead point (0.04 units ahead) is already round it.
  SceneObject& other = Object("Other");
  Tween::Path(other, {Vec3(1, 0, 0), Vec3(1, 0, 3)}, 4.0f).SetEase(Ease::Linear).SetLookAt(0.01f);
  Runner().Step(0.98f, 0.0f);
  ExpectNear(glm::normalize(Vec3(1, 0, 1)), other.GetTransform().Forward());
}

TEST_F(TweenTest, PathLookingAlongAClimbKeepsTheWorldsUpUp) {
  SceneObject& o = Object();
  Tween::Path(o, {Vec3(3, 4, 0), Vec3(3, 4, 5)}, 10.0f).SetEase(Ease::Linear).SetLookAt(0.1f);
  Seconds(1.0f);  // on the climb: 1 of 5 units along (0.6, 0.8, 0)
  ExpectNear(Vec3(0.6f, 0.8f, 0), o.GetTransform().Position());
  EXPECT_NEAR(o.GetTransform().Right().y, 0.0f, 1e-5f);  // no roll
  EXPECT_GT(o.GetTransform().Up().y, 0.0f);
  ExpectNear(Vec3(0.6f, 0.8f, 0), o.GetTransform().Forward());
}

TEST_F(TweenTest, FloatTweenReadsAtStartWritesEachStepAndStopsWhenKilled) {
  float radius = 0.5f;
  Tween grow = Tween::Float(
      scene, [&] { return radius; }, [&](float r) { radius = r; }, 4.5f, 2.0f);
  grow.SetEase(Ease::Linear);
  radius = 1.0f;  // the blast sphere's radius when the tween starts
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(radius, 2.75f);
  Seconds(1.0f);
  EXPECT_EQ(radius, 4.5f);

  Tween again = Tween::Float(
      scene, [&] { return radius; }, [&](float r) { radius = r; }, 10.0f, 1.0f);
  Seconds(0.25f);
  again.Kill();
  const float stopped = radius;
  Seconds(1.0f);
  EXPECT_EQ(radius, stopped);
  again.Kill();  // killing a killed tween does nothing
  grow.Kill();   // nor does killing a finished one
}

TEST_F(TweenTest, AnchoredPositionTweensWithAndWithoutPixelSnapping) {
  Vec2 anchored(-100.0f, 40.0f);
  const auto get = [&] { return anchored; };
  const auto set = [&](Vec2 v) { anchored = v; };
  Tween::AnchorPosX(scene, get, set, 100.0f, 1.0f, true).SetEase(Ease::Linear);
  Runner().Step(0.3f, 0.0f);
  EXPECT_EQ(anchored, Vec2(-40.0f, 40.0f));  // -40.000004 without snapping
  anchored.y = 7.5f;                         // y is left to whoever else sets it
  Runner().Step(0.001f, 0.0f);
  EXPECT_EQ(anchored, Vec2(-40.0f, 7.5f));
  Runner().Step(1.0f, 0.0f);

  Vec2 free(0.0f, 0.0f);
  Tween::AnchorPos(
      scene, [&] { return free; }, [&](Vec2 v) { free = v; }, Vec2(1.0f, 3.0f), 1.0f)
      .SetEase(Ease::Linear);
  Runner().Step(0.25f, 0.0f);
  EXPECT_EQ(free, Vec2(0.25f, 0.75f));
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedStopsSafely) {
  SceneObject& o = Object();
  bool completed = false;
  Tween move = Tween::Move(o, Vec3(5, 0, 0), 1.0f).OnComplete([&] { completed = true; });
  Seconds(0.25f);
  scene.Destroy(o);  // pending until the end of the frame, then freed
  Seconds(2.0f);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(completed);
  move.Kill();
  move.Restart();
}

TEST_F(TweenTest, ALinkedTweenDiesWithItsLinkWithoutCallingBack) {
  SceneObject& owner = Object("Owner");
  float value = 0.0f;
  bool called = false;
  Tween::Float(
      scene, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)
      .SetLink(owner)
      .OnComplete([&] { called = true; });
  Seconds(0.25f);
  scene.Destroy(owner);
  Seconds(2.0f);
  EXPECT_FALSE(called);
  EXPECT_LT(value, 1.0f);
  EXPECT_EQ(Runner().ActiveCount(), 0u);
}

TEST_F(TweenTest, PauseHoldsPlayResumesCompleteJumpsToTheEnd) {
  SceneObject& o = Object();
  int completions = 0;
  Tween move =
      Tween::Move(o, Vec3(4, 0, 0), 1.0f).SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] {
        ++completions;
      });
  Seconds(0.25f);
  move.Pause();
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(o.GetTransform().Position().x, 1.0f);
  EXPECT_FALSE(move.IsPlaying());
  move.Play();
  Seconds(0.25f);
  EXPECT_FLOAT_EQ(o.GetTransform().Position().x, 2.0f);
  move.Complete();
  EXPECT_EQ(o.GetTransform().Position().x, 4.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(move.IsComplete());  // kept
  move.Complete();                 // already complete: nothing more
  EXPECT_EQ(completions, 1);

  // Restart reuses the start value captured at the first play, not where the object is now.
  o.GetTransform().SetPosition(Vec3(9, 9, 9));
  move.Restart();
  EXPECT_EQ(o.GetTransform().Position(), Vec3(0, 0, 0));
  Seconds(0.5f);
  ExpectNear(Vec3(2, 0, 0), o.GetTransform().Position());
}

TEST_F(TweenTest, StaleHandlesDoNothingEvenWhenTheirSlotIsReused) {
  SceneObject& a = Object("A");
  SceneObject& b = Object("B");
  Tween first = Tween::Move(a, Vec3(1, 0, 0), 0.125f);
  Seconds(0.25f);
  ASSERT_FALSE(first.IsActive());
  Tween second = Tween::Move(b, Vec3(4, 0, 0), 1.0f).SetEase(Ease::Linear);
  ASSERT_EQ(second.Key().index, first.Key().index);  // the slot was reused
  first.Kill();
  first.Pause();
  first.Complete();
  first.SetEase(Ease::InBack).SetLoops(5).OnComplete([] { FAIL(); });
  EXPECT_FALSE(first.IsActive());
  Seconds(0.5f);
  EXPECT_TRUE(second.IsActive());
  EXPECT_FLOAT_EQ(b.GetTransform().Position().x, 2.0f);

  Tween none;
  none.Kill();
  none.Restart();
  EXPECT_FALSE(none.IsActive());

  // Handles outlive their scene: the runner went with it, the calls do nothing.
  t.NewScene("Next");
  second.Kill();
  second.Restart();
  EXPECT_FALSE(second.IsActive());
  EXPECT_EQ(second.Runner(), nullptr);
}

TEST_F(TweenTest, AnObjectOfAStoredTemplateCannotBeTweened) {
  SceneObject loose("Loose");
  Tween tween = Tween::Move(loose, Vec3(1, 0, 0), 1.0f);
  EXPECT_FALSE(tween.IsActive());
}

}  // namespace
}  // namespace rl::test
