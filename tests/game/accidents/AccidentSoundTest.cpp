// What is heard of an accident, through the real mixer (OpenAL Soft's loopback device).

#include <gtest/gtest.h>

#include <functional>

#include "AccidentFixture.h"
#include "game/accidents/AccidentMovingObject.h"
#include "platform/audio/AudioSystem.h"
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
