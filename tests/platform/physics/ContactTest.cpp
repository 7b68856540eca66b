#include "PhysicsFixture.h"
#include "platform/tween/Tween.h"

namespace rl::test {
namespace {

enum class Mover { Static, Kinematic };

struct TriggerCase {
  const char* name;
  Mover mover;         ///< the moving box: a collider alone, or on a kinematic body
  bool triggerOnBody;  ///< the trigger on a kinematic body instead of standing alone
};

class TriggerKinds : public PhysicsTest, public ::testing::WithParamInterface<TriggerCase> {};

// The accident object is moved by tweens and the people are kinematic: a trigger must fire
// whatever kind of collider meets it.
TEST_P(TriggerKinds, TweenedBoxEntersOnceWithItsTagAndExitsOnce) {
  const TriggerCase& c = GetParam();
  SceneObject& zone = Object("Zone", Vec3(0.0f));
  Box(zone, Vec3(2.0f), true);
  if (c.triggerOnBody) Body(zone, true);
  auto& zoneProbe = zone.AddComponent<ContactProbe>();

  SceneObject& mover = Object("Mover", Vec3(-5.0f, 0.0f, 0.0f));
  mover.SetTag("AccidentObject");
  Box(mover, Vec3(1.0f));
  if (c.mover == Mover::Kinematic) Body(mover, true);
  auto& moverProbe = mover.AddComponent<ContactProbe>();

  Tween::Move(mover, Vec3(5.0f, 0.0f, 0.0f), 1.0f).SetEase(Ease::Linear);
  t.Frames(20);  // halfway: the box sits in the zone
  EXPECT_EQ(zoneProbe.events, std::vector<std::string>{"trigger-enter:Mover"});
  EXPECT_EQ(zoneProbe.tags, std::vector<std::string>{"AccidentObject"});
  EXPECT_GT(zoneProbe.stays, 0);
  ASSERT_NE(zoneProbe.lastOther, nullptr);
  EXPECT_EQ(&zoneProbe.lastOther->Owner(), &mover);
  EXPECT_EQ(zoneProbe.lastOther->AttachedRigidbody(), mover.GetComponent<Rigidbody>());

  t.Frames(40);
  const std::vector<std::string> zoneRun = {"trigger-enter:Mover", "trigger-exit:Mover"};
  const std::vector<std::string> moverRun = {"trigger-enter:Zone", "trigger-exit:Zone"};
  EXPECT_EQ(zoneProbe.events, zoneRun);
  EXPECT_EQ(moverProbe.events, moverRun);
  EXPECT_EQ(World().ContactCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TriggerKinds,
    ::testing::Values(TriggerCase{"StaticIntoStatic", Mover::Static, false},
                      TriggerCase{"KinematicIntoStatic", Mover::Kinematic, false},
                      TriggerCase{"StaticIntoKinematic", Mover::Static, true},
                      TriggerCase{"KinematicIntoKinematic", Mover::Kinematic, true}),
    [](const auto& param) { return std::string(param.param.name); });

enum class Leave { DeactivateTrigger, DisableTriggerCollider, DestroyVisitor, DeactivateVisitor };

struct LeaveCase {
  const char* name;
  Leave how;
  bool zoneHearsExit;  ///< the zone's own probe is still live to hear it
  bool visitorHearsExit;
};

class LeavingTrigger : public PhysicsTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingTrigger, EndingAContactFromOutsideRaisesOneExit) {
  const LeaveCase& c = GetParam();
  SceneObject& zone = Object("Zone", Vec3(0.0f));
  auto& trigger = Box(zone, Vec3(2.0f), true);
  auto& zoneProbe = zone.AddComponent<ContactProbe>();
  SceneObject& visitor = Object("Visitor", Vec3(0.5f, 0.0f, 0.0f));
  Box(visitor, Vec3(1.0f));
  Body(visitor, true);
  auto& visitorProbe = visitor.AddComponent<ContactProbe>();
  t.Frames(3);
  ASSERT_EQ(zoneProbe.Count("trigger-enter"), 1);
  ASSERT_EQ(visitorProbe.Count("trigger-enter"), 1);

