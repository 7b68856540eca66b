#include <gtest/gtest.h>

#include <vector>

#include "game/input/FloatingJoystick.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/TestEngine.h"

namespace rl::game {
namespace {

using Type = InputEvent::Type;

// A canvas whose joystick covers the whole screen of 540 x 960 pixels, as in the game scene.
struct JoystickFixture : ::testing::Test {
  test::TestEngine t;
  FloatingJoystick* joystick = nullptr;
  RectTransform* background = nullptr;
  std::vector<bool> signals;
  std::vector<bool> backgroundShownAtSignal;
  SubscriptionId subscription = 0;

  void SetUp() override {
    Scene& scene = t.NewScene();
    SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>().referenceResolution = Vec2(1080, 1920);
    SceneObject& area = scene.CreateObject("Joystick", &canvas);
    auto& areaRect = area.AddComponent<RectTransform>();
    areaRect.anchorMin = Vec2(0.0f);
    areaRect.anchorMax = Vec2(1.0f);
    areaRect.size = Vec2(0.0f);
    area.AddComponent<Image>().color = Color{1, 1, 1, 0};
    SceneObject& ring = scene.CreateObject("Background", &area);
    background = &ring.AddComponent<RectTransform>();
    background->anchorMin = background->anchorMax = Vec2(0.0f);
    background->size = Vec2(300.0f);
    ring.AddComponent<Image>();
    SceneObject& knob = scene.CreateObject("Handle", &ring);
    auto& handle = knob.AddComponent<RectTransform>();
    handle.size = Vec2(100.0f);
    knob.AddComponent<Image>();

    joystick = &area.AddComponent<FloatingJoystick>();
    joystick->background = background;
    joystick->handle = &handle;
    subscription = FloatingJoystick::IsDragging.Subscribe([this](bool dragging) {
      signals.push_back(dragging);
      backgroundShownAtSignal.push_back(background->Owner().ActiveSelf());
    });
  }
  void TearDown() override { FloatingJoystick::IsDragging.Unsubscribe(subscription); }

  void Push(Type type, Vec2 p) { t.engine->GetSystem<Input>().Push(InputEvent{type, p}); }
};

TEST_F(JoystickFixture, OnePressAndReleaseSignalTrueThenFalse) {
  t.Frames(1);
  EXPECT_FALSE(background->Owner().ActiveSelf());
  Push(Type::PointerDown, {200, 300});
  t.Frames(1);
  EXPECT_TRUE(background->Owner().ActiveSelf());
  // The ring jumps under the finger.
  EXPECT_EQ(background->ScreenRect().Center(), Vec2(200, 300));
  Push(Type::PointerMove, {260, 300});
  t.Frames(1);
  EXPECT_GT(joystick->Horizontal(), 0.0f);
  Push(Type::PointerUp, {260, 300});
  t.Frames(1);
  EXPECT_EQ(signals, (std::vector<bool>{true, false}));
  // Each signal comes before the control changes its looks.
  EXPECT_EQ(backgroundShownAtSignal, (std::vector<bool>{false, true}));
  EXPECT_FALSE(background->Owner().ActiveSelf());
  EXPECT_EQ(joystick->Direction(), Vec2(0.0f));
}

TEST_F(JoystickFixture, ASwitchedOffControlSignalsNothing) {
  t.Frames(1);
  joystick->SetEnabled(false);
  Push(Type::PointerDown, {200, 300});
  t.Frames(1);
  Push(Type::PointerUp, {200, 300});
  t.Frames(1);
  EXPECT_TRUE(signals.empty());

  // Switched off during a press: no false, and the ring stays until the next full press.
  joystick->SetEnabled(true);
  Push(Type::PointerDown, {200, 300});
  t.Frames(1);
  joystick->SetEnabled(false);
  Push(Type::PointerUp, {200, 300});
  t.Frames(1);
  EXPECT_EQ(signals, (std::vector<bool>{true}));
  EXPECT_TRUE(background->Owner().ActiveSelf());
  joystick->SetEnabled(true);
  Push(Type::PointerDown, {100, 100});
  t.Frames(1);
  Push(Type::PointerUp, {100, 100});
  t.Frames(1);
  EXPECT_EQ(signals, (std::vector<bool>{true, true, false}));
  EXPECT_FALSE(background->Owner().ActiveSelf());
}

// The game switches the control off before its first frame and on again in some later frame's
// update; a press in the very next frame reaches the control before its first-frame step.
TEST_F(JoystickFixture, APressBeforeTheFirstFrameStepKeepsItsRing) {
  joystick->SetEnabled(false);
  t.Frames(3);
  joystick->SetEnabled(true);
  Push(Type::PointerDown, {200, 300});
  t.Frames(1);
  EXPECT_EQ(signals, (std::vector<bool>{true}));
  EXPECT_TRUE(background->Owner().ActiveSelf());
  EXPECT_EQ(background->ScreenRect().Center(), Vec2(200, 300));
  Push(Type::PointerUp, {200, 300});
  t.Frames(1);
  EXPECT_EQ(signals, (std::vector<bool>{true, false}));
  EXPECT_FALSE(background->Owner().ActiveSelf());
}

}  // namespace
}  // namespace rl::game
