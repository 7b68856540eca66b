/*
 * Taps a screen built from the shipped camera rig and overlay prefabs and checks what reaches the
 * game controller, the joystick and the swipe manager. SetUp wires the controller to the overlay's
 * own joystick and swipe manager and runs its first frame. A tap then goes through the input
 * system as a press and a release in separate frames. The results are read from the controller's
 * state, the panels' active flags and two class-wide events.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/RegisterGame.h"
#include "game/flow/GameController.h"
#include "game/flow/UIManager.h"
#include "game/input/FloatingJoystick.h"
#include "game/input/SwipeManager.h"
#include "game/levels/CheckForCameraBlending.h"
#include "game/levels/LevelManager.h"
#include "platform/camera/CameraBrain.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/TestEngine.h"

namespace rl::game {
namespace {

using Type = InputEvent::Type;

// The shipped boot scene, camera rig and overlay, driven by the real game controller.
struct ShippedOverlay : ::testing::Test {
  test::TestEngine t;
  GameController* game = nullptr;
  FloatingJoystick* joystick = nullptr;

  void SetUp() override {
    RegisterGameBehaviours(t.engine->Registry());
    Scene& scene = t.NewScene("MainScene");
    Resources& resources = t.engine->GetResources();
    scene.CreateObject("Levels").AddComponent<LevelManager>();
    scene.Instantiate(resources.Load("prefabs/CameraRig")->Root());
    SceneObject& overlay = scene.Instantiate(resources.Load("prefabs/ui/GameOverlay")->Root());
    joystick = overlay.GetComponentInChildren<FloatingJoystick>();
    // The controller's references are filled in before the frame at the end of SetUp, because that
    // first frame already uses the joystick to switch it off.
    auto& controller = scene.CreateObject("Game").AddComponent<GameController>();
    controller.floatingJoystick = joystick;
    controller.swipeManager = overlay.GetComponent<SwipeManager>();
    game = &controller;
    t.Frames(1);
  }
  UiSystem& Ui() { return t.CurrentScene().GetSystem<UiSystem>(); }
  // The path must exist, as the result of Find is used unchecked. A panel under a hidden parent
  // counts as hidden.
  bool Shown(const char* path) { return t.CurrentScene().Find(path)->ActiveInHierarchy(); }
  void Tap(Vec2 p) {
    Input& input = t.engine->GetSystem<Input>();
    input.Push(InputEvent{Type::PointerDown, p});
    t.Frames(1);
    input.Push(InputEvent{Type::PointerUp, p});
    t.Frames(1);
  }
  // A missing element fails the test but still gives a point, (-1, -1), so the tap that follows
  // has something to work with.
  Vec2 CentreOf(const char* name) {
    RectTransform* element = Ui().FindElement(name);
    EXPECT_NE(element, nullptr) << name;
    return element ? element->ScreenRect().Center() : Vec2(-1.0f);
  }
};

TEST_F(ShippedOverlay, TheBootSceneAndPrefabsRead) {
  Resources& resources = t.engine->GetResources();
  EXPECT_NO_THROW(resources.Load("scenes/Boot"));
  EXPECT_EQ(t.CurrentScene().Find("Main Camera")->GetComponent<CameraBrain>()->IsBlending(), false);
  EXPECT_NE(t.CurrentScene().Find("Main Camera")->GetComponent<CheckForCameraBlending>(), nullptr);
}

TEST_F(ShippedOverlay, TheHomeScreenShowsAndTheButtonsReachTheGameController) {
  EXPECT_TRUE(Shown("Overlay/SwipeHelpPanel"));
  EXPECT_TRUE(Shown("Overlay/SaveThemAllText"));
  EXPECT_EQ(UIManager::Instance->currentLevelText->GetText(), "LEVEL 1");

  // The press is the button's alone: the level waits behind the panel (Ready-paused).
  Tap(CentreOf("SettingsButton"));
  EXPECT_TRUE(game->IsLevelPaused());
  EXPECT_FALSE(game->IsLevelStarted());
  EXPECT_TRUE(Shown("Overlay/SettingsPanel"));

  Tap(CentreOf("PlayButton"));
  EXPECT_FALSE(game->IsLevelPaused());
  EXPECT_FALSE(game->IsLevelStarted());
  EXPECT_FALSE(Shown("Overlay/SettingsPanel"));

  Tap(Vec2(270, 300));  // the play area
  EXPECT_TRUE(game->IsLevelStarted());
}

TEST_F(ShippedOverlay, TheJoystickCoversThePlayAreaOnceSwitchedOn) {
  std::vector<bool> signals;
  // The handlers hold references to this test's locals while the events outlive it, so both ids
  // are kept for unsubscribing before the test ends.
  const SubscriptionId id =
      FloatingJoystick::IsDragging.Subscribe([&](bool d) { signals.push_back(d); });
  int swipes = 0;
  const SubscriptionId swipeId =
      SwipeManager::OnSwipe.Subscribe([&](const SwipeManager::SwipeAction&) { ++swipes; });
  EXPECT_FALSE(joystick->Enabled());  // the controller's first frame switched it off
  EXPECT_FALSE(t.CurrentScene().Find("Overlay/Joystick/Background")->ActiveSelf());
  Tap(Vec2(270, 300));
  EXPECT_TRUE(signals.empty());
  EXPECT_EQ(swipes, 1);
  joystick->SetEnabled(true);
  Tap(Vec2(270, 300));
  EXPECT_EQ(swipes, 2) << "a press on the joystick is also a swipe";
  Tap(CentreOf("LevelText"));  // labels let the pointer through
  EXPECT_EQ(swipes, 3);
  Tap(CentreOf("SettingsButton"));  // above the joystick: the button's alone
  EXPECT_EQ(swipes, 3);
  EXPECT_TRUE(Shown("Overlay/SettingsPanel"));
  FloatingJoystick::IsDragging.Unsubscribe(id);
  SwipeManager::OnSwipe.Unsubscribe(swipeId);
  // Two of the taps dragged the joystick, the second on the play area and the one on the label,
  // each giving true on the press and false on the release. The tap before it was enabled and the
  // one on the button add nothing.
  EXPECT_EQ(signals, (std::vector<bool>{true, false, true, false}));
}

}  // namespace
}  // namespace rl::game
