// A physics step makes no heap allocation of ours or Bullet's once the world has seen its
// busiest moment: a blast that grows through everything again and again, limp bodies lying in a
// heap, contacts coming and going every step. (Bullet's solver still grows its lists the first
// time more bodies move at once than ever before.)

#include "PhysicsFixture.h"
#include "platform/physics/ConeTwistJoint.h"
#include "platform/physics/HingeJoint.h"
#include "tests/support/BulletAllocationCount.h"
#include "tests/support/CountingAllocator.h"

namespace rl::test {
namespace {

/// Counts what it is told, without allocating as the usual probe's journal does.
class EnterCounter final : public Behaviour {
 public:
  int enters = 0;
  int exits = 0;
  void OnTriggerEnter(Collider&) override { ++enters; }
  void OnTriggerExit(Collider&) override { ++exits; }
  void OnCollisionEnter(const Collision&) override { ++enters; }
  void OnCollisionExit(const Collision&) override { ++exits; }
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

// A person going limp and getting up again: every body is rebuilt both ways, and its shapes, its
// compound (a shin with its foot) and the world's lists are kept from the first time; what
// Bullet makes anew each time (broadphase entries, constraints, contact algorithms) takes the
// blocks it freed.
TEST_F(PhysicsTest, ABodyGoingLimpAndBackAllocatesNothingAfterTheFirstTime) {
  CountBulletAllocations counting;
  Ground();
  SceneObject& hips = Object("Hips", Vec3(0.0f, 1.2f, 0.0f));
  Box(hips, Vec3(0.4f, 0.3f, 0.2f));
  std::vector<Rigidbody*> bodies{&Body(hips, true)};
  SceneObject& chest = Object("Chest", Vec3(0.0f, 1.6f, 0.0f), &hips);
  Box(chest, Vec3(0.4f, 0.4f, 0.2f));
  bodies.push_back(&Body(chest, true));
  chest.AddComponent<ConeTwistJoint>().SetConnectedBody(bodies[0]);
  SceneObject& shin = Object("Shin", Vec3(0.1f, 0.5f, 0.0f), &hips);
  auto& capsule = shin.AddComponent<CapsuleCollider>();
  capsule.SetRadius(0.08f);
  capsule.SetHeight(0.6f);
  Box(Object("Foot", Vec3(0.1f, 0.15f, 0.08f), &shin), Vec3(0.1f, 0.06f, 0.25f));
  bodies.push_back(&Body(shin, true));
  auto& knee = shin.AddComponent<HingeJoint>();
  knee.SetAnchor(Vec3(0.0f, 0.3f, 0.0f));
  knee.SetConnectedBody(bodies[0]);
  t.Frames(2);

  // Each time from the same standing pose, so the later times are no busier than the first.
  std::vector<std::pair<Vec3, Quat>> standing;
  for (Rigidbody* body : bodies) {
    standing.emplace_back(body->GetTransform().LocalPosition(),
                          body->GetTransform().LocalRotation());
  }
  auto limpAndBack = [&] {
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      bodies[i]->GetTransform().SetLocalPosition(standing[i].first);
      bodies[i]->GetTransform().SetLocalRotation(standing[i].second);
    }
    t.Frames(1);
    for (Rigidbody* body : bodies) body->SetKinematic(false);
    t.Frames(40);
    for (Rigidbody* body : bodies) body->SetKinematic(true);
    t.Frames(5);
  };
  limpAndBack();
  EXPECT_LT(hips.GetTransform().Position().y, 1.15f);  // it did slump

  const long before = AllocationCount();
  const long bulletsBefore = BulletAllocationCount();
  ASSERT_GT(bulletsBefore, 0);  // the counter sees Bullet's allocations
  limpAndBack();
  limpAndBack();
  EXPECT_EQ(AllocationCount() - before, 0);
  EXPECT_EQ(BulletAllocationCount() - bulletsBefore, 0);
}

// A barrel taken out of the world as it goes off: its collider and body leave, their contacts
// end with exits, and their shapes wait for the next flush, all in lists kept for them.
TEST_F(PhysicsTest, ABodyLeavingTheWorldAllocatesNothing) {
  CountBulletAllocations counting;
  auto& probe = Ground().AddComponent<EnterCounter>();
  SceneObject& warmUp = Object("WarmUp", Vec3(3.0f, 0.5f, 0.0f));
  SceneObject& barrel = Object("Barrel", Vec3(0.0f, 0.5f, 0.0f));
  Box(barrel, Vec3(1.0f));
  Body(barrel, false);
  t.Frames(20);
  ASSERT_EQ(probe.enters, 1);
  warmUp.SetActive(false);  // the scene's own lists for taking objects out, warmed
  t.Frames(2);

  const long before = AllocationCount();
  const long bulletsBefore = BulletAllocationCount();
  barrel.SetActive(false);
  t.Frames(2);
  EXPECT_EQ(AllocationCount() - before, 0);
  EXPECT_EQ(BulletAllocationCount() - bulletsBefore, 0);
  EXPECT_EQ(probe.exits, 1);  // the ground heard it leave
  EXPECT_EQ(World().BodyCount(), 0u);
}

// Kept shapes must still be the volumes the colliders describe: whatever changed while a body
// was built (a dimension, the centre, its object's scale) is there when the body is rebuilt.
TEST_F(PhysicsTest, ABodyRebuiltAfterItsColliderChangedHasTheNewVolume) {
  struct Case {
    const char* change;
    float top;  ///< the volume's top once changed (scene units)
  };
  const Case cases[] = {
      {"size", 5.0f + 1.5f}, {"center", 5.0f + 0.5f + 2.0f}, {"scale", 5.0f + 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    Scene& own = t.NewScene();
    SceneObject& o = own.CreateObject("Body");
    o.GetTransform().SetPosition(Vec3(0.0f, 5.0f, 0.0f));
    auto& box = o.AddComponent<BoxCollider>();
    box.SetSize(Vec3(1.0f));
    auto& body = o.AddComponent<Rigidbody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    t.Frames(1);
    const std::string change = c.change;
    if (change == "size") box.SetSize(Vec3(3.0f));
    if (change == "center") box.SetCenter(Vec3(0.0f, 2.0f, 0.0f));
    if (change == "scale") o.GetTransform().SetLocalScale(Vec3(2.0f));
    body.SetKinematic(false);  // rebuilt dynamic, then kinematic again
    t.Frames(1);
    body.SetKinematic(true);
    t.Frames(1);
    const auto hit =
        own.GetSystem<PhysicsWorld>().Raycast(Vec3(0.0f, 20.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, c.top, 1e-3f);
  }
}

}  // namespace
}  // namespace rl::test
