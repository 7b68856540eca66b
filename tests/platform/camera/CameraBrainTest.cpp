/*
 * Runs the camera brain in a small scene and checks what it writes to the lens. Each frame the
 * brain picks the live virtual camera, works out a state from it or from a blend, and places its
 * own transform and the Camera beside it. Tests add cameras, run a frame so that one goes live,
 * change a priority or a setting, then step to a chosen point of the blend. The frame that notices
 * a switch starts the blend at zero, so half of a one-second blend takes six frames and the whole
 * takes eleven.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraExtension.h"
#include "platform/camera/CameraNoise.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/input/Input.h"
#include "tests/support/TestEngine.h"

namespace rl {

/// Records the stages it is called after and, when asked, sets blend hints at finalize.
class StageRecorder : public CameraExtension {
  RL_BEHAVIOUR(StageRecorder, CameraExtension)
 public:
  // Grows with each callback and is not cleared, so one run through the pipeline is a slice of it.
  std::vector<int> stages;
  std::uint32_t hintsToAdd = 0;
  void PostPipelineStageCallback(VirtualCamera&, CameraStage stage, CameraState& state,
                                 float) override {
    stages.push_back(static_cast<int>(stage));
    if (stage == CameraStage::Finalize) state.blendHints |= hintsToAdd;
  }
};
RL_DEFINE_BEHAVIOUR(StageRecorder)

namespace {

struct BrainScene : ::testing::Test {
  test::TestEngine t{0.1f};  // ten frames per second keep the blend arithmetic readable
  CameraBrain* brain = nullptr;
  Camera* lens = nullptr;

  void SetUp() override {
    SceneObject& main = t.NewScene().CreateObject("Main Camera");
    lens = &main.AddComponent<Camera>();
    brain = &main.AddComponent<CameraBrain>();
  }
  VirtualCamera& AddCamera(const char* name, int priority, Vec3 position, float fov = 60.0f) {
    SceneObject& o = t.CurrentScene().CreateObject(name);
    o.GetTransform().SetPosition(position);
    auto& camera = o.AddComponent<VirtualCamera>();
    camera.priority = priority;
    camera.fieldOfView = fov;
    return camera;
  }
  std::string LiveName() const {
    return brain->ActiveVirtualCamera() ? brain->ActiveVirtualCamera()->Owner().Name() : "";
  }
};

TEST_F(BrainScene, TheHighestPriorityIsLiveAndTiesGoToTheNewest) {
  VirtualCamera& a = AddCamera("A", 10, Vec3(0.0f));
  VirtualCamera& b = AddCamera("B", 10, Vec3(1.0f));
  t.Frames(1);
  EXPECT_EQ(LiveName(), "B");         // enabled last
  EXPECT_FALSE(brain->IsBlending());  // the first camera is a cut
  a.SetPriority(11);
  t.Frames(1);
  EXPECT_EQ(LiveName(), "A");
  a.SetPriority(10);
  t.Frames(1);
  EXPECT_EQ(LiveName(), "A");  // made live most recently
  // No frame runs between the two calls, yet switching off and on again is enough to make B the
  // newest, ahead of the live A.
  b.SetEnabled(false);
  b.SetEnabled(true);
  t.Frames(1);
  EXPECT_EQ(LiveName(), "B");  // enabled most recently
  b.Owner().SetActive(false);
  t.Frames(1);
  EXPECT_EQ(LiveName(), "A");
}

TEST_F(BrainScene, BlendsEaseInAndOutOverTheBlendTimeAndPlaceTheLens) {
  brain->defaultBlendSeconds = 1.0f;
  VirtualCamera& from = AddCamera("From", 11, Vec3(0, 0, 0), 40.0f);
  VirtualCamera& to = AddCamera("To", 10, Vec3(10, 0, 0), 80.0f);
  t.Frames(1);
  EXPECT_EQ(brain->GetTransform().Position(), Vec3(0.0f));
  to.SetPriority(12);
  t.Frames(1);  // the switch is seen: the blend begins
  EXPECT_TRUE(brain->IsBlending());
  EXPECT_EQ(brain->ActiveVirtualCamera(), &to);
  t.Frames(5);  // half way: the ease is symmetric
  EXPECT_NEAR(brain->GetTransform().Position().x, 5.0f, 1e-4f);
  EXPECT_NEAR(lens->fieldOfView, 60.0f, 1e-3f);
  t.Frames(1);  // ease-in-out is slow near the ends, fast in the middle
  // A linear blend would move just one unit in this frame, a tenth of the ten-unit path.
  EXPECT_GT(brain->GetTransform().Position().x - 5.0f, 1.0f);
  t.Frames(4);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_EQ(brain->GetTransform().Position(), Vec3(10, 0, 0));
  EXPECT_FLOAT_EQ(lens->fieldOfView, 80.0f);
  (void)from;
}

TEST_F(BrainScene, SwitchingOffTheLiveCameraBlendsFromWhereItWas) {
  brain->defaultBlendSeconds = 1.0f;
  VirtualCamera& from = AddCamera("From", 11, Vec3(4, 0, 0));
  AddCamera("To", 10, Vec3(8, 0, 0));
  t.Frames(1);
  from.SetEnabled(false);
  t.Frames(1);
  EXPECT_TRUE(brain->IsBlending());
  // At weight zero the result is still the disabled camera's own position, so the lens does not
  // jump when that camera goes.
  EXPECT_EQ(brain->GetTransform().Position(), Vec3(4, 0, 0));
  t.Frames(5);
  EXPECT_NEAR(brain->GetTransform().Position().x, 6.0f, 1e-4f);
}

TEST_F(BrainScene, BlendTimesComeFromPairOverridesAndZeroIsACut) {
  brain->defaultBlendSeconds = 2.0f;
  // Each entry gives the outgoing name, the incoming name and the seconds; an asterisk matches any
  // outgoing camera. Point3 to Main matches neither entry, so it gets the default 2 s.
  brain->customBlends = {{"Main", "Point1", 0.0f}, {"*", "Point3", 0.5f}};
  VirtualCamera& main = AddCamera("Main", 11, Vec3(0.0f));
  VirtualCamera& point1 = AddCamera("Point1", 10, Vec3(1.0f));
  VirtualCamera& point3 = AddCamera("Point3", 10, Vec3(2.0f));
  EXPECT_FLOAT_EQ(brain->BlendSecondsFor(&main, point1), 0.0f);
  EXPECT_FLOAT_EQ(brain->BlendSecondsFor(&point1, point3), 0.5f);
  EXPECT_FLOAT_EQ(brain->BlendSecondsFor(&point3, main), 2.0f);
  t.Frames(1);
  point1.SetPriority(12);
  t.Frames(1);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_EQ(brain->GetTransform().Position(), Vec3(1.0f));
  point3.SetPriority(13);
  // The blend is in progress at 0, 0.1, 0.2, 0.3 and 0.4 s and over at 0.5 s. With the default of
  // 2 s all 20 frames would count.
  int blendingFrames = 0;
  for (int i = 0; i < 20; ++i) {
    t.Frames(1);
    blendingFrames += brain->IsBlending() ? 1 : 0;
  }
  EXPECT_EQ(blendingFrames, 5);  // 0.5 s in frames of 0.1 s
}

TEST_F(BrainScene, BlendsRunOnGameTimeUnlessTheBrainIgnoresTheTimeScale) {
  for (bool realTime : {false, true}) {
    SCOPED_TRACE(realTime ? "real time" : "game time");
    brain->ignoreTimeScale = realTime;
    brain->defaultBlendSeconds = 1.0f;
    t.engine->GetTime().SetTimeScale(0.5f);
    VirtualCamera& a = AddCamera("A", 20, Vec3(0.0f));
    VirtualCamera& b = AddCamera("B", 19, Vec3(1.0f));
    t.Frames(1);
    b.SetPriority(21);
    int frames = 0;
    // A frame has to run before the first check, since the blend begins only once the brain sees
    // the new priority. The limit of 100 keeps an endless blend from hanging the test.
    do {
      t.Frames(1);
      ++frames;
    } while (brain->IsBlending() && frames < 100);
    // One frame starts the blend. Real time then needs 10 steps of 0.1 s; at half scale each step
    // is 0.05 s, so game time needs 20.
    EXPECT_EQ(frames, realTime ? 11 : 21);
    t.CurrentScene().Destroy(a.Owner());
    t.CurrentScene().Destroy(b.Owner());
    t.Frames(1);
  }
}

TEST_F(BrainScene, LookAtTargetsStayInViewDuringABlendUnlessTheHintSaysOtherwise) {
  SceneObject& left = t.CurrentScene().CreateObject("LeftTarget");
  left.GetTransform().SetPosition(Vec3(-10, 0, 10));
  SceneObject& right = t.CurrentScene().CreateObject("RightTarget");
  right.GetTransform().SetPosition(Vec3(10, 0, 10));
  for (bool ignore : {false, true}) {
    SCOPED_TRACE(ignore ? "ignoring look-at" : "tracking look-at");
    brain->defaultBlendSeconds = 1.0f;
    VirtualCamera& a = AddCamera("A", 30, Vec3(-5, 0, 0));
    a.SetLookAt(&left);
    VirtualCamera& b = AddCamera("B", 29, Vec3(5, 0, 0));
    b.SetLookAt(&right);
    auto& recorder = b.Owner().AddComponent<StageRecorder>();
    recorder.hintsToAdd = ignore ? std::uint32_t{kBlendHintIgnoreLookAtTarget} : 0u;
    t.Frames(1);
    b.SetPriority(31);
    t.Frames(6);  // half way
    const CameraState& out = brain->Output();
    const Vec3 forward = out.rotation * Vec3(0, 0, 1);
    const Quat slerped =
        glm::slerp(LookRotation(Vec3(-5, 0, 10)), LookRotation(Vec3(5, 0, 10)), 0.5f);
    if (ignore) {
      EXPECT_NEAR(glm::dot(forward, slerped * Vec3(0, 0, 1)), 1.0f, 1e-5f);
    } else {
      // Half way between the two targets is (0, 0, 10), straight ahead of the half-way point.
      EXPECT_NEAR(forward.x, 0.0f, 1e-5f);
      EXPECT_NEAR(forward.z, 1.0f, 1e-5f);
    }
    // The recorder has been called over several frames; its first four entries are one pass
    // through the stages in order.
    EXPECT_EQ(std::vector<int>(recorder.stages.begin(), recorder.stages.begin() + 4),
              (std::vector<int>{0, 1, 2, 3}));
    t.CurrentScene().Destroy(a.Owner());
    t.CurrentScene().Destroy(b.Owner());
    t.Frames(12);
  }
}

// A phone taller than the view was made for sees more above and below, never less at the sides;
// the look-at target sits at its asked height, also half way through a blend.
TEST_F(BrainScene, TallScreensWidenTheViewAndTheTargetSitsWhereTheCameraAsks) {
  SceneObject& target = t.CurrentScene().CreateObject("Target");
  target.GetTransform().SetPosition(Vec3(0, 0, 10));
  VirtualCamera& wide = AddCamera("Wide", 20, Vec3(0.0f));
  wide.horizontalFieldOfView = 36.0f;  // what 60 degrees high shows across a 9:16 screen
  wide.SetLookAt(&target);
  wide.lookAtScreenY = -0.5f;
  struct Case {
    Vec2 screen;
    float fieldOfView;
  };
  // Half the width is held at tan 18 degrees = 0.325. At 390 by 844 the aspect is 0.462, and 0.325
  // / 0.462 = 0.703 is the tangent of 35.1 degrees, so the lens opens to 70.2. The landscape
  // screen would need less than 60, and there the camera's own 60 stays.
  for (const Case& c : {Case{{540, 960}, 60.0f}, Case{{390, 844}, 70.2f}, Case{{900, 2100}, 74.3f},
                        Case{{960, 540}, 60.0f}}) {
    SCOPED_TRACE(c.screen.x);
    t.engine->GetSystem<Input>().SetScreenSize(c.screen);
    t.Frames(1);
    EXPECT_NEAR(lens->fieldOfView, c.fieldOfView, 0.1f);
    // Seen from the lens, the target is a quarter of the picture's height below its centre.
    const Vec3 seen = glm::inverse(brain->Output().rotation) * Vec3(0, 0, 10);
    // y over z is the tangent of the angle off centre, and the picture's edge lies at the tangent
    // of half the field of view; at 60 degrees the target sits at -0.5 * 0.577 = -0.289.
    EXPECT_NEAR(seen.y / seen.z, -0.5f * std::tan(glm::radians(lens->fieldOfView) * 0.5f), 1e-4f);
  }
  EXPECT_FLOAT_EQ(FitHorizontalFieldOfView(60.0f, 0.0f, 0.4f), 60.0f) << "off by default";

  VirtualCamera& centred = AddCamera("Centred", 21, Vec3(0, 0, 1));
  centred.SetLookAt(&target);
  brain->defaultBlendSeconds = 1.0f;
  t.Frames(6);  // half way: the target half way between its two heights
  // The lens has left the origin by now, so its position is taken off before the target is turned
  // into its view.
  const Vec3 seen =
      glm::inverse(brain->Output().rotation) * (Vec3(0, 0, 10) - brain->Output().position);
  EXPECT_NEAR(seen.y / seen.z, -0.25f * std::tan(glm::radians(lens->fieldOfView) * 0.5f), 1e-3f);
}

TEST_F(BrainScene, NoiseShakesByItsGainsOnTheNoiseClock) {
  VirtualCamera& shaky = AddCamera("Shaky", 10, Vec3(0.0f));
  auto& noise = shaky.Owner().AddComponent<CameraNoise>();
  noise.positionChannels = {{Vec3(1.0f), Vec3(0.37f, 0.51f, 0.23f)}};
  noise.amplitudeGain = 0.0f;
  t.Frames(3);
  // Zero amplitude leaves the camera exactly in place while the noise clock goes on: three frames
  // of 0.1 s.
  EXPECT_EQ(brain->GetTransform().Position(), Vec3(0.0f));
  EXPECT_NEAR(noise.NoiseTime(), 0.3, 1e-6);
  noise.amplitudeGain = 2.0f;
  noise.frequencyGain = 10.0f;
  t.Frames(1);
  EXPECT_NEAR(noise.NoiseTime(), 1.3, 1e-6);  // the clock runs ten times as fast
  const Vec3 shaken = brain->GetTransform().Position();
  EXPECT_GT(glm::length(shaken), 1e-3f);
  // The gain of 2 times the length of the amplitude (1, 1, 1) allows about 3.46; the extra one
  // percent leaves room for rounding.
  EXPECT_LE(glm::length(shaken), 2.0f * glm::length(Vec3(1.0f)) * 1.01f);
}

TEST(PerlinNoise1D, IsSmoothBoundedAndZeroOnTheLattice) {
  float previous = PerlinNoise1D(0.0, 3);
  EXPECT_EQ(previous, 0.0f);
  EXPECT_EQ(PerlinNoise1D(5.0, 3), 0.0f);
  // Steps of 0.001 up to 4 cross four lattice cells; less than 0.01 per step means a slope below
  // 10, so a jump between cells would show.
  for (int i = 1; i <= 4000; ++i) {
    const float v = PerlinNoise1D(i * 0.001, 3);
    EXPECT_LE(std::abs(v), 1.0f);
    EXPECT_LT(std::abs(v - previous), 0.01f);
    previous = v;
  }
}

}  // namespace
}  // namespace rl
