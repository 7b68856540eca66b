/*
 * Checks the humanoid rig in a RagdollScene: its bones and bodies are there, animator bools switch
 * its motions on and off, and it gets up after being ragdolled. The tests drive the figure through
 * its animator and helper, step the simulation by frames, then read the state back, so a change is
 * checked only after at least one frame has run.
 */
#include <gtest/gtest.h>

#include "RagdollFixture.h"

namespace rl::test {
namespace {

TEST(HumanoidRigPrefab, HasEveryBoneRoleAndABodyOnEachLimb) {
  RagdollScene s;
  for (std::size_t i = 0; i < kHumanBoneCount; ++i) {
    EXPECT_NE(s.rig->Bone(static_cast<HumanBone>(i)), nullptr)
        << HumanBoneName(static_cast<HumanBone>(i));
  }
  for (HumanBone bone :
       {HumanBone::Hips, HumanBone::Chest, HumanBone::Head, HumanBone::LeftUpperArm,
        HumanBone::RightLowerArm, HumanBone::LeftUpperLeg, HumanBone::RightLowerLeg}) {
    EXPECT_NE(s.rig->Bone(bone)->GetComponent<Rigidbody>(), nullptr) << HumanBoneName(bone);
  }
  // Standing on the ground: the feet just above it, the head about 1.7 units up.
  s.t.Frames(1);
  EXPECT_NEAR(s.BoneT(HumanBone::LeftFoot).Position().y, 5.08f, 0.05f);
  EXPECT_NEAR(s.BoneT(HumanBone::Head).Position().y, 5.0f + 1.5f, 0.1f);
}

TEST(HumanoidRigPrefab, EachGameFlagLeadsToItsMotionAndBack) {
  struct Case {
    const char* flag;
    const char* state;
  };
  const Case cases[] = {{"IsRunning", "Run"}, {"IsDance", "Dance"}, {"isFalling", "Fall"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    // A new scene for each flag, so that no bool or fade left by one case reaches the next.
    RagdollScene s;
    s.t.Frames(2);
    EXPECT_EQ(s.animator->CurrentState(), "Idle");
    s.animator->SetBool(c.flag, true);
    s.t.Frames(1);
    EXPECT_EQ(s.animator->CurrentState(), c.state);
    s.t.Frames(60);
    s.animator->SetBool(c.flag, false);
    s.t.Frames(1);
    EXPECT_EQ(s.animator->CurrentState(), "Idle");
  }
}

TEST(HumanoidRigPrefab, TheGetUpPlaysOnceAndEndsStanding) {
  RagdollScene s;
  s.t.Frames(2);
  s.helper->SetRagdolled(true);
  s.t.Frames(60);
  s.helper->SetRagdolled(false);
  s.t.Frames(1);
  EXPECT_EQ(s.animator->CurrentState(), "GetUpFromBack");
  // One frame of the get-up has passed already, so this ends at frame 66 of 70, still inside the
  // clip; the 35 after it end at frame 101.
  s.t.Frames(65);  // the 1.4 s clip lasts 70 frames of 0.02 s; then the fade back to idle
  EXPECT_EQ(s.animator->CurrentState(), "GetUpFromBack");
  s.t.Frames(35);
  EXPECT_EQ(s.animator->CurrentState(), "Idle");
  EXPECT_EQ(s.helper->State(), game::RagdollState::Animated);
  // Measured from the body, so the check holds wherever the fall left the figure.
  EXPECT_NEAR(s.BoneT(HumanBone::Head).Position().y - s.body->GetTransform().Position().y, 1.5f,
              0.1f);
}

}  // namespace
}  // namespace rl::test
