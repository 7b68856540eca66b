/*
 * Runs a level's camera rig in frames of 0.1 s and checks what switching views does to priorities,
 * blend events, shake gains and blend hints. The fixture puts the brain and its blend watch on one
 * camera object, loads level 1 and collects the watch's events, in the order they come, in one
 * list. A test switches a view and then steps frames, since the brain acts on new priorities only
 * while a frame runs. InitCameras has to come before the three camera fields are used; the shake
 * test does without it and finds its camera by path.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/RegisterGame.h"
#include "game/levels/CameraController.h"
#include "game/levels/CameraShaker.h"
#include "game/levels/CheckForCameraBlending.h"
#include "game/levels/LevelManager.h"
#include "game/path/CurvePathController.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraNoise.h"
#include "platform/camera/VirtualCamera.h"
#include "tests/support/TestEngine.h"

namespace rl::game {
namespace {

// The game scene's camera rig and one loaded level of the fixture assets.
struct LevelCameras : ::testing::Test {
  test::TestEngine t{0.1f, RL_TEST_DATA_DIR "/cameras"};
  LevelManager* levels = nullptr;
  CameraBrain* brain = nullptr;
  CheckForCameraBlending* watch = nullptr;
  CameraController* cameras = nullptr;
  // Holds the start and end events of a test in one list, so their order can be checked as well as
  // their number.
  std::vector<std::string> events;
  SubscriptionId started = 0;
  SubscriptionId finished = 0;

  void SetUp() override {
    RegisterGameBehaviours(t.engine->Registry());
    Scene& scene = t.NewScene("Game");
    SceneObject& main = scene.CreateObject("Main Camera");
    main.AddComponent<Camera>();
    brain = &main.AddComponent<CameraBrain>();
    brain->defaultBlendSeconds = 0.5f;  // five frames of 0.1 s
    watch = &main.AddComponent<CheckForCameraBlending>();
    levels = &scene.CreateObject("Levels").AddComponent<LevelManager>();
    EXPECT_TRUE(levels->LoadLevel(1));
    cameras = levels->CurrentCameraController();
    started = CheckForCameraBlending::onCameraBlendStarted.Subscribe(
        [this] { events.push_back("started"); });
    // The event passes the brain that finished, and an end from another brain is recorded under
    // different words, so it fails the comparisons with "finished".
    finished = CheckForCameraBlending::onCameraBlendFinished.Subscribe([this](CameraBrain* b) {
      events.push_back(b == brain ? "finished" : "finished by a stranger");
    });
  }
  // The two events are static and outlive the fixture, while the handlers capture `this`. Left
  // subscribed, they would write into a destroyed fixture when a later test blends.
  void TearDown() override {
    CheckForCameraBlending::onCameraBlendStarted.Unsubscribe(started);
    CheckForCameraBlending::onCameraBlendFinished.Unsubscribe(finished);
  }
  // Reads through the three camera fields, in the order main, point 1, point 3, so InitCameras
  // must have set them.
  std::vector<int> Priorities() const {
    return {cameras->cameraMain->priority, cameras->cameraPoint1->priority,
            cameras->cameraPoint3->priority};
  }
};

TEST_F(LevelCameras, InitCamerasFindsTheTaggedCamerasAndAimsTheEndPoints) {
  // Found by its path and read before InitCameras runs, so the last check can tell that the call
  // left the main camera's target alone.
  SceneObject* mainTarget =
      cameras->Owner().FindChild("Cameras/CameraMain")->GetComponent<VirtualCamera>()->LookAt();
  cameras->InitCameras();
  ASSERT_TRUE(cameras->cameraMain && cameras->cameraPoint1 && cameras->cameraPoint3);
  EXPECT_EQ(cameras->cameraMain->Owner().Name(), "CameraMain");
  const CurvePathController* path = levels->CurrentCurvePathController();
  EXPECT_EQ(cameras->cameraPoint1->LookAt(), path->Point1());
  EXPECT_EQ(cameras->cameraPoint3->LookAt(), path->Point3());
  EXPECT_EQ(cameras->cameraMain->LookAt(), mainTarget);  // left as it was
}

TEST_F(LevelCameras, SwitchingWritesAllThreePrioritiesAndRefusesOtherValues) {
  cameras->InitCameras();
  cameras->SwitchToCameraView(CameraView::Point1);
  // The chosen view gets 11 and the other two 10. Writing all three each time means the camera
  // that led before cannot keep its 11.
  EXPECT_EQ(Priorities(), (std::vector<int>{10, 11, 10}));
  cameras->SwitchToCameraView(CameraView::Main);
  EXPECT_EQ(Priorities(), (std::vector<int>{11, 10, 10}));
  cameras->SwitchToCameraView(CameraView::Point3);
  EXPECT_EQ(Priorities(), (std::vector<int>{10, 10, 11}));
  try {
    cameras->SwitchToCameraView(static_cast<CameraView>(3));
    FAIL() << "expected std::out_of_range";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("cameraView"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find('3'), std::string::npos);
  }
  // A refused value must change nothing: the priorities are still those of the Point3 switch
  // before it.
  EXPECT_EQ(Priorities(), (std::vector<int>{10, 10, 11}));
}

TEST_F(LevelCameras, OneBlendRaisesOneStartedAndOneFinished) {
  cameras->InitCameras();
  cameras->SwitchToCameraView(CameraView::Main);
  t.Frames(2);
  EXPECT_TRUE(events.empty());  // the first camera is a cut
  cameras->SwitchToCameraView(CameraView::Point1);
  std::vector<int> startedAt, finishedAt;
  for (int frame = 1; frame <= 10; ++frame) {
    // Events from this index on were raised by the one frame run next, which is how each gets its
    // frame number.
    const std::size_t before = events.size();
    t.Frames(1);
    for (std::size_t i = before; i < events.size(); ++i) {
      (events[i] == "started" ? startedAt : finishedAt).push_back(frame);
    }
  }
  // Seen blending from frame 2 (the brain switches after frame 1's updates) for five frames.
  EXPECT_EQ(startedAt, (std::vector<int>{2}));
  // The start is seen in frame 2 and the blend takes 0.5 s / 0.1 s = 5 frames, so the end is seen
  // in frame 7.
  EXPECT_EQ(finishedAt, (std::vector<int>{7}));
  EXPECT_EQ(events, (std::vector<std::string>{"started", "finished"}));
  EXPECT_EQ(brain->ActiveVirtualCamera()->Owner().Name(), "CameraPoint1");
}

TEST_F(LevelCameras, ABlendBegunDuringAnotherIsPartOfTheSameRun) {
  cameras->InitCameras();
  cameras->SwitchToCameraView(CameraView::Main);
  t.Frames(2);
  cameras->SwitchToCameraView(CameraView::Point1);
  t.Frames(3);
  // Only three frames have passed and a blend needs five, so this switch falls inside the first
  // blend. The watch must not report an end between the two.
  cameras->SwitchToCameraView(CameraView::Point3);
  t.Frames(12);
  EXPECT_EQ(events, (std::vector<std::string>{"started", "finished"}));
  EXPECT_EQ(brain->ActiveVirtualCamera()->Owner().Name(), "CameraPoint3");

  // A cut raises nothing.
  events.clear();
  // With no blend time the switch is a cut, which the watch has nothing to report about.
  brain->defaultBlendSeconds = 0.0f;
  cameras->SwitchToCameraView(CameraView::Main);
  t.Frames(3);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(brain->ActiveVirtualCamera()->Owner().Name(), "CameraMain");
}

TEST_F(LevelCameras, AShakeLastsItsGameTimeThenTheIdleGainsReturn) {
  t.Frames(1);  // the shaker's first frame sets the idle gains
  SceneObject* camera = cameras->Owner().FindChild("Cameras/CameraPoint3");
  auto* shaker = camera->GetComponent<CameraShaker>();
  auto* noise = camera->GetComponent<CameraNoise>();
  EXPECT_FLOAT_EQ(noise->amplitudeGain, 0.1f);
  EXPECT_FLOAT_EQ(noise->frequencyGain, 1.0f);
  t.engine->GetTime().SetTimeScale(0.5f);  // half a second of game time is a real second
  shaker->ShakeCamera(0.5f);
  EXPECT_FLOAT_EQ(noise->amplitudeGain, 0.5f);
  EXPECT_FLOAT_EQ(noise->frequencyGain, 10.0f);
  // At half speed a frame adds 0.05 s of game time. After 9 frames 0.45 s have passed and the
  // shake still holds; after 11 it is 0.55 s, past the 0.5 s asked for.
  t.Frames(9);
  EXPECT_FLOAT_EQ(noise->amplitudeGain, 0.5f);
  t.Frames(2);
  EXPECT_FLOAT_EQ(noise->amplitudeGain, 0.1f);
  EXPECT_FLOAT_EQ(noise->frequencyGain, 1.0f);

  // Shakes do not queue: the first to end ends them all.
  t.engine->GetTime().SetTimeScale(1.0f);
  shaker->ShakeCamera(0.3f, 2.0f, 5.0f);
  t.Frames(1);
  // Replaces the gains at once but not the end of the first shake. That one ends 0.3 s after its
  // own start, which the four frames below pass, so the idle gains return though this shake asked
  // for 5 s.
  shaker->ShakeCamera(5.0f, 3.0f, 7.0f);
  EXPECT_FLOAT_EQ(noise->amplitudeGain, 3.0f);
  t.Frames(4);
  EXPECT_FLOAT_EQ(noise->amplitudeGain, 0.1f);
}

TEST_F(LevelCameras, TheIgnoreLookAtExtensionHintsOnlyAtFinalize) {
  cameras->InitCameras();
  VirtualCamera* point1 = cameras->cameraPoint1.Get();
  const CameraState state = point1->Evaluate(0.1f, 9.0f / 16.0f);
  EXPECT_EQ(state.blendHints, kBlendHintIgnoreLookAtTarget);
  // The hint does not take the target away: the state still has its look-at point.
  EXPECT_TRUE(state.hasLookAt);
  EXPECT_EQ(cameras->cameraMain->Evaluate(0.1f, 9.0f / 16.0f).blendHints, 0u);
}

}  // namespace
}  // namespace rl::game
