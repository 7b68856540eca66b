/*
 * Checks how the animator moves a rig's bones from clips and a controller of states, bool
 * parameters and timed transitions. Most tests build an ArmBody, set a bool, run frames of 0.1 s
 * and compare the arm's roll with a value worked out from the clip or the fade. Setting a bool
 * only stores it; the state changes when a frame runs with the animator switched on. The last test
 * skips the scene and loads files straight from the library, comparing the parts of the error each
 * one raises.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/HumanoidRig.h"
#include "platform/animation/RegisterAnimation.h"
#include "platform/core/AssetError.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "tests/support/TestEngine.h"

namespace rl::test {
namespace {

/// Degrees between two rotations.
float AngleBetween(const Quat& a, const Quat& b) {
  // The dot product of two unit quaternions is the cosine of half the angle between them, hence
  // the doubling below: 90 degrees apart gives about 0.707, whose arc cosine is 45. The absolute
  // value is needed because q and -q are the same rotation, and the cap at 1 because rounding
  // slightly above it would make acos return NaN.
  const float d = std::min(1.0f, std::abs(glm::dot(a, b)));
  return glm::degrees(2.0f * std::acos(d));
}

/// A root with a rig and an animator on the arm controller, over a hips bone holding an arm;
/// frames of 0.1 s.
struct ArmBody {
  TestEngine t{0.1f, RL_TEST_DATA_DIR};
  // Declared after the engine whose log it captures, so it is made later and destroyed earlier.
  LogCapture log{t.engine->GetLog()};
  Scene* scene = nullptr;
  SceneObject* root = nullptr;
  SceneObject* hips = nullptr;
  SceneObject* arm = nullptr;
  Animator* animator = nullptr;

  explicit ArmBody(const char* controller = "animations/Arm") {
    RegisterAnimationBehaviours(t.engine->Registry());
    scene = &t.NewScene();
    root = &scene->CreateObject("Body");
    hips = &scene->CreateObject("Hips", root);
    // The height of 1 serves as the bind pose: tests read it back to see whether a clip has moved
    // the hips.
    hips->GetTransform().SetLocalPosition(Vec3(0.0f, 1.0f, 0.0f));
    arm = &scene->CreateObject("LeftUpperArm", hips);
    arm->GetTransform().SetLocalPosition(Vec3(-0.2f, 0.5f, 0.0f));
    root->AddComponent<HumanoidRig>();
    // The controller name must be set before the animator is added, because the controller is read
    // during the adding: a broken one is in the log before any frame has run. The raw pointer is
    // handed to a unique_ptr at once, and the root then owns the animator.
    auto* made = new Animator();
    made->controller = controller;
    animator = static_cast<Animator*>(&root->AddBehaviour(std::unique_ptr<Behaviour>(made)));
  }
  /// The arm's roll about z, degrees.
  float ArmRoll() const { return ToEulerDegrees(arm->GetTransform().LocalRotation()).z; }
};

TEST(Animator, FindsTheRigsBonesByRoleName) {
  ArmBody body;
  auto* rig = body.root->GetComponent<HumanoidRig>();
  EXPECT_EQ(rig->Bone(HumanBone::Hips), body.hips);
  EXPECT_EQ(rig->Bone(HumanBone::LeftUpperArm), body.arm);
  // No object with that name was made under the root, and a missing bone is a null pointer rather
  // than an error.
  EXPECT_EQ(rig->Bone(HumanBone::Head), nullptr);
  EXPECT_EQ(HumanBoneFromName("RightFoot"), HumanBone::RightFoot);
  EXPECT_EQ(HumanBoneFromName("Tail"), std::nullopt);
  // Each role must survive the trip to its name and back, which also shows that no two roles share
  // a name.
  for (std::size_t i = 0; i < kHumanBoneCount; ++i) {
    EXPECT_EQ(HumanBoneFromName(HumanBoneName(static_cast<HumanBone>(i))),
              static_cast<HumanBone>(i));
  }
}

TEST(Animator, BoolParametersByNameStartFalseAndKeepUnlistedNames) {
  ArmBody body;
  EXPECT_FALSE(body.animator->GetBool("Up"));
  EXPECT_FALSE(body.animator->GetBool("NeverSet"));
  body.animator->SetBool("Up", true);
  body.animator->SetBool("Unlisted", true);
  EXPECT_TRUE(body.animator->GetBool("Up"));
  EXPECT_TRUE(body.animator->GetBool("Unlisted"));
  body.animator->SetBool("Up", false);
  EXPECT_FALSE(body.animator->GetBool("Up"));
}

TEST(Animator, ATransitionOnABoolCrossFadesOverItsTime) {
  ArmBody body;
  body.t.Frames(2);
  EXPECT_EQ(body.animator->CurrentState(), "Rest");
  EXPECT_NEAR(body.ArmRoll(), 0.0f, 1e-3f);
  EXPECT_NEAR(body.hips->GetTransform().LocalPosition().y, 1.0f, 1e-5f);  // bind pose: no keys

  body.animator->SetBool("Up", true);
  // 0.4 s of fade at 0.1 s a frame: a quarter of the way each frame, from the pose shown.
  const float expected[] = {-22.5f, -45.0f, -67.5f, -90.0f, -90.0f};
  // The first value is a quarter of -90, and the fifth repeats the fourth to show that the roll
  // stays put once the fade is over.
  for (float roll : expected) {
    body.t.Frames(1);
    EXPECT_EQ(body.animator->CurrentState(), "Hold");
    EXPECT_NEAR(body.ArmRoll(), roll, 0.01f);
  }
  EXPECT_FLOAT_EQ(body.animator->FadeWeight(), 1.0f);
  // The Hold clip has keys for the hips, so here they have left the bind height of 1.
  EXPECT_NEAR(body.hips->GetTransform().LocalPosition().y, 2.0f, 1e-5f);

  // Back half way, then up again: the new fade starts from the half-way pose, without a jump.
  body.animator->SetBool("Up", false);
  // Two of the four frames of the fade back, so the arm is half way from -90 to 0.
  body.t.Frames(2);
  EXPECT_NEAR(body.ArmRoll(), -45.0f, 0.01f);
  body.animator->SetBool("Up", true);
  body.t.Frames(1);
  // A quarter of the 45 degrees still to go: -45 - 11.25 = -56.25. A fade starting again from the
  // rest pose would show -22.5 instead.
  EXPECT_NEAR(body.ArmRoll(), -45.0f - 0.25f * 45.0f, 0.01f);
}

TEST(Animator, ANonLoopingClipHoldsItsLastPoseAndALoopingOneWraps) {
  ArmBody held;
  held.animator->SetBool("Raise", true);
  held.t.Frames(1);  // 0.1 s into a 0.5 s clip, slerped between its two keys
  // One fifth of the clip has passed, and one fifth of -90 is -18.
  EXPECT_NEAR(held.ArmRoll(), -18.0f, 0.01f);
  // Two more seconds, far beyond the clip's 0.5 s, so that both a wrap and an early change of
  // state would show.
  held.t.Frames(20);
  EXPECT_EQ(held.animator->CurrentState(), "Raise");
  EXPECT_NEAR(held.ArmRoll(), -90.0f, 0.01f);
  // An end-of-clip transition waits for its bool too.
  held.animator->SetBool("Lower", true);
  held.t.Frames(1);
  EXPECT_EQ(held.animator->CurrentState(), "Rest");

  ArmBody looped;
  looped.animator->SetBool("Swing", true);
  looped.t.Frames(7);  // 0.7 s of a 0.5 s loop: 0.2 s into the second round
  // 0.2 s of 0.5 s is two fifths of the way to -90; a clip that held its last pose would show -90.
  EXPECT_NEAR(looped.ArmRoll(), -36.0f, 0.01f);
}

TEST(Animator, ClipsRunOnGameTime) {
  ArmBody body;
  body.t.engine->GetTime().SetTimeScale(0.5f);
  body.animator->SetBool("Raise", true);
  body.t.Frames(2);  // 0.2 s of real time, 0.1 s of game time
  // Two frames of 0.1 s at half speed: 2 * 0.1 * 0.5 = 0.1.
  EXPECT_NEAR(body.animator->StateTime(), 0.1f, 1e-4f);
}

TEST(Animator, ASwitchedOffAnimatorLeavesTheBonesWhereTheyAre) {
  ArmBody body;
  body.t.Frames(1);
  body.animator->SetEnabled(false);
  // Turned about two axes, a pose unlike those the other tests expect from the clips, so any write
  // by the animator would be noticed.
  const Quat placed = EulerDegrees(Vec3(30.0f, 0.0f, 10.0f));
  body.arm->GetTransform().SetLocalRotation(placed);
  body.hips->GetTransform().SetLocalPosition(Vec3(1.0f, 0.2f, 3.0f));
  // The bool is stored while the animator is off, and is acted on only after it is switched on
  // again.
  body.animator->SetBool("Up", true);
  body.t.Frames(10);
  EXPECT_LT(AngleBetween(body.arm->GetTransform().LocalRotation(), placed), 1e-3f);
  EXPECT_EQ(body.hips->GetTransform().LocalPosition(), Vec3(1.0f, 0.2f, 3.0f));
  EXPECT_EQ(body.animator->CurrentState(), "Rest");  // no transition while off

  // Switched on again it takes up the transition and fades from where the bones were left.
  body.animator->SetEnabled(true);
  body.t.Frames(1);
  EXPECT_EQ(body.animator->CurrentState(), "Hold");
  // One frame of 0.1 s into a fade of 0.4 s is a quarter of the way, measured from the placed
  // rotation and not from the rest pose.
  EXPECT_LT(AngleBetween(body.arm->GetTransform().LocalRotation(),
                         glm::slerp(placed, EulerDegrees(Vec3(0.0f, 0.0f, -90.0f)), 0.25f)),
            0.01f);
}

TEST(Animator, ABrokenControllerIsLoggedWithItsFileAndThePoseIsLeftAlone) {
  ArmBody body("animations/bad/UnknownState");
  // Asserted before any frame runs, and also guards the lines[0] lookups below against an empty
  // log.
  ASSERT_EQ(body.log.lines.size(), 1u);
  EXPECT_NE(body.log.lines[0].find("animations/bad/UnknownState.json"), std::string::npos);
  EXPECT_NE(body.log.lines[0].find("transitions[0].to"), std::string::npos);
  // A roll the animator did not set: were it still writing a pose, the three frames below would
  // overwrite it.
  body.arm->GetTransform().SetLocalRotation(EulerDegrees(Vec3(0.0f, 0.0f, 40.0f)));
  body.t.Frames(3);
  EXPECT_NEAR(body.ArmRoll(), 40.0f, 0.01f);
  // Without a usable controller there is no current state, and its name reads as empty.
  EXPECT_EQ(body.animator->CurrentState(), "");
}

TEST(Animator, ARigAddedAfterTheAnimatorIsStillDriven) {
  TestEngine t{0.1f, RL_TEST_DATA_DIR};
  RegisterAnimationBehaviours(t.engine->Registry());
  Scene& scene = t.NewScene();
  SceneObject& root = scene.CreateObject("Body");
  SceneObject& arm = scene.CreateObject("LeftUpperArm", &root);
  auto made = std::make_unique<Animator>();
  made->controller = "animations/Arm";
  auto& animator = static_cast<Animator&>(root.AddBehaviour(std::move(made)));
  // Added after the animator on purpose, so the animator cannot rely on finding a rig at the
  // moment it is added itself.
  root.AddComponent<HumanoidRig>();
  animator.SetBool("Raise", true);
  // One second, twice the length of the Raise clip, so the arm has reached its last key.
  t.Frames(10);
  EXPECT_NEAR(ToEulerDegrees(arm.GetTransform().LocalRotation()).z, -90.0f, 0.01f);
}

TEST(AnimationLibrary, BadFilesNameTheFileTheFieldAndTheFault) {
  TestEngine t{0.1f, RL_TEST_DATA_DIR};
  struct Case {
    const char* name;
    // Chooses the loader: true reads the name as a controller, false as a clip.
    bool controller;
    const char* file;
    // Empty where the error names no single field, as with a missing file or text that is not
    // valid JSON.
    const char* field;
    const char* problem;
  };
  // In the MissingClip case the error names the absent clip's file, not the controller that refers
  // to it. The path leading out of the asset folder has an empty problem text, which find matches
  // in any string, so that case checks only the error's type, file and field.
  const Case cases[] = {
      {"animations/bad/KeysOutOfOrder", false, "animations/bad/KeysOutOfOrder.json",
       "bones.LeftUpperArm.rotation[1]", "increase"},
      {"animations/bad/UnknownBone", false, "animations/bad/UnknownBone.json", "bones.Tail",
       "not a bone name"},
      {"animations/bad/ZeroLength", false, "animations/bad/ZeroLength.json", "length",
       "greater than 0"},
      {"animations/bad/KeyAfterEnd", false, "animations/bad/KeyAfterEnd.json",
       "bones.Head.rotation[0]", "outside the clip"},
      {"animations/bad/UnknownState", true, "animations/bad/UnknownState.json", "transitions[0].to",
       "no state named \"B\""},
      {"animations/bad/MissingClip", true, "animations/Missing.json", "", "no such asset file"},
      {"animations/bad/NegativeFade", true, "animations/bad/NegativeFade.json",
       "transitions[0].fade", "negative"},
      {"animations/bad/NoStates", true, "animations/bad/NoStates.json", "states", "at least one"},
      {"animations/bad/HugeLength", false, "animations/bad/HugeLength.json", "length",
       "1e+300 is too large"},
      {"animations/bad/Overflow", false, "animations/bad/Overflow.json", "", "not valid JSON"},
      {"../outside", false, "../outside.json", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new library for each case, so that nothing loaded by an earlier one can affect the result.
    AnimationLibrary library(t.engine->GetResources());
    try {
      if (c.controller) {
        library.Controller(c.name);
      } else {
        library.Clip(c.name);
      }
      // Reached only when the loader returned normally, which means the bad file was accepted.
      ADD_FAILURE() << "no error";
    } catch (const AssetError& e) {
      EXPECT_EQ(e.file, c.file);
      EXPECT_EQ(e.field, c.field);
      EXPECT_NE(e.problem.find(c.problem), std::string::npos) << e.problem;
    }
  }
}

}  // namespace
}  // namespace rl::test