  switch (c.how) {
    case Leave::DeactivateTrigger:
      zone.SetActive(false);
      break;
    case Leave::DisableTriggerCollider:
      trigger.SetEnabled(false);
      break;
    case Leave::DestroyVisitor:
      scene.Destroy(visitor);
      break;
    case Leave::DeactivateVisitor:
      visitor.SetActive(false);
      break;
  }
  if (c.how == Leave::DestroyVisitor) {
    // Destruction takes effect at the end of the frame, and the visitor's probe goes with it.
    EXPECT_EQ(zoneProbe.Count("trigger-exit"), 0);
    t.Frames(1);
  } else {
    EXPECT_EQ(visitorProbe.Count("trigger-exit"), c.visitorHearsExit ? 1 : 0);
  }
  EXPECT_EQ(zoneProbe.Count("trigger-exit"), c.zoneHearsExit ? 1 : 0);
  t.Frames(5);
  EXPECT_EQ(zoneProbe.Count("trigger-exit"), c.zoneHearsExit ? 1 : 0);
  EXPECT_EQ(zoneProbe.Count("trigger-enter"), 1);
  EXPECT_EQ(World().ContactCount(), 0u);

  if (c.how == Leave::DestroyVisitor) return;
  // Coming back starts a new contact run.
  zone.SetActive(true);
  trigger.SetEnabled(true);
  visitor.SetActive(true);
  t.Frames(2);
  EXPECT_EQ(zoneProbe.Count("trigger-enter"), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LeavingTrigger,
    ::testing::Values(LeaveCase{"DeactivateTrigger", Leave::DeactivateTrigger, false, true},
                      LeaveCase{"DisableTriggerCollider", Leave::DisableTriggerCollider, true,
                                true},
                      LeaveCase{"DestroyVisitor", Leave::DestroyVisitor, true, false},
                      LeaveCase{"DeactivateVisitor", Leave::DeactivateVisitor, true, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(PhysicsTest, GrowingSphereIsSeenAtOnceAndTouchesInTheNextStep) {
  SceneObject& blast = Object("Blast", Vec3(0.0f));
  auto& sphere = blast.AddComponent<SphereCollider>();
  sphere.SetRadius(0.5f);
  sphere.SetTrigger(true);
  auto& blastProbe = blast.AddComponent<ContactProbe>();
  SceneObject& person = Object("Person", Vec3(3.0f, 0.0f, 0.0f));  // near face at x = 2.5
  Box(person, Vec3(1.0f));
  Body(person, true);
  t.Frames(3);
  EXPECT_TRUE(blastProbe.events.empty());
  EXPECT_FALSE(World().Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 3.0f).has_value());

  sphere.SetRadius(2.6f);
  // Rays and overlaps see the new size before any step.
  const auto hit = World().Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 3.0f);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, &sphere);
  EXPECT_NEAR(hit->distance, 2.4f, 1e-3f);
  const std::vector<Collider*> near = World().OverlapSphere(Vec3(0.0f, 2.55f, 0.0f), 0.1f);
  EXPECT_EQ(near, std::vector<Collider*>{&sphere});

  t.Frames(1);
  EXPECT_EQ(blastProbe.events, std::vector<std::string>{"trigger-enter:Person"});
}

TEST_F(PhysicsTest, TweenedRadiusReachesWhatItGrowsOnto) {
  SceneObject& blast = Object("Blast", Vec3(0.0f));
  blast.SetTag("AccidentObject");
  auto& sphere = blast.AddComponent<SphereCollider>();
  sphere.SetRadius(0.5f);
  sphere.SetTrigger(true);
  SceneObject& person = Object("Person", Vec3(3.0f, 0.0f, 0.0f));
  Box(person, Vec3(1.0f));
  Body(person, true);
  auto& personProbe = person.AddComponent<ContactProbe>();
  Tween::Float(
      scene, [&] { return sphere.Radius(); }, [&](float r) { sphere.SetRadius(r); }, 4.0f, 1.0f)
      .SetEase(Ease::Linear);
  t.Frames(20);  // radius 2.25: not yet
  EXPECT_TRUE(personProbe.events.empty());
  t.Frames(20);
  EXPECT_EQ(personProbe.events, std::vector<std::string>{"trigger-enter:Blast"});
  EXPECT_EQ(personProbe.tags, std::vector<std::string>{"AccidentObject"});
}

TEST_F(PhysicsTest, FallingBallCollidesOnceAndComesToRestOnTheGround) {
  Ground();
  SceneObject& ball = Object("Ball", Vec3(0.0f, 3.0f, 0.0f));
  auto& sphere = ball.AddComponent<SphereCollider>();
  sphere.SetRadius(0.5f);
  Body(ball, false, 2.0f);
  auto& ballProbe = ball.AddComponent<ContactProbe>();
  auto& groundProbe = scene.Find("Ground")->AddComponent<ContactProbe>();

  t.Frames(150);
  EXPECT_EQ(ballProbe.events, std::vector<std::string>{"collision-enter:Ground"});
  EXPECT_EQ(groundProbe.events, std::vector<std::string>{"collision-enter:Ball"});
  EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.02f);
  // The ball's view: the ground is static, the normal points up at the ball.
  const Collision& seen = ballProbe.lastCollision;
  EXPECT_EQ(seen.object, scene.Find("Ground"));
  EXPECT_EQ(seen.rigidbody, nullptr);
  EXPECT_EQ(seen.thisCollider, &sphere);
  ASSERT_FALSE(seen.contacts.empty());
  EXPECT_NEAR(seen.contacts.front().normal.y, 1.0f, 1e-3f);
  EXPECT_NEAR(seen.contacts.front().point.y, 0.0f, 0.02f);
  // The ground's view: the same contact, the other way round.
  ASSERT_FALSE(groundProbe.lastCollision.contacts.empty());
  EXPECT_NEAR(groundProbe.lastCollision.contacts.front().normal.y, -1.0f, 1e-3f);
  EXPECT_EQ(groundProbe.lastCollision.rigidbody, ball.GetComponent<Rigidbody>());

