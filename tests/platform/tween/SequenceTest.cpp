#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"

namespace rl::test {
namespace {

/// Stands in for a user-interface rectangle: the tween reaches its anchored position through a
/// getter and a setter.
struct Rect {
  Vec2 anchored{0.0f};
  std::function<Vec2()> Get() {
    return [this] { return anchored; };
  }
  std::function<void(Vec2)> Set() {
    return [this](Vec2 v) { anchored = v; };
  }
};

// The swipe prompt's hand: two linear 1 s legs of the anchored x, endless restart loops, kept,
// on real time.
Sequence BuildHandSweep(Scene& scene, Rect& hand) {
  Sequence seq = Sequence::Create(scene);
  seq.Append(Tween::AnchorPosX(scene, hand.Get(), hand.Set(), 100.0f, 1.0f).SetEase(Ease::Linear))
      .Append(Tween::AnchorPosX(scene, hand.Get(), hand.Set(), -100.0f, 1.0f).SetEase(Ease::Linear))
      .SetLoops(-1, LoopType::Restart)
      .SetAutoKill(false)
      .SetUpdate(true);
  return seq;
}

TEST_F(TweenTest, HandSweepLoopsBetweenItsEndsOnRealTimeWhateverTheTimeScale) {
  Rect hand;
  hand.anchored = Vec2(-100.0f, 25.0f);  // placed at the left end in the scene
  Sequence sweep = BuildHandSweep(scene, hand);
  sweep.Restart();
  t.engine->GetTime().SetTimeScale(0.25f);
  const struct {
    float after;
    float x;
  } marks[] = {{0.5f, 0.0f},    {0.5f, 100.0f},  {0.5f, 0.0f},
               {0.5f, -100.0f}, {0.25f, -50.0f}, {10.0f, -50.0f}};
  float elapsed = 0.0f;
  for (const auto& m : marks) {
    Seconds(m.after);
    elapsed += m.after;
    EXPECT_NEAR(hand.anchored.x, m.x, 1e-3f) << "after " << elapsed << " s";
    EXPECT_EQ(hand.anchored.y, 25.0f);
  }
  EXPECT_EQ(sweep.CompletedLoops(), 6);
  EXPECT_TRUE(sweep.IsPlaying());

  // Hidden (paused) in the middle of the second leg, shown again (restarted): from the start.
  Seconds(1.0f);
  sweep.Pause();
  EXPECT_NEAR(hand.anchored.x, 50.0f, 1e-3f);
  Seconds(1.0f);
  EXPECT_NEAR(hand.anchored.x, 50.0f, 1e-3f);
  sweep.Restart();
  EXPECT_EQ(hand.anchored.x, -100.0f);  // every restart jumps back to the captured start
  Seconds(0.25f);
  EXPECT_NEAR(hand.anchored.x, -50.0f, 1e-3f);
}

// The call-to-action text: one punch of the local scale (0.2 each axis, 1.5 s, vibrato 1,
// elasticity 1, linear), endless restart loops, kept, paused right after it is built.
TEST_F(TweenTest, PulseIsPausedOnBuildAndEachShowRestartsItFromTheBeginning) {
  SceneObject& text = Object("SaveThemAll");
  text.GetTransform().SetLocalScale(Vec3(1.0f));
  Sequence pulse;
  const auto show = [&] {
    if (!pulse.IsActive()) {
      pulse = Sequence::Create(scene);
      pulse.Append(Tween::PunchScale(text, Vec3(0.2f), 1.5f, 1, 1.0f).SetEase(Ease::Linear))
          .SetLoops(-1, LoopType::Restart)
          .SetAutoKill(false);
      pulse.Pause();
    }
    pulse.Restart();
  };
  show();
  const TweenRunner::Id built = pulse.Key();
  Seconds(0.25f);
  ExpectNear(Vec3(1.1f), text.GetTransform().LocalScale());  // halfway up the first leg
  Seconds(0.25f);
  ExpectNear(Vec3(1.2f), text.GetTransform().LocalScale());  // +0.2 after 0.5 s
  Seconds(0.5f);
  ExpectNear(Vec3(1.1f), text.GetTransform().LocalScale());  // halfway back over 1.0 s
  Seconds(0.5f);
  ExpectNear(Vec3(1.0f), text.GetTransform().LocalScale());
  Seconds(0.25f);
  ExpectNear(Vec3(1.1f), text.GetTransform().LocalScale());  // the next loop repeats the legs

  // Hidden mid-pulse and shown twice: one sequence, restarted from the scale at the first start.
  pulse.Pause();
  Seconds(1.0f);
  ExpectNear(Vec3(1.1f), text.GetTransform().LocalScale());
  show();
  show();
  EXPECT_EQ(pulse.Key().index, built.index);
  EXPECT_EQ(pulse.Key().generation, built.generation);
  EXPECT_EQ(text.GetTransform().LocalScale(), Vec3(1.0f));
  Seconds(0.5f);
  ExpectNear(Vec3(1.2f), text.GetTransform().LocalScale());
}

TEST_F(TweenTest, PausedOnBuildNothingMovesAndTheStartIsTakenAtTheFirstPlay) {
  SceneObject& o = Object();
  Sequence seq = Sequence::Create(scene);
  seq.Append(Tween::Move(o, Vec3(4, 0, 0), 1.0f).SetEase(Ease::Linear)).SetAutoKill(false);
  seq.Pause();
  Seconds(1.0f);
  EXPECT_EQ(o.GetTransform().Position(), Vec3(0.0f));
  o.GetTransform().SetPosition(Vec3(2, 0, 0));
  seq.Restart();
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(o.GetTransform().Position().x, 3.0f);
}

TEST_F(TweenTest, SequenceKilledFromItsOwnCallbackStopsThereAndCallsNothingElse) {
  SceneObject& o = Object();
  std::vector<std::string> calls;
  Sequence seq = Sequence::Create(scene);
  seq.Append(Tween::Move(o, Vec3(1, 0, 0), 0.5f).OnComplete([&] { calls.push_back("first"); }))
      .AppendCallback([&] {
        calls.push_back("kill");
        seq.Kill();
        seq.Kill();  // again, from inside: nothing
      })
      .AppendCallback([&] { calls.push_back("after"); })
      .Append(Tween::Move(o, Vec3(9, 0, 0), 0.5f))
      .OnComplete([&] { calls.push_back("complete"); });
  Seconds(2.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "kill"}));
  EXPECT_EQ(o.GetTransform().Position(), Vec3(1, 0, 0));
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(Runner().ActiveCount(), 0u);
}

