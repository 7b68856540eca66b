// What is heard of an accident, through the real mixer (OpenAL Soft's loopback device).

#include <gtest/gtest.h>

#include <functional>

#include "AccidentFixture.h"
#include "game/accidents/AccidentColliderController.h"
#include "game/accidents/AccidentMovingObject.h"
#include "game/accidents/AccidentStaticBomb.h"
#include "game/accidents/BlastSphereView.h"
#include "game/flow/TimeControl.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/SphereCollider.h"
#include "tests/platform/audio/Signal.h"

namespace rl::test {
namespace {

using Channel = Signal::Channel;

// Fixture level 1's ball flies from the left of the overview to its right: its rolling is heard
// on the left first, on the right at the end, and stops with a restart.
TEST(AccidentSound, TheMovingSoundFollowsTheObjectAcrossTheScreenAndARestartStopsIt) {
  AccidentFixture f;
  auto& audio = f.t.engine->GetSystem<AudioSystem>(*f.t.engine, AudioOutput::Loopback);
  ASSERT_EQ(audio.Device().Output(), AudioOutput::Loopback) << audio.Device().Problem();
  auto* accident = f.Accident<game::AccidentMovingObject>();
  ASSERT_NE(accident, nullptr);
  accident->movingSound.name = "Rolling";
  const SceneObject& ball = *accident->accidentObject;

  f.Start();
  f.Frames(1);
  const double start = Signal{audio.Mixed()}.Seconds();
  while (ball.GetTransform().Position().x < 6.0f &&
         Signal{audio.Mixed()}.Seconds() < start + 20.0) {
    f.Frames(1);
  }
  ASSERT_GE(ball.GetTransform().Position().x, 6.0f);
  const double late = Signal{audio.Mixed()}.Seconds();
  f.Frames(15);
  const Signal mix{audio.Mixed()};
  // After the loop's fade-in, while the ball is still left of the camera.
  const double earlyLeft = mix.RmsDb(start + 0.15, start + 0.3, Channel::Left);
  const double earlyRight = mix.RmsDb(start + 0.15, start + 0.3, Channel::Right);
  const double lateLeft = mix.RmsDb(late, late + 0.25, Channel::Left);
  const double lateRight = mix.RmsDb(late, late + 0.25, Channel::Right);
  EXPECT_GT(earlyLeft - earlyRight, 3.0) << "the ball starts on the left";
  EXPECT_GT(lateRight - lateLeft, 3.0) << "the ball ends on the right";

  f.controller->ResetLevel();
  f.Frames(30);  // the loop fades out
  const double reset = Signal{audio.Mixed()}.Seconds();
  f.Frames(15);
  EXPECT_LT(Signal{audio.Mixed()}.RmsDb(reset, reset + 0.25), -80.0)
      << "rolling on after a restart";
}

// Fixture level 3's bomb goes off at the first touch. Its other sounds are left out, so that what
// is heard is the blast alone: a loop from where it is, louder and higher as it grows, gone once
// it is full grown, and gone with a restart in the middle of the growth.
TEST(AccidentSound, TheGrowingBlastIsHeardRisingAndStopsFullGrownOrWithARestart) {
  AccidentFixture f;
  auto& audio = f.t.engine->GetSystem<AudioSystem>(*f.t.engine, AudioOutput::Loopback);
  ASSERT_EQ(audio.Device().Output(), AudioOutput::Loopback) << audio.Device().Problem();
  f.GetScene().CreateObject("BlastView").AddComponent<game::BlastSphereView>();
  f.Load(3);
  auto* bomb = f.Accident<game::AccidentStaticBomb>();
  ASSERT_NE(bomb, nullptr);
  bomb->startSound = {};
  game::TimeControl::Instance->slowMotionSound = {};
  game::AccidentColliderController& blast = *bomb->accidentColliderController;
  blast.duration = 6.0f;  // seconds of game time: windows to listen in
  const SphereCollider& sphere = *blast.sphereCollider;
  const auto grown = [&] {
    return (sphere.Radius() - blast.defaultRadius) / (blast.maxRadius - blast.defaultRadius);
  };

  f.Start();
  double early = -1.0, late = -1.0;
  for (int frame = 0; frame < 2400 && grown() < 1.0f; ++frame) {
    f.Frames(1);
    const double now = Signal{audio.Mixed()}.Seconds();
    if (early < 0.0 && grown() >= 0.2f) early = now;
    if (late < 0.0 && grown() >= 0.75f) late = now;
  }
  ASSERT_GE(grown(), 1.0f) << "the blast never grew full";
  f.Frames(20);  // past the loop's fade
  EXPECT_EQ(audio.Playing("BlastRise"), 0) << "heard on after the blast was full grown";
  const Signal mix{audio.Mixed()};
  EXPECT_GT(mix.RmsDb(late, late + 0.25) - mix.RmsDb(early, early + 0.25), 4.0)
      << "no louder as the blast grows";
  EXPECT_GT(mix.ZeroCrossingsPerSecond(late, late + 0.25),
            1.3 * mix.ZeroCrossingsPerSecond(early, early + 0.25))
      << "no higher as the blast grows";

  f.controller->ResetLevel();
  f.Frames(2);
  f.Start();
  for (int frame = 0; frame < 600 && grown() < 0.3f; ++frame) f.Frames(1);
  EXPECT_EQ(audio.Playing("BlastRise"), 1);
  f.controller->ResetLevel();
  f.Frames(30);
  const double reset = Signal{audio.Mixed()}.Seconds();
  f.Frames(15);
  EXPECT_LT(Signal{audio.Mixed()}.RmsDb(reset, reset + 0.25), -80.0) << "heard on after a restart";
}

// The rolling loop while the game is away (the device is held: silence, and the loop stands
// still), back on return, and under the sound switch, which a return does not undo. Frames run
// throughout, as the headless host runs them while a script holds the game, so the loopback mix
// records what the player would hear over each stretch.
TEST(AccidentSound, TheLoopFallsSilentWhileTheGameIsAwayOrSoundIsOffAndComesBackWithIt) {
  AccidentFixture f;
  auto& audio = f.t.engine->GetSystem<AudioSystem>(*f.t.engine, AudioOutput::Loopback);
  ASSERT_EQ(audio.Device().Output(), AudioOutput::Loopback) << audio.Device().Problem();
  auto* accident = f.Accident<game::AccidentMovingObject>();
  ASSERT_NE(accident, nullptr);
  accident->movingSound.name = "Rolling";
  f.Start();
  f.RealSeconds(0.3f);  // past the loop's fade-in

  // What is heard over the next quarter of a second of frames, after `change`.
  auto heard = [&](const std::function<void()>& change) {
    change();
    f.RealSeconds(0.2f);  // past any fade
    const double from = Signal{audio.Mixed()}.Seconds();
    f.RealSeconds(0.25f);
    return Signal{audio.Mixed()}.RmsDb(from, from + 0.25);
  };
  const double playing = heard([] {});
  ASSERT_GT(playing, -40.0) << "the ball is heard rolling";
  struct Step {
    const char* what;
    std::function<void()> change;
    bool audible;
  };
  Engine& engine = *f.t.engine;
  const Step steps[] = {
      {"away", [&] { engine.SetApplicationPaused(true); }, false},
      {"back", [&] { engine.SetApplicationPaused(false); }, true},
      {"sound off", [&] { audio.SetSoundOn(false); }, false},
      {"away with sound off", [&] { engine.SetApplicationPaused(true); }, false},
      {"back with sound off", [&] { engine.SetApplicationPaused(false); }, false},
      {"sound on", [&] { audio.SetSoundOn(true); }, true},
  };
  for (const Step& s : steps) {
    const double level = heard(s.change);
    if (s.audible) {
      EXPECT_GT(level, -40.0) << s.what << ": the loop heard again";
    } else {
      EXPECT_LT(level, -80.0) << s.what;
    }
    EXPECT_EQ(audio.Playing("Rolling"), 1) << s.what << ": one loop, still running";
  }
}

}  // namespace
}  // namespace rl::test
