// A physics step makes no heap allocation of ours or Bullet's once the world has seen its
// busiest moment: a blast that grows through everything again and again, limp bodies lying in a
// heap, contacts coming and going every step. (Bullet's solver still grows its lists the first
// time more bodies move at once than ever before.)

#include "PhysicsFixture.h"
#include "platform/physics/HingeJoint.h"
#include "support/BulletAllocationCount.h"
#include "support/CountingAllocator.h"

namespace rl::test {
namespace {

/// Counts what it is told, without allocating as the usual probe's journal does.
class EnterCounter final : public Behaviour {
 public:
  int enters = 0;
  int exits = 0;
  void OnTriggerEnter(Collider&) override { ++enters; }
  void OnTriggerExit(Collider&) override { ++exits; }
};

TEST_F(PhysicsTest, StepsAllocateNothingWhileABlastGrowsThroughBodiesLyingLimp) {
  CountBulletAllocations counting;
  Ground();
  // A limp chain of five links, as a thrown person's limbs, and a few crates beside it.
  Rigidbody* above = nullptr;
  for (int i = 0; i < 5; ++i) {
    SceneObject& link = Object("Link", Vec3(0.6f * float(i), 2.0f, 0.0f));
    Box(link, Vec3(0.5f, 0.2f, 0.2f));
    Rigidbody& body = Body(link, false);
    if (above != nullptr) {
      auto& hinge = link.AddComponent<HingeJoint>();
      hinge.SetAnchor(Vec3(-0.3f, 0.0f, 0.0f));
      hinge.SetConnectedBody(above);
    }
    above = &body;
  }
  for (int i = 0; i < 4; ++i) {
    SceneObject& crate =
        Object("Crate", Vec3(-2.0f + 0.3f * float(i), 0.5f + 1.1f * float(i), 1.0f));
    Box(crate, Vec3(1.0f));
    Body(crate, false);
  }
  SceneObject& blast = Object("Blast", Vec3(0.0f, 0.5f, 0.0f));
  auto& sphere = blast.AddComponent<SphereCollider>();
  sphere.SetTrigger(true);
  auto& probe = blast.AddComponent<EnterCounter>();

  // One blast: 40 steps growing from nothing to 4 units across everything, then gone.
  auto oneBlast = [&] {
    for (int step = 0; step < 40; ++step) {
      sphere.SetRadius(0.1f + 0.1f * float(step));
      t.Frames(1);
    }
  };
  oneBlast();     // the first reaches every size the lists will need
  t.Frames(150);  // the heap settles
  const int entersBefore = probe.enters;
  ASSERT_GT(entersBefore, 5);

  const long ours = AllocationCount();
  const long bullets = BulletAllocationCount();
  oneBlast();
  oneBlast();
  EXPECT_EQ(AllocationCount() - ours, 0);
  EXPECT_EQ(BulletAllocationCount() - bullets, 0);
  EXPECT_GT(probe.enters, entersBefore);  // the blasts did reach things again
}

}  // namespace
}  // namespace rl::test
