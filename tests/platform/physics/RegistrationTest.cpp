// Objects entering and leaving the world: what one of them takes with it, and what it leaves.

#include "PhysicsFixture.h"
#include "platform/physics/HingeJoint.h"

namespace rl::test {
namespace {

/// A kinematic box that stays where it is put.
SceneObject& Visitor(Scene& scene, const char* name, const Vec3& position) {
  SceneObject& o = scene.CreateObject(name);
  o.GetTransform().SetPosition(position);
  o.AddComponent<BoxCollider>().SetSize(Vec3(0.5f));
  o.AddComponent<Rigidbody>().SetKinematic(true);
  return o;
}

/// A body hanging by a hinge from the one before it, or from the world for the first.
Rigidbody& Link(Scene& scene, const char* name, const Vec3& position, Rigidbody* above) {
  SceneObject& o = scene.CreateObject(name);
  o.GetTransform().SetPosition(position);
  o.AddComponent<BoxCollider>().SetSize(Vec3(0.2f, 0.8f, 0.2f));
  auto& body = o.AddComponent<Rigidbody>();
  body.SetUseGravity(false);
  auto& hinge = o.AddComponent<HingeJoint>();
  hinge.SetAnchor(Vec3(0.0f, 0.5f, 0.0f));
  hinge.SetConnectedBody(above);
  return body;
}

// The leaving visitor is the second collider of one pair and the first of another, so both
// halves of the contact look-up are used.
TEST_F(PhysicsTest, ALeavingObjectEndsOnlyItsOwnContactsAndJoints) {
  SceneObject& zoneA = Object("ZoneA", Vec3(0.0f));
  Box(zoneA, Vec3(1.6f), true);
  auto& probeA = zoneA.AddComponent<ContactProbe>();
  SceneObject& leaving = Visitor(scene, "Leaving", Vec3(0.9f, 0.0f, 0.0f));
  SceneObject& zoneB = Object("ZoneB", Vec3(1.8f, 0.0f, 0.0f));
  Box(zoneB, Vec3(1.6f), true);
  auto& probeB = zoneB.AddComponent<ContactProbe>();
  Visitor(scene, "Staying", Vec3(-0.3f, 0.0f, 0.0f));

  Rigidbody& top = Link(scene, "Top", Vec3(0.0f, 10.0f, 5.0f), nullptr);
  Rigidbody& middle = Link(scene, "Middle", Vec3(0.0f, 9.0f, 5.0f), &top);
  Rigidbody& bottom = Link(scene, "Bottom", Vec3(0.0f, 8.0f, 5.0f), &middle);
  Rigidbody& other = Link(scene, "Other", Vec3(5.0f, 10.0f, 5.0f), nullptr);
  t.Frames(3);
  ASSERT_EQ(probeA.events,
            (std::vector<std::string>{"trigger-enter:Leaving", "trigger-enter:Staying"}));
  ASSERT_EQ(probeB.events, (std::vector<std::string>{"trigger-enter:Leaving"}));
  const std::size_t contacts = World().ContactCount();
  for (Rigidbody* b : {&top, &middle, &bottom, &other}) {
    ASSERT_TRUE(b->Owner().GetComponent<Joint>()->IsConnected()) << b->Owner().Name();
  }

  leaving.SetActive(false);
  middle.SetEnabled(false);
  EXPECT_EQ(probeA.Count("trigger-exit"), 1);
  EXPECT_EQ(probeB.Count("trigger-exit"), 1);
  EXPECT_EQ(World().ContactCount(), contacts - 2);
  const int staysBefore = probeA.stays;
  t.Frames(3);

  // The other pair goes on as it was: no exit, no second enter, a stay every step.
  EXPECT_EQ(probeA.events,
            (std::vector<std::string>{"trigger-enter:Leaving", "trigger-enter:Staying",
                                      "trigger-exit:Leaving"}));
  EXPECT_EQ(probeA.stays, staysBefore + 3);
  EXPECT_EQ(probeB.events,
            (std::vector<std::string>{"trigger-enter:Leaving", "trigger-exit:Leaving"}));
  EXPECT_EQ(World().ContactCount(), contacts - 2);
  // The joints that held the body that left are gone; the rest still hold.
  EXPECT_TRUE(top.Owner().GetComponent<Joint>()->IsConnected());
  EXPECT_FALSE(middle.Owner().GetComponent<Joint>()->IsConnected());
  EXPECT_FALSE(bottom.Owner().GetComponent<Joint>()->IsConnected());
  EXPECT_TRUE(other.Owner().GetComponent<Joint>()->IsConnected());

  // Coming back, the visitor is met afresh and the joints are made again.
  leaving.SetActive(true);
  middle.SetEnabled(true);
  t.Frames(2);
  EXPECT_EQ(probeA.Count("trigger-enter:Leaving"), 2);
  EXPECT_EQ(probeB.Count("trigger-enter:Leaving"), 2);
  EXPECT_EQ(World().ContactCount(), contacts);
  for (Rigidbody* b : {&top, &middle, &bottom, &other}) {
    EXPECT_TRUE(b->Owner().GetComponent<Joint>()->IsConnected()) << b->Owner().Name();
  }
}

// Leaving empties a slot; the lists close up once half of them are empty. Whatever is left
// must still be stepped, seen by rays and told of contacts, in any mix of leaving and coming.
TEST_F(PhysicsTest, ManyLeavingAndComingBackKeepTheRestWhole) {
  Ground();
  std::vector<SceneObject*> crates;
  for (int i = 0; i < 12; ++i) {
    SceneObject& crate = Object("Crate", Vec3(1.5f * float(i), 3.0f, 0.0f));
    Box(crate, Vec3(1.0f));
    Body(crate, false);
    crates.push_back(&crate);
  }
  t.Frames(1);
  ASSERT_EQ(World().ColliderCount(), 13u);
  ASSERT_EQ(World().BodyCount(), 12u);
  const int leaving[] = {3, 0, 11, 7, 5, 8, 1, 10};
  for (int i : leaving) crates[std::size_t(i)]->SetActive(false);
  const float heldAt = crates[0]->GetTransform().Position().y;  // one step into the fall
  EXPECT_EQ(World().ColliderCount(), 5u);
  EXPECT_EQ(World().BodyCount(), 4u);
  crates[7]->SetActive(true);
  EXPECT_EQ(World().BodyCount(), 5u);

  t.Frames(100);  // they fall onto the ground and come to rest there
  for (int i : {2, 4, 6, 7, 9}) {
    const Vec3 at = crates[std::size_t(i)]->GetTransform().Position();
    EXPECT_NEAR(at.y, 0.5f, 0.05f) << "crate " << i;
    const auto hit = World().Raycast(at + Vec3(0.0f, 5.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f));
    ASSERT_TRUE(hit.has_value()) << "crate " << i;
    EXPECT_EQ(&hit->collider->Owner(), crates[std::size_t(i)]);
  }
  for (int i : {0, 1, 3}) {
    EXPECT_EQ(crates[std::size_t(i)]->GetTransform().Position().y, heldAt);
    const Vec3 at = crates[std::size_t(i)]->GetTransform().Position();
    const auto hit = World().Raycast(at + Vec3(0.0f, 5.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->Owner().Name(), "Ground");
  }
}

enum class Side { Bone, TaggedBone, LimpBone, TopLevel, UnderPlainObject };

struct SeenCase {
  const char* name;
  Side side;
  bool seen;
};

class TriggerAndRig : public PhysicsTest, public ::testing::WithParamInterface<SeenCase> {};

// A person is a trigger volume on a kinematic body with the bones of its rig below it. Other
// triggers pass the bones by while they are animated and untagged; everything else they see.
TEST_P(TriggerAndRig, TriggersSeeEverythingButTheAnimatedBonesOfARig) {
  const SeenCase& c = GetParam();
  SceneObject& zone = Object("Zone", Vec3(0.0f));
  Box(zone, Vec3(4.0f), true);
  auto& zoneProbe = zone.AddComponent<ContactProbe>();

  // The person's volume reaches into the zone too; the bone stands inside both.
  SceneObject* parent = nullptr;
  if (c.side != Side::TopLevel) {
    parent = &Object("Person", Vec3(0.0f, 0.0f, 1.0f));
    if (c.side != Side::UnderPlainObject) {
      Box(*parent, Vec3(1.0f, 2.0f, 2.0f), true);
      Body(*parent, true);
    }
  }
  SceneObject& bone = Object("Bone", Vec3(0.0f, 0.0f, 0.5f), parent);
  if (c.side == Side::TaggedBone) bone.SetTag("AccidentObject");
  Box(bone, Vec3(0.3f));
  Rigidbody& body = Body(bone, c.side != Side::LimpBone);
  body.SetUseGravity(false);
  auto& boneProbe = bone.AddComponent<ContactProbe>();
  t.Frames(2);

  EXPECT_EQ(zoneProbe.Count("trigger-enter:Bone"), c.seen ? 1 : 0);
  EXPECT_EQ(boneProbe.Count("trigger-enter:Zone"), c.seen ? 1 : 0);
  // The person's own volume never hears of its bones either.
  if (parent != nullptr && c.side != Side::UnderPlainObject) {
    EXPECT_EQ(boneProbe.Count("trigger-enter:Person"), c.seen ? 1 : 0);
  }

  if (c.side != Side::Bone) return;
  // Thrown limp, the bone is a body like any other and the zone sees it.
  body.SetKinematic(false);
  t.Frames(2);
  EXPECT_EQ(zoneProbe.Count("trigger-enter:Bone"), 1);
  body.SetKinematic(true);
  t.Frames(2);
  EXPECT_EQ(zoneProbe.Count("trigger-exit:Bone"), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TriggerAndRig,
                         ::testing::Values(SeenCase{"AnimatedBone", Side::Bone, false},
                                           SeenCase{"TaggedBone", Side::TaggedBone, true},
                                           SeenCase{"LimpBone", Side::LimpBone, true},
                                           SeenCase{"TopLevelKinematic", Side::TopLevel, true},
                                           SeenCase{"KinematicUnderAPlainObject",
                                                    Side::UnderPlainObject, true}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace rl::test
