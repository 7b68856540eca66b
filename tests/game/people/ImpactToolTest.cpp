#include <gtest/gtest.h>

#include "RagdollFixture.h"
#include "game/people/Ally.h"
#include "game/people/RagdollImpactTool.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"

namespace rl::test {
namespace {

using game::RagdollState;
using game::StairDismount;
using Type = InputEvent::Type;

/// The rig with the impact tool on its root, seen by a main camera 3 units in front of its
/// chest, looking at it (screen 540 by 960 pixels: its centre is on the chest).
struct ToolScene : RagdollScene {
  StairDismount* tool = nullptr;
  Rigidbody* chest = nullptr;

  ToolScene() {
    SceneObject& eye = scene->CreateObject("Main Camera");
    eye.AddComponent<Camera>();
    chest = BoneT(HumanBone::Chest).Owner().GetComponent<Rigidbody>();
    const Vec3 aim = BoneT(HumanBone::Chest).Position() + Vec3(0.0f, 0.1f, 0.0f);
    eye.GetTransform().SetPosition(aim + Vec3(0.0f, 0.0f, -3.0f));
    tool = &body->AddComponent<StairDismount>();
  }
  void Push(Type type, Vec2 position = {270.0f, 480.0f}, Key key = Key::Space) {
    InputEvent e;
    e.type = type;
    e.position = position;
    e.key = key;
    t.engine->GetSystem<Input>().Push(e);
  }
  /// Where a world point shows on the screen of the unrotated camera.
  Vec2 OnScreen(const Vec3& world) const {
    const Vec3 d = world - Camera::Main(*scene)->GetTransform().Position();
    const float half = std::tan(glm::radians(30.0f));
    return {(d.x / d.z / (half * 540.0f / 960.0f) + 1.0f) * 270.0f,
            (d.y / d.z / half + 1.0f) * 480.0f};
  }
  void Click(Vec2 position = {270.0f, 480.0f}) {
    Push(Type::PointerDown, position);
    Push(Type::PointerUp, position);
  }
};

TEST(ImpactTool, TheFirstFrameMarksEveryBodyPart) {
  ToolScene s;
  s.t.Frames(1);
  for (Rigidbody* b : s.Bodies()) {
    EXPECT_NE(b->Owner().GetComponent<game::RagdollPartScript>(), nullptr) << b->Owner().Name();
  }
}

TEST(ImpactTool, AClickOnABodyPartKnocksTheBodyOverAndShovesThatPartAlongTheRay) {
  ToolScene s;
  s.t.Frames(3);
  EXPECT_EQ(s.tool->impactEndTime, 0.0f);  // nothing shoved before the first click
  const Vec3 chestBefore = s.BoneT(HumanBone::Chest).Position();
  s.Click();
  s.t.Frames(1);
  EXPECT_EQ(s.helper->State(), RagdollState::Ragdolled);
  EXPECT_EQ(s.tool->impactTarget.Get(), s.chest);
  EXPECT_LT(glm::length(s.tool->impact - Vec3(0.0f, 0.0f, 2.0f)), 1e-3f);
  EXPECT_NEAR(s.tool->impactEndTime, s.Now() + 0.15, 1e-5);
  s.t.Frames(7);  // 0.16 s of shoving away from the camera
  EXPECT_GT(s.BoneT(HumanBone::Chest).Position().z, chestBefore.z + 0.1f);
}

TEST(ImpactTool, AClickOnNothingChangesNothing) {
  ToolScene s;
  s.t.Frames(3);
  s.Click({5.0f, 955.0f});  // top-left corner: open sky
  s.t.Frames(1);
  EXPECT_EQ(s.helper->State(), RagdollState::Animated);
  EXPECT_EQ(s.tool->impactTarget.Get(), nullptr);
  EXPECT_EQ(s.tool->impactEndTime, 0.0f);
}

TEST(ImpactTool, SpaceLetsTheBodyBlendBackAndAClickThenOnlyShovesAKinematicPart) {
  ToolScene s;
  s.t.Frames(3);
  s.Click();
  s.t.Frames(30);
  s.Push(Type::KeyDown);
  s.Push(Type::KeyUp);
  s.t.Frames(1);
  EXPECT_EQ(s.helper->State(), RagdollState::BlendToAnim);

  s.Click(s.OnScreen(s.BoneT(HumanBone::Hips).Position()));
  s.t.Frames(1);
  EXPECT_EQ(s.helper->State(), RagdollState::BlendToAnim);  // not knocked over again
  ASSERT_NE(s.tool->impactTarget.Get(), nullptr);
  EXPECT_TRUE(s.tool->impactTarget->IsKinematic());
  EXPECT_NEAR(s.tool->impactEndTime, s.Now() + 0.15, 1e-5);
}

TEST(ImpactTool, AClickAndSpaceInOneFrameSwitchOnAndAtOnceOff) {
  ToolScene s;
  s.t.Frames(3);
  s.Click();
  s.Push(Type::KeyDown);
  s.t.Frames(1);
  EXPECT_EQ(s.helper->State(), RagdollState::BlendToAnim);
  EXPECT_TRUE(s.chest->IsKinematic());
  EXPECT_EQ(s.tool->impactTarget.Get(), s.chest);
}

TEST(ImpactTool, ScreenRaysSpreadWithTheFieldOfView) {
  ToolScene s;
  const Camera& camera = *Camera::Main(*s.scene);
  const Vec2 screen(540.0f, 960.0f);
  const game::ScreenRay centre = game::ScreenPointToRay(camera, {270.0f, 480.0f}, screen);
  EXPECT_LT(glm::length(centre.direction - Vec3(0.0f, 0.0f, 1.0f)), 1e-5f);
  // The top edge is half the vertical field of view (60 degrees) above the axis.
  const game::ScreenRay top = game::ScreenPointToRay(camera, {270.0f, 960.0f}, screen);
  EXPECT_NEAR(glm::degrees(std::atan2(top.direction.y, top.direction.z)), 30.0f, 1e-3f);
  const game::ScreenRay right = game::ScreenPointToRay(camera, {540.0f, 480.0f}, screen);
  EXPECT_NEAR(right.direction.x / right.direction.z,
              std::tan(glm::radians(30.0f)) * 540.0f / 960.0f, 1e-5f);
}

}  // namespace
}  // namespace rl::test
