// What is heard of an accident, through the real mixer (OpenAL Soft's loopback device).

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace rl::test