TEST_F(TweenTest, ATweenRestartedFromItsOwnCompletionPlaysAgainAndIsNotDiscarded) {
  SceneObject& o = Object();
  int completions = 0;
  Tween bounce;
  bounce = Tween::Move(o, Vec3(2, 0, 0), 0.5f).SetEase(Ease::Linear).OnComplete([&] {
    if (++completions < 3) bounce.Restart();
  });
  Seconds(1.25f);
  EXPECT_EQ(completions, 2);
  EXPECT_TRUE(bounce.IsActive());
  EXPECT_FLOAT_EQ(o.GetTransform().Position().x, 1.0f);
  Seconds(0.25f);
  EXPECT_EQ(completions, 3);
  EXPECT_FALSE(bounce.IsActive());  // the third time it is discarded as usual
}

TEST_F(TweenTest, ASequencePausedByItsOwnCallbackResumesAfterIt) {
  SceneObject& o = Object();
  int pauses = 0;
  int laterCalls = 0;
  Sequence seq = Sequence::Create(scene);
  seq.Append(Tween::Move(o, Vec3(4, 0, 0), 2.0f).SetEase(Ease::Linear))
      .InsertCallback(0.5f,
                      [&] {
                        ++pauses;
                        seq.Pause();
                      })
      .InsertCallback(1.0f, [&] { ++laterCalls; });
  Seconds(1.0f);
  EXPECT_EQ(pauses, 1);
  EXPECT_FALSE(seq.IsPlaying());
  seq.Play();
  Seconds(2.0f);
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(laterCalls, 1);
  EXPECT_EQ(o.GetTransform().Position(), Vec3(4, 0, 0));
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, CallbacksMayKillOtherSequencesAndStartNewOnes) {
  // Two accident objects: the end of object 2's first stage starts stage 2, which kills both
  // first-stage sequences (its own included) and starts new ones.
  SceneObject& one = Object("One");
  SceneObject& two = Object("Two");
  Sequence stage1One = Sequence::Create(scene);
  stage1One.Append(Tween::Move(one, Vec3(10, 0, 0), 4.0f).SetEase(Ease::Linear));
  Sequence stage1Two;
  Sequence stage2;
  int nearCalls = 0;
  const auto accidentNear = [&] {
    ++nearCalls;
    stage1One.Kill();
    stage1Two.Kill();
    stage2 = Sequence::Create(scene);
    stage2.Append(Tween::Move(one, Vec3(0, 0, 0), 1.0f).SetEase(Ease::Linear));
  };
  stage1Two = Sequence::Create(scene);
  stage1Two.Append(Tween::Move(two, Vec3(0, 0, 5), 1.0f).SetEase(Ease::Linear))
      .OnComplete(accidentNear);
  Seconds(1.0f);
  EXPECT_EQ(nearCalls, 1);
  EXPECT_FALSE(stage1One.IsActive());
  EXPECT_FALSE(stage1Two.IsActive());
  EXPECT_TRUE(stage2.IsActive());
  const float stoppedAt = one.GetTransform().Position().x;
  EXPECT_FLOAT_EQ(stoppedAt, 2.5f);  // stage 1 stopped where it was
  t.Frames(1);                       // the new sequence first moves on the next step
  EXPECT_FLOAT_EQ(one.GetTransform().Position().x, stoppedAt * (1.0f - kFrame));
  Seconds(1.0f);
  EXPECT_EQ(one.GetTransform().Position(), Vec3(0.0f));
  EXPECT_EQ(nearCalls, 1);
}

