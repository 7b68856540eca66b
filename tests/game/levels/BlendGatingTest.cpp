#include <gtest/gtest.h>

#include "game/RegisterGame.h"
#include "game/flow/GameController.h"
#include "game/input/FloatingJoystick.h"
#include "game/input/SwipeManager.h"
#include "game/levels/CameraController.h"
#include "game/levels/CheckForCameraBlending.h"
#include "game/levels/LevelManager.h"
#include "game/path/CurvePathController.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/GameScene.h"

namespace rl::game {
namespace {

// The real camera rig, blend watch, swipe tracker and joystick under the real game controller:
// a blend hides the line and holds input; its end shows the line only at an end-point view.
TEST(BlendGating, TheControllerGatesLineJoystickAndSwipesByTheBlendAndTheLiveCamerasName) {
  // The shipped rig and its blend watch; the joystick on a canvas, as the overlay has it.
  test::GameSceneParts parts;
  parts.levels = RL_TEST_DATA_DIR "/cameras";
  parts.frameSeconds = 0.1f;
  parts.blendSeconds = 0.3f;
  parts.hero = false;
  parts.input = false;
  SwipeManager* swipes = nullptr;
  FloatingJoystick* joystick = nullptr;
  parts.extra = [&](Scene& scene) {
    swipes = &scene.CreateObject("Input").AddComponent<SwipeManager>();
    SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& area = scene.CreateObject("Joystick", &canvas);
    area.AddComponent<RectTransform>();
    joystick = &area.AddComponent<FloatingJoystick>();
    SceneObject& ring = scene.CreateObject("Ring", &area);
    joystick->background = &ring.AddComponent<RectTransform>();
  };
  test::GameScene g(parts);
  g.controller->floatingJoystick = joystick;
  g.controller->swipeManager = swipes;
  auto& t = g.t;
  auto* levels = g.levels;
  t.Frames(2);

  CameraController* cameras = levels->CurrentCameraController();
  CurvePathController* path = levels->CurrentCurvePathController();
  LineRenderer* line = path->lineRenderer.Get();
  ASSERT_TRUE(cameras && path && line);
  EXPECT_FALSE(joystick->Enabled());

  cameras->SwitchToCameraView(CameraView::Main);
  t.Frames(6);
  path->Point2()->GetTransform().SetPosition(Vec3(1, 0, 5));  // bent before the blend
  cameras->SwitchToCameraView(CameraView::Point1);
  t.Frames(2);
  EXPECT_FALSE(line->Enabled());
  EXPECT_FALSE(joystick->Enabled());
  EXPECT_FALSE(swipes->Enabled());
  t.Frames(4);
  EXPECT_TRUE(line->Enabled());
  EXPECT_TRUE(joystick->Enabled());
  EXPECT_TRUE(swipes->Enabled());
  EXPECT_EQ(path->Point2()->GetTransform().Position(), Vec3(0, 0, 5));  // re-centred

  cameras->SwitchToCameraView(CameraView::Main);
  t.Frames(6);
  EXPECT_FALSE(line->Enabled());
  EXPECT_FALSE(joystick->Enabled());
  EXPECT_TRUE(swipes->Enabled());
}

}  // namespace
}  // namespace rl::game
