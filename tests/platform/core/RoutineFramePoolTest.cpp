// Routines started in a running game (a shake, a timed removal) take their frames from the pool.

#include "platform/core/RoutineFramePool.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/core/Behaviour.h"
#include "platform/core/Scene.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/TestEngine.h"

namespace rl::test {
namespace {

class PooledWaiter final : public Behaviour {
 public:
  int finished = 0;
  Routine Short(float seconds) {
    co_await WaitForSeconds{seconds};
    ++finished;
  }
  /// A frame too large for the pool's blocks: its locals live across a wait.
  Routine Large() {
    std::array<char, 4096> scratch{};
    scratch[0] = 1;
    co_await NextFrame{};
    finished += scratch[0];
  }
};

TEST(RoutineFramePool, RoutinesStartedInPlayAllocateNothingAndLargeOnesStillRun) {
  TestEngine t(0.02f);
  Scene& scene = t.NewScene();
  auto& waiter = scene.CreateObject("PooledWaiter").AddComponent<PooledWaiter>();
  waiter.StartRoutine(waiter.Short(0.0f));
  t.Frames(1);

  const long before = AllocationCount();
  // More at once than fit in one chunk of the smallest blocks is a new peak, which may grow the
  // pool; forty is within it, repeated.
  for (int round = 0; round < 5; ++round) {
    for (int i = 0; i < 40; ++i) waiter.StartRoutine(waiter.Short(0.01f * static_cast<float>(i)));
    t.Frames(30);
  }
  if (RoutineFramePool::kPooled) {
    EXPECT_EQ(AllocationCount() - before, 0);
  }
  EXPECT_EQ(waiter.finished, 1 + 5 * 40);

  waiter.StartRoutine(waiter.Large());
  t.Frames(2);
  EXPECT_EQ(waiter.finished, 1 + 5 * 40 + 1);
  // Stopped before their end, frames go back too: stopping all frees them, and the next round
  // reuses them.
  for (int i = 0; i < 40; ++i) waiter.StartRoutine(waiter.Short(5.0f));
  waiter.StopAllRoutines();
  const long beforeReuse = AllocationCount();
  for (int i = 0; i < 40; ++i) waiter.StartRoutine(waiter.Short(5.0f));
  waiter.StopAllRoutines();
  if (RoutineFramePool::kPooled) {
    EXPECT_EQ(AllocationCount() - beforeReuse, 0);
  }
}

}  // namespace
}  // namespace rl::test