TEST_F(TweenTest, JoinAndInsertPlaceTweensAndTheSequenceLastsUntilItsLatestEnd) {
  SceneObject& o = Object();
  Sequence seq = Sequence::Create(scene);
  // A stage: a 2 s move joined by a 4 s rotation; both start together.
  seq.Append(Tween::Move(o, Vec3(4, 0, 0), 2.0f).SetEase(Ease::Linear))
      .Join(Tween::LocalRotateBy(o, Vec3(0, 360, 0), 4.0f).SetEase(Ease::Linear));
  EXPECT_FLOAT_EQ(seq.Duration(), 4.0f);
  float scaleAt = 0.0f;
  SceneObject& p = Object("P");
  seq.Insert(1.0f, Tween::PunchScale(p, Vec3(1.0f), 0.5f, 1, 1.0f).SetEase(Ease::Linear))
      .InsertCallback(3.0f, [&] { scaleAt = 3.0f; });
  EXPECT_FLOAT_EQ(seq.Duration(), 4.0f);
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(o.GetTransform().Position().x, 2.0f);
  ExpectSameRotation(EulerDegrees(Vec3(0, 90, 0)), o.GetTransform().LocalRotation());
  EXPECT_EQ(p.GetTransform().LocalScale(), Vec3(1.0f));  // not reached yet
  Seconds(0.125f);
  // Two legs of 1/6 s and 1/3 s; 0.125 s in, three quarters of the way up the first.
  ExpectNear(Vec3(1.75f), p.GetTransform().LocalScale());
  Seconds(2.0f);
  EXPECT_EQ(scaleAt, 3.0f);
  EXPECT_TRUE(seq.IsActive());
  Seconds(0.875f);
  EXPECT_FALSE(seq.IsActive());
  ExpectSameRotation(Quat(1, 0, 0, 0), o.GetTransform().LocalRotation(), 1e-5f);
}

TEST_F(TweenTest, IntervalsAndCallbacksFireInOrderAtTheirTimes) {
  // An ally's reset: wait 0.1 s, put it back, wait 0.05 s, put it back again.
  std::vector<float> at;
  float clock = 0.0f;
  Sequence seq = Sequence::Create(scene);
  seq.AppendInterval(0.1f)
      .AppendCallback([&] { at.push_back(clock); })
      .AppendInterval(0.05f)
      .AppendCallback([&] { at.push_back(clock); });
  EXPECT_FLOAT_EQ(seq.Duration(), 0.15f);
  for (int i = 0; i < 20; ++i) {
    clock += 0.01f;
    Runner().Step(0.01f, 0.0f);
  }
  ASSERT_EQ(at.size(), 2u);
  EXPECT_NEAR(at[0], 0.1f, 0.011f);
  EXPECT_NEAR(at[1], 0.15f, 0.011f);
  EXPECT_FALSE(seq.IsActive());

  // A callback at the very start fires on the first step, once.
  int starts = 0;
  Sequence::Create(scene).AppendCallback([&] { ++starts; });
  Sequence::Create(scene).PrependInterval(0.5f).InsertCallback(0.0f, [&] { ++starts; });
  Runner().Step(0.0f, 0.0f);
  Runner().Step(1.0f, 0.0f);
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(Runner().ActiveCount(), 0u);
}

TEST_F(TweenTest, DelayedPanelUnderSlowMotionShowsAfterFourRealSeconds) {
  bool shown = false;
  Sequence::Create(scene).AppendInterval(1.0f).AppendCallback([&] { shown = true; });
  t.engine->GetTime().SetTimeScale(0.25f);
  Seconds(4.0f - kFrame);
  EXPECT_FALSE(shown);
  Seconds(kFrame);
  EXPECT_TRUE(shown);
}

