#include <gtest/gtest.h>

#include "TweenFixture.h"
#include "tests/support/CountingAllocator.h"

namespace rl::test {
namespace {

TEST_F(TweenTest, SteppingAllocatesNothingOnceThePoolHasGrown) {
  std::vector<SceneObject*> objects;
  for (int i = 0; i < 300; ++i) objects.push_back(&Object("O", Vec3(static_cast<float>(i), 0, 0)));
  float radius = 0.0f;
  Vec2 anchored(0.0f);
  int ticks = 0;
  for (int i = 0; i < 100; ++i) {
    SceneObject& o = *objects[static_cast<std::size_t>(i)];
    Tween::Move(o, Vec3(0, 5, 0), 1.0f).SetLoops(-1, LoopType::Yoyo);
    Tween::PunchScale(*objects[100 + static_cast<std::size_t>(i)], Vec3(0.3f), 0.7f).SetLoops(-1);
    Tween::Path(*objects[200 + static_cast<std::size_t>(i)],
                {Vec3(1, 0, 1), Vec3(2, 0, 0), Vec3(3, 1, 0)}, 0.9f)
        .SetLookAt(0.01f)
        .SetLoops(-1, LoopType::Yoyo);
  }
  Tween::Float(
      scene, [&] { return radius; }, [&](float r) { radius = r; }, 3.0f, 0.5f)
      .SetLoops(-1);
  Sequence seq = Sequence::Create(scene);
  seq.Append(Tween::AnchorPosX(
                 scene, [&] { return anchored; }, [&](Vec2 v) { anchored = v; }, 100.0f, 0.25f))
      .AppendInterval(0.1f)
      .AppendCallback([&] { ++ticks; })
      .Join(Tween::LocalRotateBy(*objects[0], Vec3(0, 400, 0), 0.3f))
      .SetLoops(-1)
      .SetUpdate(true);
  Runner().Step(0.01f, 0.01f);  // first step: start values, path lengths

  const long before = AllocationCount();
  ASSERT_GT(before, 0);  // the counter sees this program's allocations
  for (int i = 0; i < 500; ++i) Runner().Step(0.013f, 0.017f);
  EXPECT_EQ(AllocationCount() - before, 0);
  EXPECT_GT(ticks, 10);

  // Tweens ending and new ones taking their slots: still nothing once the pool has the room.
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 50; ++i) Tween::Move(*objects[static_cast<std::size_t>(i)], Vec3(1), 0.05f);
    for (int i = 0; i < 10; ++i) Runner().Step(0.01f, 0.01f);
  }
  const long beforeReuse = AllocationCount();
  for (int i = 0; i < 50; ++i) Tween::Move(*objects[static_cast<std::size_t>(i)], Vec3(1), 0.05f);
  for (int i = 0; i < 10; ++i) Runner().Step(0.01f, 0.01f);
  EXPECT_EQ(AllocationCount() - beforeReuse, 0);
}

// More tweens made and ending at once than ever before: the lists of live and freed slots
// grew with the pool, so only the pool's own growth allocates.
TEST_F(TweenTest, ABurstOfTweensEndingTogetherAllocatesNothingWithinThePool) {
  std::vector<SceneObject*> objects;
  for (int i = 0; i < 600; ++i) objects.push_back(&Object("O", Vec3(0.0f)));
  Tween::Move(*objects[0], Vec3(1), 0.01f);  // the pool's first block
  Runner().Step(0.02f, 0.02f);
  Runner().Step(0.02f, 0.02f);

  const long before = AllocationCount();
  for (SceneObject* o : objects) Tween::Move(*o, Vec3(1), 0.05f);
  for (int i = 0; i < 5; ++i) Runner().Step(0.02f, 0.02f);
  EXPECT_EQ(AllocationCount() - before, 0);
  EXPECT_EQ(objects[599]->GetTransform().Position(), Vec3(1));
}

}  // namespace
}  // namespace rl::test
