#include <gtest/gtest.h>

#include "game/RegisterGame.h"
#include "game/hero/HelicopterController.h"
#include "platform/core/Scene.h"
#include "tests/support/ExpectNear.h"
#include "tests/support/TestEngine.h"

namespace rl::test {
namespace {

// Frames of 1/50 s, so that each leg of the flight ends exactly on a frame.
TEST(Helicopter, FliesToThePadHoversAndReturnsHiddenOnGameTime) {
  TestEngine t(1.0f / 50.0f);
  game::RegisterGameBehaviours(t.engine->Registry());
  Scene& scene = t.NewScene();
  scene.CreateObject("Pad").SetTag("LandingPad");
  scene.Find("Pad")->GetTransform().SetPosition(Vec3(10, 0, 5));
  SceneObject& object = scene.CreateObject("Helicopter");
  object.GetTransform().SetPosition(Vec3(-20, 15, 0));
  auto& helicopter = object.AddComponent<game::HelicopterController>();
  t.Frames(1);
  EXPECT_FALSE(object.ActiveSelf());
  ExpectNear(helicopter.startPos, Vec3(-20, 15, 0));

  helicopter.SavePrivateRyan();
  EXPECT_TRUE(object.ActiveSelf());
  struct Stop {
    int frames;  // after the previous stop
    Vec3 at;
  };
  const Stop stops[] = {{75, {10, 6, 5}},      // straight in to the hover
                        {100, {10, 6, 5}},     // hovering
                        {50, {10, 26, 5}},     // up again
                        {100, {-20, 15, 0}}};  // home
  for (const Stop& stop : stops) {
    t.Frames(stop.frames);
    ExpectNear(object.GetTransform().Position(), stop.at);
  }
  t.Frames(1);
  EXPECT_FALSE(object.ActiveSelf());
}

TEST(Helicopter, SlowMotionSlowsTheFlightAndAMissingPadKeepsItHidden) {
  TestEngine t(1.0f / 50.0f);
  game::RegisterGameBehaviours(t.engine->Registry());
  Scene& scene = t.NewScene();
  SceneObject& object = scene.CreateObject("Helicopter");
  auto& helicopter = object.AddComponent<game::HelicopterController>();
  t.Frames(1);
  helicopter.SavePrivateRyan();
  EXPECT_FALSE(object.ActiveSelf()) << "nowhere to land";

  scene.CreateObject("Pad").SetTag("LandingPad");
  t.engine->GetTime().SetTimeScale(0.5f);
  helicopter.SavePrivateRyan();
  // 2 s of real time, 1 s of game time: two thirds of the way in, eased out to 8/9 of the rise.
  t.Frames(100);
  ExpectNear(object.GetTransform().Position(), Vec3(0, 6.0f * 8.0f / 9.0f, 0));
}

}  // namespace
}  // namespace rl::test