TEST_F(TweenTest, HelicopterFlightChainsEachMoveFromWhereTheLastEnded) {
  SceneObject& heli = Object("Helicopter", Vec3(-20, 30, 0));
  const Vec3 start = heli.GetTransform().Position();
  const Vec3 hover(10, 6, 5);
  const Vec3 high(10, 26, 5);
  bool hidden = false;
  Sequence flight = Sequence::Create(scene);
  flight.Append(Tween::Move(heli, high, 2.0f).SetEase(Ease::Linear))
      .Append(Tween::Move(heli, hover, 1.0f).SetEase(Ease::Linear))
      .AppendInterval(1.0f)
      .Append(Tween::Move(heli, high, 1.0f))
      .Append(Tween::Move(heli, start, 2.0f))
      .OnComplete([&] { hidden = true; });
  EXPECT_FLOAT_EQ(flight.Duration(), 7.0f);
  Seconds(2.0f);
  EXPECT_EQ(heli.GetTransform().Position(), high);
  Seconds(0.5f);
  ExpectNear(Vec3(10, 16, 5), heli.GetTransform().Position());
  Seconds(0.5f);
  EXPECT_EQ(heli.GetTransform().Position(), hover);
  Seconds(1.0f);
  EXPECT_EQ(heli.GetTransform().Position(), hover);  // hovering
  Seconds(0.5f);
  ExpectNear(Lerp(hover, high, EaseValue(Ease::OutQuad, 0.5f)), heli.GetTransform().Position());
  Seconds(2.5f - kFrame);
  EXPECT_FALSE(hidden);
  Seconds(kFrame);
  EXPECT_TRUE(hidden);
  EXPECT_EQ(heli.GetTransform().Position(), start);
}

TEST_F(TweenTest, ASequenceChildWhoseTargetIsDestroyedIsSkippedAndTheRestPlaysOn) {
  SceneObject& gone = Object("Gone");
  SceneObject& kept = Object("Kept");
  bool called = false;
  Sequence seq = Sequence::Create(scene);
  seq.Append(Tween::Move(gone, Vec3(1, 0, 0), 0.5f))
      .Join(Tween::Move(kept, Vec3(2, 0, 0), 0.5f))
      .AppendCallback([&] { called = true; });
  t.Frames(1);
  scene.Destroy(gone);
  Seconds(1.0f);
  EXPECT_TRUE(called);
  EXPECT_EQ(kept.GetTransform().Position(), Vec3(2, 0, 0));

  // A sequence linked to an object dies with it, before its callbacks can reach into it.
  SceneObject& owner = Object("Owner");
  bool late = false;
  Sequence::Create(scene).AppendInterval(1.0f).AppendCallback([&] { late = true; }).SetLink(owner);
  Seconds(0.5f);
  scene.Destroy(owner);
  Seconds(1.0f);
  EXPECT_FALSE(late);
}

TEST_F(TweenTest, ASequenceOnlyTakesFreshTweensAndIsFixedOnceItPlays) {
  SceneObject& o = Object();
  Tween moving = Tween::Move(o, Vec3(1, 0, 0), 1.0f);
  t.Frames(1);
  Sequence seq = Sequence::Create(scene);
  seq.Append(moving);  // already moving on its own: stays standalone
  EXPECT_FLOAT_EQ(seq.Duration(), 0.0f);
  Tween child = Tween::Move(o, Vec3(2, 0, 0), 1.0f);
  seq.Append(child);
  Sequence other = Sequence::Create(scene);
  other.Append(child);  // already in a sequence
  EXPECT_FLOAT_EQ(other.Duration(), 0.0f);
  child.Kill();  // driven by its sequence: ignored
  EXPECT_TRUE(child.IsActive());
  t.Frames(1);
  seq.AppendInterval(5.0f);  // playing: fixed
  EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
  seq.Kill();
  EXPECT_FALSE(child.IsActive());  // children go with their sequence
}

TEST_F(TweenTest, YoyoSequencePlaysItsTimelineBackwards) {
  SceneObject& o = Object();
  std::vector<int> order;
  Sequence seq = Sequence::Create(scene);
  seq.Append(Tween::Move(o, Vec3(2, 0, 0), 1.0f).SetEase(Ease::Linear))
      .InsertCallback(0.5f, [&] { order.push_back(static_cast<int>(order.size())); })
      .Append(Tween::Move(o, Vec3(2, 2, 0), 1.0f).SetEase(Ease::Linear))
      .SetLoops(2, LoopType::Yoyo);
  Seconds(2.5f);  // half a second into the way back: halfway down the second move
  ExpectNear(Vec3(2, 1, 0), o.GetTransform().Position());
  Seconds(1.5f);
  EXPECT_EQ(o.GetTransform().Position(), Vec3(0, 0, 0));
  EXPECT_EQ(order.size(), 2u);  // the callback is passed once each way
  EXPECT_FALSE(seq.IsActive());
}

}  // namespace
}  // namespace rl::test
