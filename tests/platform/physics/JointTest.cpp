/*
 * Loads scenes and broken assets from the test data folder and checks jointed bodies over several
 * seconds of simulation. The chain tests record where each joint sits at rest, let the chain fall,
 * and measure how far the two sides drift apart or how far hinges turn. The determinism test steps
 * two separately built engines side by side and compares their poses as raw bytes. The last group
 * loads files with one bad field and inspects the error text.
 */
#include <cstring>

#include "PhysicsFixture.h"
#include "platform/core/AssetError.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/TemplateRef.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/RegisterPhysics.h"
#include "platform/tween/Tween.h"

namespace rl::test {
namespace {

/// A scene built from an asset file in this folder's data.
struct AssetScene {
  // Declared before the scene pointer, which points into this engine and is valid only as long as
  // it lives.
  TestEngine t{0.02f, RL_TEST_DATA_DIR};
  Scene* scene = nullptr;

  explicit AssetScene(const char* name) {
    // Behaviour types go into the registry before the asset is loaded, so that the loader can
    // resolve the ones the file uses.
    RegisterPhysicsBehaviours(t.engine->Registry());
    t.engine->Registry().Register<ContactProbe>();
    scene = &t.NewScene();
    scene->InstantiateAll(*t.engine->GetResources().Load(name));
  }
  std::vector<Joint*> Joints() const {
    return scene->Find("Chain")->GetComponentsInChildren<Joint>();
  }
};

/// The world position the joint holds, as each of its two bodies sees it.
struct Ends {
  Vec3 onA;
  Vec3 onB;
};
// The joint must have a connected body, since it is dereferenced here. anchorInB has to be taken
// at rest: computed from the current pose, both ends would coincide by construction and a torn
// joint would go unseen.
Ends EndsOf(const Joint& joint, const Vec3& anchorInB) {
  const Transform& a = joint.Owner().GetTransform();
  const Transform& b = joint.ConnectedBody()->GetTransform();
  return {a.TransformPoint(joint.Anchor()), b.TransformPoint(anchorInB)};
}

TEST(Joints, ChainDescribedInDataStaysConnectedAfterFalling) {
  AssetScene s("Chain");
  std::vector<Joint*> joints = s.Joints();
  ASSERT_EQ(joints.size(), 4u);
  std::vector<Vec3> anchorsInB;
  for (Joint* j : joints) {
    ASSERT_NE(j->ConnectedBody(), nullptr);
    // The anchor goes from the owner's space to the world and then into the connected body's
    // space. This happens before the first frame, while the chain still has its authored pose.
    anchorsInB.push_back(j->ConnectedBody()->GetTransform().InverseTransformPoint(
        j->Owner().GetTransform().TransformPoint(j->Anchor())));
  }
  s.t.Frames(1);
  for (Joint* j : joints) EXPECT_TRUE(j->IsConnected());

  float lowest = 100.0f;
  for (int frame = 0; frame < 200; ++frame) {
    s.t.Frames(1);
    for (std::size_t i = 0; i < joints.size(); ++i) {
      const Ends ends = EndsOf(*joints[i], anchorsInB[i]);
      // Checked every frame, not just at the end, so a joint that stretches on impact and then
      // recovers still fails.
      ASSERT_LT(glm::length(ends.onA - ends.onB), 0.05f) << "joint " << i << " frame " << frame;
    }
    for (Joint* j : joints) {
      // The chain may mix joint kinds; those that are not hinges give null here and have only
      // their anchors checked.
      if (auto* hinge = dynamic_cast<HingeJoint*>(j)) {
        ASSERT_LE(std::abs(hinge->Angle()), 33.0f) << "frame " << frame;
      }
    }
  }
  // Gathered after the last frame only, so it describes the settled chain. The start value of 100
  // is merely higher than the chain can be.
  for (Joint* j : joints) lowest = std::min(lowest, j->Owner().GetTransform().Position().y);
  EXPECT_LT(lowest, 0.5f);  // it fell onto the ground
  EXPECT_GT(lowest, 0.0f);  // and did not sink into it
}

TEST(Joints, KinematicRoundTripKeepsTheRestPose) {
  AssetScene s("Chain");
  std::vector<Rigidbody*> bodies = s.scene->Find("Chain")->GetComponentsInChildren<Rigidbody>();
  for (Rigidbody* b : bodies) b->SetKinematic(true);
  s.t.Frames(20);  // held up in the air, like an animated ragdoll
  for (Rigidbody* b : bodies) b->SetKinematic(false);
  s.t.Frames(100);
  // This second hold begins in whatever pose the fall left, so the joints must survive being
  // released from a pose other than the one they were authored in.
  for (Rigidbody* b : bodies) b->SetKinematic(true);
  s.t.Frames(5);
  for (Rigidbody* b : bodies) b->SetKinematic(false);
  s.t.Frames(100);
  for (Joint* j : s.Joints()) {
    EXPECT_TRUE(j->IsConnected());
    if (auto* hinge = dynamic_cast<HingeJoint*>(j)) {
      EXPECT_LE(std::abs(hinge->Angle()), 33.0f);
    }
  }
}

/// Every object's local pose, to the bit.
void Snapshot(const SceneObject& o, std::vector<float>& out) {
  // Appends seven floats per object, parent before children. Two snapshots can be compared index
  // by index only if both scenes have the same hierarchy in the same order.
  const Transform& t = o.GetTransform();
  const Vec3& p = t.LocalPosition();
  const Quat& r = t.LocalRotation();
  out.insert(out.end(), {p.x, p.y, p.z, r.w, r.x, r.y, r.z});
  for (const auto& child : o.Children()) Snapshot(*child, out);
}

std::vector<float> Snapshot(const Scene& scene) {
  std::vector<float> out;
  for (const auto& root : scene.Roots()) Snapshot(*root, out);
  return out;
}

/// The chain, a stack of crates, balls and a kinematic sweeper driven by a tween.
void BuildBusyScene(AssetScene& s) {
  // Positions, masses and speeds vary with the index, to give many uneven contacts. Crate 3, for
  // example, starts at y = 3.53 and z = 0.3 with mass 2.5. Nothing here is random, so two calls
  // build equal scenes.
  Scene& scene = *s.scene;
  for (int i = 0; i < 6; ++i) {
    SceneObject& crate = scene.CreateObject("Crate");
    crate.GetTransform().SetPosition(Vec3(2.0f, 0.5f + 1.01f * float(i), 0.3f * float(i % 2)));
    crate.AddComponent<BoxCollider>();
    crate.AddComponent<Rigidbody>().SetMass(1.0f + 0.5f * float(i));
  }
  for (int i = 0; i < 4; ++i) {
    SceneObject& ball = scene.CreateObject("Ball");
    ball.GetTransform().SetPosition(
        Vec3(-1.0f + 0.7f * float(i), 6.0f + float(i), 0.1f * float(i)));
    ball.AddComponent<SphereCollider>().SetRadius(0.3f);
    ball.AddComponent<Rigidbody>().SetVelocity(Vec3(0.5f, 0.0f, -0.2f * float(i)));
  }
  SceneObject& sweeper = scene.CreateObject("Sweeper");
  sweeper.GetTransform().SetPosition(Vec3(-6.0f, 0.5f, 0.0f));
  sweeper.AddComponent<BoxCollider>().SetSize(Vec3(0.5f, 1.0f, 3.0f));
  sweeper.AddComponent<Rigidbody>().SetKinematic(true);
  // Three seconds are 150 frames, so the sweep along x from -6 to 6 passes the balls and the
  // crates at x = 2 and ends well within the 250 frames compared.
  Tween::Move(sweeper, Vec3(6.0f, 0.5f, 0.0f), 3.0f);
}

TEST(Determinism, TwoRunsOfTheSameSceneGiveBitIdenticalPoses) {
  AssetScene first("Chain");
  AssetScene second("Chain");
  BuildBusyScene(first);
  BuildBusyScene(second);
  for (int frame = 0; frame < 250; ++frame) {
    // The two engines take turns within one process, so state leaking from one world into the
    // other could also show up as a difference.
    first.t.Frames(1);
    second.t.Frames(1);
    const std::vector<float> a = Snapshot(*first.scene);
    const std::vector<float> b = Snapshot(*second.scene);
    // Equal sizes are asserted first because memcmp reads a's byte count from both buffers.
    // Comparing bytes is stricter than comparing floats: 0.0 and -0.0 count as different.
    ASSERT_EQ(a.size(), b.size());
    ASSERT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0) << "frame " << frame;
  }
  // The scene did move: the sweeper crossed it and things fell.
  EXPECT_GT(first.scene->Find("Sweeper")->GetTransform().Position().x, 5.9f);
}

// The three strings are searched for separately in the message, so its wording around them may
// change. The file string also names the test case, so it must be unique and usable as a test
// name.
struct BadCase {
  const char* file;
  const char* field;
  const char* problem;
};

class BadPhysicsData : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadPhysicsData, IsRefusedNamingTheFileTheFieldAndTheProblem) {
  const BadCase& c = GetParam();
  TestEngine t{0.02f, RL_TEST_DATA_DIR};
  RegisterPhysicsBehaviours(t.engine->Registry());
  try {
    t.engine->GetResources().Load(std::string("bad/") + c.file);
    FAIL() << "bad data was accepted";
  } catch (const AssetError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find(c.file), std::string::npos) << what;
    EXPECT_NE(what.find(c.field), std::string::npos) << what;
    EXPECT_NE(what.find(c.problem), std::string::npos) << what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadPhysicsData,
    ::testing::Values(BadCase{"CapsuleDirection", "direction", "\"W\""},
                      BadCase{"SphereRadius", "radius", "must be greater than 0, got -1"},
                      BadCase{"BodyMass", "mass", "must be greater than 0, got 0"},
                      BadCase{"BoxSize", "size", "every size must be greater than 0"},
                      BadCase{"Bounciness", "bounciness", "must be from 0 to 1, got 2"},
                      BadCase{"Drag", "drag", "must not be negative, got -0.5"}),
    [](const auto& param) { return std::string(param.param.file); });

}  // namespace
}  // namespace rl::test
