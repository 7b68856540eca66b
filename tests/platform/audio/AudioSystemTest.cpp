/*
 * Drives the audio system through whole engine frames and judges the sound by measuring what the
 * mixer rendered. In the loopback tests each frame adds 1/60 s to one growing mix, so a frame
 * count turns into a time in seconds, and windows into the mix are chosen by that. Play hands out
 * the handle that IsPlaying, Crossfade and Stop work on. Tests that loop over cases note the
 * length of the mix first and measure from there. The last two tests cover the paths that give no
 * sound: a silent output and unknown names.
 */
#include "platform/audio/AudioSystem.h"

#include <gtest/gtest.h>

#include "Signal.h"
#include "game/sounds/SoundRecipes.h"
#include "platform/camera/Camera.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/TestEngine.h"

namespace rl {
namespace {

using Channel = test::Signal::Channel;

// Below this the mix holds nothing but the 16-bit output's dither (about -96 dB).
constexpr double kSilentDb = -80.0;

// The real mixer (OpenAL Soft's loopback device) behind a scene with a main camera ten units
// behind the origin, looking along +z; frames of 1/60 s.
struct LoopbackMix : ::testing::Test {
  test::TestEngine t;
  AudioSystem* audio = nullptr;
  SceneObject* camera = nullptr;