  // Lifted off by code, the ball leaves the ground: one exit each.
  ball.GetComponent<Rigidbody>()->SetPosition(Vec3(0.0f, 5.0f, 0.0f));
  t.Frames(1);
  EXPECT_EQ(ballProbe.Count("collision-exit"), 1);
  EXPECT_EQ(groundProbe.Count("collision-exit"), 1);
}

TEST_F(PhysicsTest, CollidersOnChildObjectsMakeOneBodyAndBothObjectsHearContacts) {
  SceneObject& zone = Object("Zone", Vec3(0.0f, -1.0f, 0.0f));
  Box(zone, Vec3(4.0f, 1.0f, 4.0f), true);
  auto& zoneProbe = zone.AddComponent<ContactProbe>();
  Ground(0, -3.0f);

  SceneObject& cart = Object("Cart", Vec3(0.0f, 2.0f, 0.0f));
  auto& body = Body(cart, false);
  Box(cart, Vec3(1.0f, 0.5f, 1.0f));
  SceneObject& wheel = Object("Wheel", Vec3(0.0f, 1.5f, 0.0f), &cart);
  auto& wheelCollider = wheel.AddComponent<SphereCollider>();
  wheelCollider.SetRadius(0.25f);
  auto& cartProbe = cart.AddComponent<ContactProbe>();
  auto& wheelProbe = wheel.AddComponent<ContactProbe>();

  t.Frames(1);
  EXPECT_EQ(World().BodyCount(), 1u);
  EXPECT_EQ(wheelCollider.AttachedRigidbody(), &body);
  t.Frames(60);  // falls through the zone onto the ground below
  EXPECT_EQ(cartProbe.Count("trigger-enter:Zone"), 2);  // its own box and the wheel's sphere
  EXPECT_EQ(wheelProbe.Count("trigger-enter:Zone"), 1);
  EXPECT_EQ(zoneProbe.Count("trigger-enter:Wheel"), 1);
  EXPECT_EQ(zoneProbe.Count("trigger-enter:Cart"), 1);
  // The wheel rides along: its object is a child of the written-back cart.
  EXPECT_LT(wheel.GetTransform().Position().y, -1.0f);
  EXPECT_NEAR(glm::length(wheel.GetTransform().Position() - cart.GetTransform().Position()), 0.5f,
              1e-4f);
}

}  // namespace
}  // namespace rl::test

namespace rl::test {
namespace {

/// Disables the other collider the moment it enters.
class Bouncer final : public Behaviour {
  RL_BEHAVIOUR(Bouncer, Behaviour)

 public:
  void OnTriggerEnter(Collider& other) override { other.SetEnabled(false); }
};
RL_DEFINE_BEHAVIOUR(Bouncer)

TEST_F(PhysicsTest, ACallbackThatEndsTheContactLeavesEverySideWithEnterAndExitPaired) {
  SceneObject& zone = Object("Zone", Vec3(0.0f));
  Box(zone, Vec3(2.0f), true);  // enters the world first: its side hears of contacts first
  auto& zoneProbe = zone.AddComponent<ContactProbe>();
  zone.AddComponent<Bouncer>();
  SceneObject& visitor = Object("Visitor", Vec3(0.0f));
  auto& visitorCollider = Box(visitor, Vec3(1.0f));
  Body(visitor, true);
  auto& visitorProbe = visitor.AddComponent<ContactProbe>();

  t.Frames(3);
  const std::vector<std::string> zoneRun = {"trigger-enter:Visitor", "trigger-exit:Visitor"};
  EXPECT_EQ(zoneProbe.events, zoneRun);
  // The visitor's side was pre-empted before its enter: it hears neither.
  EXPECT_TRUE(visitorProbe.events.empty());
  EXPECT_FALSE(visitorCollider.Enabled());
  EXPECT_EQ(World().ContactCount(), 0u);
}

}  // namespace
}  // namespace rl::test
