/*
 * Drives single rigid bodies through whole fixed steps and compares the outcome with closed-form
 * motion: blast impulses, free fall, drag and kinematic pushing. Other tests flip a body's state
 * (kinematic, asleep, disabled, gravity reversed) and check that the world reacts. Each test
 * places objects, adds colliders and bodies, then advances time with t.Frames, where 50 frames
 * make one second. Velocities can be read straight after a call, while positions are read back
 * from the object's transform once frames have run.
 */
#include "PhysicsFixture.h"

namespace rl::test {
namespace {

struct BlastCase {
  const char* name;
  Vec3 bodyAt;
  float upwardsModifier;
  bool kinematic;
  Vec3 velocity;  ///< expected at once: strength x falloff / mass along the push
};

class Explosion : public PhysicsTest, public ::testing::WithParamInterface<BlastCase> {};

// Strength 10 at the origin with radius 4, on a body of mass 2.
TEST_P(Explosion, PushFallsLinearlyToTheRadius) {
  // Worked for the centre case: full strength 10 over mass 2 gives 5 units per second, and ten
  // steps of 0.02 s carry the crate 1 unit up. Gravity is off so that the blast is the only cause
  // of motion.
  const BlastCase& c = GetParam();
  SceneObject& o = Object("Crate", c.bodyAt);
  Box(o, Vec3(0.5f));
  auto& body = Body(o, c.kinematic, 2.0f);
  body.SetUseGravity(false);
  body.AddExplosionForce(10.0f, Vec3(0.0f), 4.0f, c.upwardsModifier);
  ExpectNear(c.velocity, body.Velocity(), 1e-4f);
  t.Frames(10);
  ExpectNear(c.bodyAt + c.velocity * (10 * kStep), o.GetTransform().Position(), 1e-3f);
}

// The modifier of 2 tilts the push from (2, 0, 0) to (2, 2, 0), which is 45 degrees. The speed
// stays at 2.5, since falloff still uses the real distance of 2, so each axis gets 2.5 / sqrt(2),
// about 1.77.
const float kDiagonal = 2.5f / std::sqrt(2.0f);
INSTANTIATE_TEST_SUITE_P(
    Table, Explosion,
    ::testing::Values(BlastCase{"AtTheCentreStraightUp", Vec3(0.0f), 0.0f, false, Vec3(0, 5, 0)},
                      BlastCase{"AtHalfTheRadius", Vec3(2, 0, 0), 0.0f, false, Vec3(2.5f, 0, 0)},
                      BlastCase{"AtTheRadius", Vec3(0, 0, 4), 0.0f, false, Vec3(0.0f)},
                      BlastCase{"BeyondTheRadius", Vec3(6, 0, 0), 0.0f, false, Vec3(0.0f)},
                      BlastCase{"UpwardsModifierLifts", Vec3(2, 0, 0), 2.0f, false,
                                Vec3(kDiagonal, kDiagonal, 0.0f)},
                      BlastCase{"KinematicNeverMoves", Vec3(2, 0, 0), 0.0f, true, Vec3(0.0f)}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(PhysicsTest, KinematicSwitchWorksBothWaysAgainAndAgain) {
  SceneObject& o = Object("Bone", Vec3(0.0f, 10.0f, 0.0f));
  Box(o, Vec3(0.5f));
  auto& body = Body(o, true);  // enters the world without mass, like a ragdoll bone
  t.Frames(10);
  // Compared exactly, not within a tolerance: a kinematic body's object must not pick up even
  // rounding from the simulation.
  EXPECT_EQ(o.GetTransform().Position(), Vec3(0.0f, 10.0f, 0.0f));

  for (int round = 0; round < 2; ++round) {
    body.SetKinematic(false);
    // Each round falls from rest for half a second, which gives about 1.2 units and 4.9 units per
    // second. The same limits fit the second round only because the switch back to kinematic
    // cleared the velocity.
    const float start = o.GetTransform().Position().y;
    t.Frames(25);
    EXPECT_LT(o.GetTransform().Position().y, start - 1.0f) << "round " << round;
    EXPECT_LT(body.Velocity().y, -4.0f);

    body.SetKinematic(true);
    const Vec3 stopped = o.GetTransform().Position();
    t.Frames(10);
    EXPECT_EQ(o.GetTransform().Position(), stopped) << "round " << round;
    EXPECT_EQ(body.Velocity(), Vec3(0.0f));
  }
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsObjectAndPushesDynamicOnes) {
  Ground();
  SceneObject& pusher = Object("Pusher", Vec3(-3.0f, 0.5f, 0.0f));
  Box(pusher, Vec3(1.0f));
  auto& pusherBody = Body(pusher, true);
  SceneObject& crate = Object("Crate", Vec3(0.0f, 0.5f, 0.0f));
  Box(crate, Vec3(1.0f));
  Body(crate, false);
  t.Frames(5);
  for (int i = 0; i < 50; ++i) {
    pusher.GetTransform().Translate(Vec3(0.08f, 0.0f, 0.0f));  // 4 units per second
    t.Frames(1);
  }
  // 50 moves of 0.08 bring the pusher from -3 to 1. Nobody sets its velocity: it is derived from
  // the movement of its object, 0.08 / 0.02 = 4.
  EXPECT_NEAR(pusherBody.Position().x, 1.0f, 1e-4f);
  EXPECT_NEAR(pusherBody.Velocity().x, 4.0f, 1e-2f);
  // The pusher's front face ends at 1.5 and the crate is half a unit deep to its centre, so a
  // crate pushed without overlap is at 2.0 or beyond. The limit leaves 0.2 for contact softness.
  EXPECT_GT(crate.GetTransform().Position().x, 1.8f);  // shoved ahead of it
}

TEST_F(PhysicsTest, GravityDragAndVelocityOfAFreeBody) {
  SceneObject& o = Object("Stone", Vec3(0.0f, 100.0f, 0.0f));
  o.AddComponent<SphereCollider>();
  auto& body = Body(o, false);
  t.Frames(50);  // one second of free fall
  EXPECT_NEAR(body.Velocity().y, -9.81f, 1e-3f);

  body.SetUseGravity(false);
  // Replaces the whole velocity, so the 9.81 of falling speed is gone and y must stay at zero from
  // here on.
  body.SetVelocity(Vec3(3.0f, 0.0f, 0.0f));
  body.SetDrag(1.0f);
  t.Frames(50);  // speed falls as e^(-drag x seconds)
  // The tolerance is tight enough to tell true exponential decay, 1.104, from a plain factor of
  // 0.98 per step, which would give about 1.093.
  EXPECT_NEAR(body.Velocity().x, 3.0f * std::exp(-1.0f), 1e-3f);
  EXPECT_NEAR(body.Velocity().y, 0.0f, 1e-5f);
}

}  // namespace
}  // namespace rl::test

namespace rl::test {
namespace {

TEST_F(PhysicsTest, RemovingTheGroundWakesWhatSleepsOnItAndDisabledBodiesLeaveStaticColliders) {
  SceneObject& ground = Ground();
  SceneObject& crate = Object("Crate", Vec3(0.0f, 0.5f, 0.0f));
  Box(crate, Vec3(1.0f));
  auto& body = Body(crate, false);
  t.Frames(200);  // four seconds: at rest, then asleep
  ASSERT_TRUE(body.IsSleeping());
  ground.SetActive(false);
  t.Frames(25);
  // Half a second of falling takes the crate from 0.5 to about -0.75. A body left asleep would
  // still hang at 0.5.
  EXPECT_LT(crate.GetTransform().Position().y, -0.5f);

  // Without its body the crate's box stays where it is, as a static collider.
  body.SetEnabled(false);
  // Taken after the body is disabled, then compared exactly, because nothing may move the crate
  // any more. The ray starts 5 units above this point, and the ground is inactive, so the crate's
  // own box is what it can hit.
  const Vec3 left = crate.GetTransform().Position();
  t.Frames(10);
  EXPECT_EQ(crate.GetTransform().Position(), left);
  EXPECT_EQ(crate.GetComponent<BoxCollider>()->AttachedRigidbody(), nullptr);
  const auto hit = World().Raycast(left + Vec3(0, 5, 0), Vec3(0, -1, 0));
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(&hit->collider->Owner(), &crate);
  EXPECT_EQ(World().BodyCount(), 0u);
}

}  // namespace
}  // namespace rl::test

namespace rl::test {
namespace {

TEST_F(PhysicsTest, NewGravityReachesSleepingBodies) {
  Ground();
  SceneObject& crate = Object("Crate", Vec3(0.0f, 0.5f, 0.0f));
  Box(crate, Vec3(1.0f));
  auto& body = Body(crate, false);
  t.Frames(200);
  ASSERT_TRUE(body.IsSleeping());
  // Gravity is turned upwards because a crate resting on the ground would show no movement under a
  // stronger downward pull. If the change did not wake the body, it would stay at 0.5.
  World().SetGravity(Vec3(0.0f, 9.81f, 0.0f));
  t.Frames(25);
  EXPECT_GT(crate.GetTransform().Position().y, 1.5f);  // 0.5 + 9.81 x 0.5^2 / 2
}

TEST_F(PhysicsTest, ColliderOnAnAnimatedChildOfAKinematicBodyFollowsTheChild) {
  SceneObject& zone = Object("Zone", Vec3(3.0f, 0.0f, 0.0f));
  Box(zone, Vec3(1.0f), true);
  auto& zoneProbe = zone.AddComponent<ContactProbe>();
  SceneObject& hero = Object("Hero", Vec3(0.0f));
  Body(hero, true);
  SceneObject& hand = Object("Hand", Vec3(0.0f, 0.0f, 0.0f), &hero);
  Box(hand, Vec3(0.5f));
  t.Frames(2);
  EXPECT_TRUE(zoneProbe.events.empty());
  // Only the child moves; the hero's own transform stays at the origin. The hand's box must
  // therefore be re-placed within its body, from -0.25..0.25 on x to 2.75..3.25, inside the zone's
  // 2.5..3.5. The event names the child, while the attached body is still the hero's.
  hand.GetTransform().SetLocalPosition(Vec3(3.0f, 0.0f, 0.0f));  // the arm reaches out
  t.Frames(1);
  EXPECT_EQ(zoneProbe.events, std::vector<std::string>{"trigger-enter:Hand"});
  EXPECT_EQ(zoneProbe.lastOther->AttachedRigidbody(), hero.GetComponent<Rigidbody>());
}

}  // namespace
}  // namespace rl::test
