/*
 * Drives routines, events, frame time and random numbers with a clock whose frame length the test
 * chooses, so waits and step counts can be worked out by hand. Behaviours start their routines
 * from OnFirstFrame, so frames must run before anything can be observed.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "platform/core/Event.h"
#include "platform/core/Scene.h"
#include "tests/support/TestEngine.h"

namespace rl::test {
namespace {

// Runs three waits side by side. Both finishing times are read from the unscaled clock, so the
// game-time and real-time waits can be compared on one scale.
class Waiter final : public Behaviour {
 public:
  double gameDoneAt = -1.0;
  double realDoneAt = -1.0;
  int ticks = 0;
  void OnFirstFrame() override {
    StartRoutine(WaitGame());
    StartRoutine(WaitReal());
    StartRoutine(Tick());
  }
  Routine WaitGame() {
    co_await WaitForSeconds{1.0f};
    gameDoneAt = GetEngine().GetTime().UnscaledElapsed();
  }
  Routine WaitReal() {
    co_await WaitForRealSeconds{1.0f};
    realDoneAt = GetEngine().GetTime().UnscaledElapsed();
  }
  Routine Tick() {
    const WaitForSeconds everyHalfSecond{0.5f};  // made once, awaited again and again
    while (true) {
      co_await everyHalfSecond;
      ++ticks;
    }
  }
};

TEST(Routines, GameTimeWaitsStretchUnderATimeScaleAndRealTimeWaitsDoNot) {
  TestEngine t(0.05f);
  Scene& scene = t.NewScene();
  t.engine->GetTime().SetTimeScale(0.25f);
  auto& waiter = scene.CreateObject("W").AddComponent<Waiter>();
  t.Frames(100);  // five real seconds

  // The margin is one 0.05 s frame plus a little rounding, since a wait can only be seen to end on
  // a frame.
  EXPECT_NEAR(waiter.realDoneAt, 1.0, 0.051);
  EXPECT_NEAR(waiter.gameDoneAt, 4.0, 0.051);  // one game second is four real ones
  EXPECT_EQ(waiter.ticks, 2);                  // 1.25 game seconds have passed
}

TEST(Routines, EndWithTheirBehaviourAndMayStopThemselves) {
  TestEngine t;
  Scene& scene = t.NewScene();
  class SelfStopper final : public Behaviour {
   public:
    int steps = 0;
    RoutineId id = 0;
    void OnFirstFrame() override { id = StartRoutine(Run()); }
    Routine Run() {
      while (true) {
        ++steps;
        // By the third step StartRoutine has long returned, so id is set even if the first step
        // ran inside that call. Ten frames would give more steps if the stop had no effect.
        if (steps == 3) StopRoutine(id);  // frees the routine once it has suspended
        co_await NextFrame{};
      }
    }
  };
  auto& stopper = scene.CreateObject("S").AddComponent<SelfStopper>();
  t.Frames(10);
  EXPECT_EQ(stopper.steps, 3);

  SceneObject& holder = scene.CreateObject("W");
  auto& waiter = holder.AddComponent<Waiter>();
  t.Frames(2);
  // Just the waiter's three routines: the one that stopped itself is no longer counted.
  EXPECT_EQ(scene.Routines().Count(), 3u);
  holder.SetActive(false);
  // Deactivating the object ends its routines at once, with no frame in between.
  EXPECT_EQ(scene.Routines().Count(), 0u);
  EXPECT_EQ(waiter.ticks, 0);
  scene.Destroy(holder);
  t.Frames(1);
}

TEST(Events, HandlersRunInOrderAndMayChangeTheListDuringARaise) {
  Event<int> event;
  std::vector<std::string> calls;
  SubscriptionId second = 0;
  SubscriptionId late = 0;
  event.Subscribe([&](int v) {
    calls.push_back("first " + std::to_string(v));
    // Captured by reference, because second gets its value only after this handler is subscribed.
    // On the second raise the id is already gone, and unsubscribing it again must change nothing.
    event.Unsubscribe(second);  // removed before its turn: not called
    // Zero marks "not subscribed yet", so the second raise does not add another late handler.
    // Added during the first raise, it is first called in the next.
    if (late == 0)
      late = event.Subscribe([&](int w) { calls.push_back("late " + std::to_string(w)); });
  });
  second = event.Subscribe([&](int) { calls.push_back("second"); });
  event.Subscribe([&](int v) { calls.push_back("third " + std::to_string(v)); });

  event.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "third 1"}));
  calls.clear();
  event.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "third 2", "late 2"}));
  EXPECT_EQ(event.SubscriberCount(), 3u);

  Event<> nobody;
  nobody.Raise();  // nothing to call, nothing happens
}

TEST(Time, FixedStepsFollowScaledTimeAndAStallIsCapped) {
  TestEngine t(0.1f);
  Scene& scene = t.NewScene();
  class Counter final : public Behaviour {
   public:
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
  };
  auto& counter = scene.CreateObject("C").AddComponent<Counter>();
  t.Frames(10);  // one second at 0.02 s steps
  EXPECT_EQ(counter.fixed, 50);

  t.engine->GetTime().SetTimeScale(0.25f);
  // Ten frames now give 0.25 game seconds, and 0.25 / 0.005 is again 50 steps.
  t.engine->GetTime().SetFixedDeltaTime(0.02f * 0.25f);
  counter.fixed = 0;
  t.Frames(10);  // steps keep their real rate in slow motion
  EXPECT_EQ(counter.fixed, 50);

  t.engine->GetTime().SetTimeScale(1.0f);
  t.engine->GetTime().SetFixedDeltaTime(0.02f);
  counter.fixed = 0;
  t.clock->SetFrameSeconds(10.0f);  // a ten-second stall counts as a third of a second
  t.Frames(1);
  // A third of a second holds 16 whole steps of 0.02 s (0.32 s); the remainder is too short for
  // another.
  EXPECT_EQ(counter.fixed, 16);
  EXPECT_FLOAT_EQ(t.engine->GetTime().DeltaTime(), 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(t.engine->GetTime().UnscaledDeltaTime(), 10.0f);
}

TEST(Random, TheSameSeedGivesTheSameNumbersWithinTheRange) {
  Random a(42), b(42);
  for (int i = 0; i < 1000; ++i) {
    const int value = a.Range(6, 11);
    EXPECT_EQ(value, b.Range(6, 11));
    EXPECT_GE(value, 6);
    EXPECT_LT(value, 11);
  }
  // An empty range gives its lower bound, though the upper bound is otherwise excluded.
  EXPECT_EQ(a.Range(6, 6), 6);
}

}  // namespace
}  // namespace rl::test