  void SetUp() override {
    game::RegisterSoundRecipes();
    Scene& scene = t.NewScene();
    camera = &scene.CreateObject("Main Camera");
    camera->AddComponent<Camera>();
    camera->GetTransform().SetPosition(Vec3(0.0f, 0.0f, -10.0f));
    audio = &t.engine->GetSystem<AudioSystem>(*t.engine, AudioOutput::Loopback);
    ASSERT_EQ(audio->Device().Output(), AudioOutput::Loopback) << audio->Device().Problem();
  }
  // The Signal keeps a reference to the samples, not a copy, so it must not outlive the buffer it
  // was given.
  test::Signal Mix() const { return test::Signal{audio->Mixed()}; }
  static PlaySettings At(Vec3 position) {
    PlaySettings settings;
    settings.position = position;
    return settings;
  }
};

TEST_F(LoopbackMix, TheMixKeepsStepWithRealTimeAndAnExplosionIsLoudAtItsMoment) {
  // Half a second of lead-in gives a silent stretch to compare with and puts the bang at 0.5 s.
  t.Frames(30);
  audio->Play("Explosion", At(Vec3(0.0f)));
  t.Frames(90);
  const test::Signal mix = Mix();
  EXPECT_NEAR(mix.Seconds(), 2.0, 1e-6) << "120 frames of 1/60 s";
  EXPECT_LT(mix.RmsDb(0.0, 0.5), kSilentDb);
  EXPECT_GT(mix.RmsDb(0.5, 0.6), -20.0);
  // The loudest 50 ms comes right at the bang, and it dies away.
  double loudestAt = 0.0, loudest = -300.0;
  // The starting value of -300 lies below Signal's floor of -200, so the first window is taken
  // whatever it holds.
  for (double w = 0.0; w < 1.95; w += 0.05) {
    if (const double db = mix.RmsDb(w, w + 0.05); db > loudest) loudest = db, loudestAt = w;
  }
  EXPECT_NEAR(loudestAt, 0.5, 0.1);
  EXPECT_LT(mix.RmsDb(1.9, 2.0), loudest - 30.0);
}

TEST_F(LoopbackMix, WithSoundSwitchedOffNothingIsHeardAndALoopComesBackWithIt) {
  audio->SetSoundOn(false);
  audio->Play("Explosion", At(Vec3(0.0f)));
  SoundHandle loop = audio->Play("Rolling", At(Vec3(0.0f)));
  audio->Play("Click", {});
  t.Frames(60);
  EXPECT_LT(Mix().RmsDb(0.0, 1.0), kSilentDb);
  // Switching the sound off mutes a loop without ending it: the handle still counts as playing,
  // which lets it be heard again later.
  EXPECT_TRUE(audio->IsPlaying(loop));
  audio->SetSoundOn(true);
  t.Frames(30);
  // Sound returns after 60 frames, at 1.0 s; the window opens 0.1 s later and closes at the 90th
  // frame.
  EXPECT_GT(Mix().RmsDb(1.1, 1.5), -45.0);
}

TEST_F(LoopbackMix, SlowMotionLowersThePitchOfSoundsThatFollowTheTimeScale) {
  for (const bool follows : {true, false}) {
    SCOPED_TRACE(follows ? "follows the time scale" : "keeps its pitch");
    t.engine->GetTime().SetTimeScale(1.0f);
    PlaySettings settings = At(Vec3(0.0f));
    settings.followsTimeScale = follows;
    SoundHandle loop = audio->Play("Rolling", settings);
    // On the second pass the mix already holds the 121 frames of the first, so the windows count
    // from here. Both skip a quarter of a second after the change before them.
    const double start = Mix().Seconds();
    t.Frames(60);
    t.engine->GetTime().SetTimeScale(0.2f);
    t.Frames(60);
    audio->Stop(loop, 0.0f);
    t.Frames(1);
    const test::Signal mix = Mix();
    const double normal = mix.ZeroCrossingsPerSecond(start + 0.25, start + 1.0);
    const double slow = mix.ZeroCrossingsPerSecond(start + 1.25, start + 2.0);
    if (follows) {
      // Pitch follows the scale down to half: an octave lower, half the crossings.
      EXPECT_NEAR(slow / normal, AudioSystem::kSlowestPitch, 0.1) << normal << " " << slow;
    } else {
      EXPECT_NEAR(slow / normal, 1.0, 0.1) << normal << " " << slow;
    }
  }
}

TEST_F(LoopbackMix, ASoundIsHeardOnTheSideOfTheCameraItIsOn) {
  struct Case {
    float x;          // scene units, the world's right is +x
    float cameraYaw;  // degrees; 180 looks back along -z
    bool louderRight;
  };
  // The sound is level with the camera, straight to one side. Turning by 180 degrees puts +x on
  // the left, so the third case fails if panning ignores where the camera faces.
  for (const Case c :
       {Case{8.0f, 0.0f, true}, Case{-8.0f, 0.0f, false}, Case{8.0f, 180.0f, false}}) {
    SCOPED_TRACE(testing::Message() << "x " << c.x << ", yaw " << c.cameraYaw);
    camera->GetTransform().SetEulerAngles(Vec3(0.0f, c.cameraYaw, 0.0f));
    t.Frames(1);
    const double start = Mix().Seconds();
    audio->Play("Explosion", At(Vec3(c.x, 0.0f, -10.0f)));
    t.Frames(30);
    const test::Signal mix = Mix();
    const double right = mix.RmsDb(start, start + 0.5, Channel::Right);
    const double left = mix.RmsDb(start, start + 0.5, Channel::Left);
    EXPECT_GT(c.louderRight ? right - left : left - right, 3.0) << left << " " << right;
    t.Frames(120);  // let it ring out
  }
}

TEST_F(LoopbackMix, LoopsFadeInAndOutAndACrossfadeHasNoGap) {
  SoundHandle loop = audio->Play("Rolling", At(Vec3(0.0f, 0.0f, -10.0f)));
  t.Frames(30);
  const test::Signal mix = Mix();
  EXPECT_LT(mix.RmsDb(0.0, 0.03), mix.RmsDb(0.2, 0.5) - 10.0) << "rises from silence";

  // The handle passes to the new voice, so the later Stop ends the loop that faded in.
  audio->Crossfade(loop, "Rolling", At(Vec3(0.0f, 0.0f, -10.0f)));
  t.Frames(30);
  // Windows of 50 ms cover the half second after the switch; a gap between the voices would drop
  // one far below the steady level.
  for (double w = 0.5; w < 1.0; w += 0.05) {
    EXPECT_NEAR(Mix().RmsDb(w, w + 0.05), mix.RmsDb(0.2, 0.5), 6.0) << "at " << w << " s";
  }
  EXPECT_EQ(audio->VoicesInUse(), 1) << "the old voice is free once faded";

  audio->Stop(loop);
  EXPECT_FALSE(loop);
  t.Frames(12);  // 0.2 s: past the fade
  EXPECT_EQ(audio->VoicesInUse(), 0);
  const test::Signal after = Mix();
  EXPECT_LT(after.RmsDb(1.16, 1.2), kSilentDb);
  EXPECT_LT(after.LargestStep(1.0, 1.2), after.LargestStep(0.2, 0.5) * 2) << "no click";
}

TEST_F(LoopbackMix, VoicesAreReusedWithoutAllocatingAndNoneLeak) {
  // Room for the mix is set aside first, as a buffer growing in the loop below would count as an
  // allocation.
  audio->ReserveMix(10.0);
  // Each sound is made on its first use; after that a play costs nothing.
  SoundHandle loop = audio->Play("Rolling", At(Vec3(0.0f)));
  for (const char* name : {"Footstep", "PickUp"}) audio->Play(name, At(Vec3(0.0f)));
  t.Frames(60);
  const long before = test::AllocationCount();
  int most = 0;
  for (int frame = 0; frame < 120; ++frame) {
    for (int i = 0; i < 5; ++i) audio->Play(i % 2 ? "Footstep" : "PickUp", At(Vec3(i, 0, 0)));
    most = std::max(most, audio->VoicesInUse());
    t.Frames(1);
  }
  EXPECT_EQ(test::AllocationCount() - before, 0) << "allocations in 120 frames of 5 plays each";
  EXPECT_EQ(most, AudioSystem::kVoices) << "a full pool takes over its oldest one-shots";
  EXPECT_TRUE(audio->IsPlaying(loop)) << "a loop is never taken over";
  audio->Stop(loop);
  t.Frames(60);
  EXPECT_EQ(audio->VoicesInUse(), 0);
}

TEST(SilentAudio, EveryCallIsHarmlessWithoutADevice) {
  test::TestEngine t;
  t.NewScene();
  AudioSystem& audio = t.engine->GetSystem<AudioSystem>(*t.engine, AudioOutput::Silent);
  // The empty handle goes on to IsPlaying, Crossfade and Stop, and even the crossfade into a known
  // sound must not take a voice.
  SoundHandle h = audio.Play("Explosion");
  EXPECT_FALSE(h);
  EXPECT_FALSE(audio.IsPlaying(h));
  audio.Crossfade(h, "Rolling", {});
  audio.Stop(h);
  audio.SetSoundOn(false);
  audio.Resume();
  t.Frames(10);
  EXPECT_TRUE(audio.Mixed().empty());
  EXPECT_EQ(audio.VoicesInUse(), 0);
}

TEST_F(LoopbackMix, UnknownNamesPlayNothing) {
  EXPECT_FALSE(audio->Play("Kaboom"));
  EXPECT_FALSE(PlaySound(*t.engine, "", {}));
  EXPECT_EQ(audio->VoicesInUse(), 0);
}

}  // namespace
}  // namespace rl
