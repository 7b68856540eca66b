#include <gtest/gtest.h>

#include "RagdollFixture.h"

namespace rl::test {

RL_DEFINE_BEHAVIOUR(PoseProbe)

namespace {

using game::RagdollState;

TEST(RagdollSwitch, StartsAnimatedWithEveryBoneKinematic) {
  RagdollScene s;
  s.t.Frames(3);
  EXPECT_EQ(s.helper->State(), RagdollState::Animated);
  EXPECT_FALSE(s.helper->Ragdolled());
  ASSERT_GE(s.Bodies().size(), 11u);
  for (Rigidbody* b : s.Bodies()) EXPECT_TRUE(b->IsKinematic()) << b->Owner().Name();
  EXPECT_TRUE(s.animator->Enabled());
  EXPECT_EQ(s.animator->CurrentState(), "Idle");
  EXPECT_EQ(s.helper->BodyParts().front().transform, &s.body->GetTransform());
}

TEST(RagdollSwitch, OnTheBodyGoesLimpAndFallsUnderGravity) {
  RagdollScene s;
  s.t.Frames(5);
  const Vec3 head = s.BoneT(HumanBone::Head).Position();
  const Vec3 hips = s.BoneT(HumanBone::Hips).Position();
  s.helper->SetRagdolled(true);
  EXPECT_EQ(s.helper->State(), RagdollState::Ragdolled);
  EXPECT_FALSE(s.animator->Enabled());
  for (Rigidbody* b : s.Bodies()) EXPECT_FALSE(b->IsKinematic()) << b->Owner().Name();

  s.t.Frames(150);  // 3 s: the body crumples onto the ground
  EXPECT_LT(s.BoneT(HumanBone::Head).Position().y, head.y - 0.8f);
  EXPECT_LT(s.BoneT(HumanBone::Hips).Position().y, hips.y - 0.4f);
  EXPECT_GT(s.BoneT(HumanBone::Head).Position().y, 5.0f - 0.05f);  // resting on it, not through
  // The bones stay joined: the head is still within a body's reach of the hips.
  EXPECT_LT(glm::length(s.BoneT(HumanBone::Head).Position() - s.BoneT(HumanBone::Hips).Position()),
            0.9f);

  // A second request changes nothing.
  s.helper->SetRagdolled(true);
  EXPECT_EQ(s.helper->State(), RagdollState::Ragdolled);
}

TEST(RagdollSwitch, OffMakesTheBonesKinematicAndPulsesTheGetUpFlagForOneEvaluation) {
  RagdollScene s;
  s.t.Frames(2);
  s.helper->SetRagdolled(true);
  s.t.Frames(100);
  s.helper->SetRagdolled(false);
  EXPECT_EQ(s.helper->State(), RagdollState::BlendToAnim);
  EXPECT_TRUE(s.helper->Ragdolled());  // still reads true while blending back
  EXPECT_TRUE(s.animator->Enabled());
  EXPECT_TRUE(s.animator->GetBool("GetUpFromBack"));
  EXPECT_NEAR(s.helper->RagdollingEndTime(), s.Now(), 1e-9);
  for (Rigidbody* b : s.Bodies()) EXPECT_TRUE(b->IsKinematic()) << b->Owner().Name();

  s.t.Frames(1);
  EXPECT_FALSE(s.animator->GetBool("GetUpFromBack"));
  EXPECT_EQ(s.animator->CurrentState(), "GetUpFromBack");
}

TEST(RagdollSwitch, OffWhileAnimatedDoesNothing) {
  RagdollScene s;
  s.t.Frames(2);
  s.helper->SetRagdolled(false);
  EXPECT_EQ(s.helper->State(), RagdollState::Animated);
  EXPECT_FALSE(s.animator->GetBool("GetUpFromBack"));
  EXPECT_DOUBLE_EQ(s.helper->RagdollingEndTime(), -100.0);
}

TEST(RagdollSwitch, BlendsFromTheRestPoseToTheAnimatedPoseAndIgnoresRequestsMeanwhile) {
  RagdollScene s;
  s.t.Frames(2);
  s.helper->SetRagdolled(true);
  s.t.Frames(100);
  s.helper->SetRagdolled(false);
  const std::vector<game::BodyPart> rest = s.helper->BodyParts();
  const double end = s.helper->RagdollingEndTime();
  const Transform* hips = &s.BoneT(HumanBone::Hips);

  int frames = 0;
  bool sawPartialBlend = false;
  while (s.helper->State() == RagdollState::BlendToAnim && frames < 200) {
    s.t.Frames(1);
    ++frames;
    if (frames == 10) {
      s.helper->SetRagdolled(true);  // ignored during the blend back
      EXPECT_EQ(s.helper->State(), RagdollState::BlendToAnim);
      for (Rigidbody* b : s.Bodies()) EXPECT_TRUE(b->IsKinematic());
    }
    const float amount =
        std::clamp(1.0f - static_cast<float>(s.Now() - end - s.helper->animToGetUpTransitionTime) /
                              s.helper->ragdollToAnimBlendTime,
                   0.0f, 1.0f);
    if (amount > 0.0f && amount < 1.0f) sawPartialBlend = true;
    // Replay the blend on the probe's animated pose: parts come parents first, each one slerped
    // from where its (already blended) parent carries it towards its rest rotation.
    const auto& parts = s.helper->BodyParts();
    std::vector<Quat> expected(parts.size());
    expected[0] = s.probe->rotations[0];
    for (std::size_t i = 1; i < parts.size(); ++i) {
      const Transform* parent = parts[i].transform->Parent();
      std::size_t p = 0;
      while (parts[p].transform != parent) ++p;
      const Quat local = parts[i].animated
                             ? glm::inverse(s.probe->rotations[p]) * s.probe->rotations[i]
                             : parts[i].restLocalRotation;
      expected[i] = glm::slerp(expected[p] * local, rest[i].storedRotation, amount);
      const Transform& t = *parts[i].transform;
      EXPECT_LT(AngleBetween(t.Rotation(), expected[i]), 0.05f)
          << "part " << i << " frame " << frames;
      if (&t == hips) {
        EXPECT_LT(
            glm::length(t.Position() - Lerp(s.probe->positions[i], rest[i].storedPosition, amount)),
            1e-3f);
      }
      if (amount == 1.0f) {
        EXPECT_LT(AngleBetween(t.Rotation(), rest[i].storedRotation), 0.05f);
      }
    }
  }
  EXPECT_TRUE(sawPartialBlend);
  EXPECT_EQ(s.helper->State(), RagdollState::Animated);
  // 0.05 s held, 0.5 s blending: the first frame at or after 0.55 s, 28 frames of 0.02 s.
  EXPECT_NEAR(frames, 28, 1);
  // Now the animator alone drives the bones again, and the switch works again.
  s.t.Frames(1);
  const auto& parts = s.helper->BodyParts();
  for (std::size_t i = 1; i < parts.size(); ++i) {
    EXPECT_LT(AngleBetween(parts[i].transform->Rotation(), s.probe->rotations[i]), 1e-3f);
  }
  // The shapes on the bones, which no clip poses, sit on their bones as they did on creation.
  std::size_t shapes = 0;
  for (const game::BodyPart& part : parts) {
    if (part.animated) continue;
    ++shapes;
    EXPECT_LT(AngleBetween(part.transform->LocalRotation(), part.restLocalRotation), 1e-3f)
        << part.object->Name();
  }
  EXPECT_GE(shapes, 15u);
  s.helper->SetRagdolled(true);
  EXPECT_EQ(s.helper->State(), RagdollState::Ragdolled);
}

TEST(RagdollSwitch, TheBlendBackTakesLongerInRealTimeInSlowMotion) {
  for (float scale : {1.0f, 0.5f}) {
    SCOPED_TRACE(scale);
    RagdollScene s;
    s.t.Frames(2);
    s.helper->SetRagdolled(true);
    s.t.Frames(60);
    s.t.engine->GetTime().SetTimeScale(scale);
    s.helper->SetRagdolled(false);
    int frames = 0;
    while (s.helper->State() != RagdollState::Animated && frames < 400) {
      s.t.Frames(1);
      ++frames;
    }
    EXPECT_NEAR(frames, 28.0f / scale, 1.5f);
  }
}

TEST(RagdollSwitch, TheRootLandsUnderTheHipsNoLowerThanTheFloorHeight) {
  EXPECT_FLOAT_EQ(game::RagdollHelper().lowestRootHeight, 4.896999f);
  struct Case {
    float lowest;
    float groundTop;
    bool withGround;
    float rootY;
  };
  const Case cases[] = {{4.896999f, 5.0f, false, 4.896999f},
                        {4.896999f, 3.0f, true, 4.896999f},
                        {4.896999f, 6.0f, true, 6.0f},
                        {0.0f, 0.0f, true, 0.0f},  // the shipped rig in a level on the ground
                        {0.0f, 2.0f, false, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lowest << " " << c.groundTop);
    RagdollScene s(c.groundTop, c.withGround);
    if (c.lowest == 0.0f) {
      EXPECT_EQ(s.helper->lowestRootHeight, 0.0f);
    }
    s.helper->lowestRootHeight = c.lowest;
    s.t.Frames(2);
    s.helper->SetRagdolled(true);
    // Shove the body sideways so the ragdoll comes to rest away from where the root stood.
    for (Rigidbody* b : s.Bodies()) b->SetVelocity(Vec3(2.0f, 0.0f, 1.0f));
    s.t.Frames(c.withGround ? 100 : 20);
    const Vec3 hipsAtRest = s.BoneT(HumanBone::Hips).Position();
    s.helper->SetRagdolled(false);
    s.t.Frames(1);
    const Vec3 root = s.body->GetTransform().Position();
    EXPECT_NEAR(root.y, c.rootY, 2e-3f);  // a ray meets a box within its collision margin
    EXPECT_NEAR(root.x, hipsAtRest.x, 0.05f);
    EXPECT_NEAR(root.z, hipsAtRest.z, 0.05f);
    EXPECT_GT(glm::length(Vec3(root.x, 0.0f, root.z)), 0.3f);
  }
}

// Switched off, the root turns about its own up axis by the angle, on the ground plane, from the
// animation's head-to-feet line to the one the ragdoll lay along: on a tilted root too.
TEST(RagdollSwitch, TheRootTurnsTheAnimationOntoTheLineTheRagdollLayAlong) {
  RagdollScene s;
  const Quat tilted = glm::angleAxis(glm::radians(30.0f), Vec3(1, 0, 0));
  s.body->GetTransform().SetRotation(tilted);
  s.t.Frames(2);
  s.helper->SetRagdolled(true);
  for (Rigidbody* b : s.Bodies()) b->SetVelocity(Vec3(2.0f, 0.0f, 1.0f));
  s.t.Frames(100);
  s.helper->SetRagdolled(false);
  const std::vector<game::BodyPart> rest = s.helper->BodyParts();
  s.t.Frames(1);

  const auto& parts = s.helper->BodyParts();
  auto index = [&](HumanBone bone) {
    std::size_t i = 0;
    while (parts[i].transform != &s.BoneT(bone)) ++i;
    return i;
  };
  const std::size_t head = index(HumanBone::Head);
  const std::size_t left = index(HumanBone::LeftFoot);
  const std::size_t right = index(HumanBone::RightFoot);
  auto lying = [&](const Vec3& h, const Vec3& l, const Vec3& r) {
    Vec3 d = h - 0.5f * (l + r);
    d.y = 0.0f;
    return glm::normalize(d);
  };
  // The probe saw the animated pose before the turn; the switch kept the ragdoll's.
  const Vec3 animated =
      lying(s.probe->positions[head], s.probe->positions[left], s.probe->positions[right]);
  const Vec3 ragdoll =
      lying(rest[head].storedPosition, rest[left].storedPosition, rest[right].storedPosition);
  const float angle = std::atan2(glm::cross(animated, ragdoll).y, glm::dot(animated, ragdoll));
  ASSERT_GT(std::abs(glm::degrees(angle)), 20.0f) << "the body must come to rest turned";
  const Quat expected = tilted * glm::angleAxis(angle, Vec3(0, 1, 0));
  EXPECT_LT(AngleBetween(s.body->GetTransform().Rotation(), expected), 0.5f);
}

}  // namespace
}  // namespace rl::test

namespace rl::test {
namespace {

TEST(RagdollSwitch, ABoneDestroyedMeanwhileIsLeftOutOfSwitchAndBlend) {
  RagdollScene s;
  s.t.Frames(2);
  s.scene->Destroy(s.BoneT(HumanBone::LeftLowerArm).Owner());
  s.t.Frames(1);
  s.helper->SetRagdolled(true);
  s.t.Frames(30);
  s.helper->SetRagdolled(false);
  s.t.Frames(40);
  EXPECT_EQ(s.helper->State(), game::RagdollState::Animated);
}

}  // namespace
}  // namespace rl::test
