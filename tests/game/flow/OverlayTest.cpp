/*
 * Plays the shipped overlay with simulated taps and checks how the game controller, the panels,
 * the joystick and the saved settings respond. The fixture builds the scene and runs one frame. A
 * test then finds an element's centre on the screen, taps it and reads back panel visibility,
 * captions or controller state. Every tap advances the engine, so the order of taps within a test
 * matters, and later expectations build on earlier ones. The swipe and drag events are static, so
 * a test that listens to them has to let go before it ends.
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
#include "game/progress/SettingsFile.h"
#include "platform/audio/AudioSystem.h"
#include "platform/camera/CameraBrain.h"
#include "platform/input/Input.h"
#include "platform/input/Vibration.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/TestEngine.h"

namespace rl::game {
namespace {

using Type = InputEvent::Type;

// The shipped boot scene, camera rig and overlay, driven by the real game controller.
struct ShippedOverlay : ::testing::Test {
  test::TestEngine t;
  // Both pointers are borrowed from objects of the scene in `t`: null until SetUp has run, and
  // usable only while that scene lives.
  GameController* game = nullptr;
  FloatingJoystick* joystick = nullptr;

  void SetUp() override {
    // There before the overlay, as in the game: the settings reach them on creation.
    t.engine->GetSystem<AudioSystem>(*t.engine, AudioOutput::Silent);
    t.engine->GetSystem<Vibration>();
    RegisterGameBehaviours(t.engine->Registry());
    Scene& scene = t.NewScene("MainScene");
    Resources& resources = t.engine->GetResources();
    scene.CreateObject("Levels").AddComponent<LevelManager>();
    scene.Instantiate(resources.Load("prefabs/CameraRig")->Root());
    SceneObject& overlay = scene.Instantiate(resources.Load("prefabs/ui/GameOverlay")->Root());
    joystick = overlay.GetComponentInChildren<FloatingJoystick>();
    auto& controller = scene.CreateObject("Game").AddComponent<GameController>();
    // Assigned before the first frame runs, because the controller switches the joystick off
    // during that frame and needs to have it by then.
    controller.floatingJoystick = joystick;
    controller.swipeManager = overlay.GetComponent<SwipeManager>();
    game = &controller;
    t.Frames(1);
  }
  UiSystem& Ui() { return t.CurrentScene().GetSystem<UiSystem>(); }
  bool Shown(const char* path) { return t.CurrentScene().Find(path)->ActiveInHierarchy(); }
  // Press and release go into separate frames, so each is handled on its own; one tap therefore
  // advances the game by two frames. The point is in the same screen coordinates as ScreenRect.
  void Tap(Vec2 p) {
    Input& input = t.engine->GetSystem<Input>();
    input.Push(InputEvent{Type::PointerDown, p});
    t.Frames(1);
    input.Push(InputEvent{Type::PointerUp, p});
    t.Frames(1);
  }
  std::string Caption(const char* path) {
    return t.CurrentScene().Find(path)->GetComponent<Text>()->GetText();
  }
  // A missing element is reported with EXPECT, since ASSERT cannot be used in a function that
  // returns a value. The test then goes on with (-1, -1), a point outside the screen, instead of
  // dereferencing null.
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
  // A press that leaked through the button to the play area would have started the level, as the
  // last tap of this test does.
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
  const SubscriptionId id =
      FloatingJoystick::IsDragging.Subscribe([&](bool d) { signals.push_back(d); });
  int swipes = 0;
  const SubscriptionId swipeId =
      SwipeManager::OnSwipe.Subscribe([&](const SwipeManager::SwipeAction&) { ++swipes; });
  EXPECT_FALSE(joystick->Enabled());  // the controller's first frame switched it off
  EXPECT_FALSE(t.CurrentScene().Find("Overlay/Joystick/Background")->ActiveSelf());
  // With the joystick off, a tap in the play area is still a swipe but raises no drag signal.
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
  // The handlers hold references to this test's local variables while the events outlive it, so a
  // handler left subscribed would write to dead variables on a later test's tap.
  FloatingJoystick::IsDragging.Unsubscribe(id);
  SwipeManager::OnSwipe.Unsubscribe(swipeId);
  // Two taps reached the joystick after it was switched on, the open play area and the label, and
  // each gave true on press and false on release. The settings button added nothing.
  EXPECT_EQ(signals, (std::vector<bool>{true, false, true, false}));
}

TEST_F(ShippedOverlay, TheSettingsSwitchesTurnSoundAndVibrationOffForThisAndTheNextLaunch) {
  AudioSystem& audio = *t.engine->FindSystem<AudioSystem>();
  Vibration& vibration = *t.engine->FindSystem<Vibration>();
  const char* sound = "Overlay/SettingsPanel/Card/SoundSwitch/Caption";
  const char* buzz = "Overlay/SettingsPanel/Card/VibrationSwitch/Caption";
  Tap(CentreOf("SettingsButton"));
  EXPECT_EQ(Caption(sound), "SOUND: ON");
  EXPECT_EQ(Caption(buzz), "VIBRATION: ON");
  Tap(CentreOf("SoundSwitch"));
  Tap(CentreOf("VibrationSwitch"));
  EXPECT_FALSE(audio.SoundOn());
  EXPECT_FALSE(vibration.Enabled());
  EXPECT_EQ(Caption(sound), "SOUND: OFF");
  EXPECT_EQ(Caption(buzz), "VIBRATION: OFF");
  EXPECT_TRUE(Shown("Overlay/SettingsPanel")) << "the switches leave the panel open";
  // The first value is sound, the second vibration.
  EXPECT_EQ(SettingsFile::Load(*t.engine), (PlayerSettings{false, false}));

  // The next launch reads the file before anything is heard.
  test::TestEngine next;
  // Copied before the second overlay is created, because that is when the settings are read; a
  // later copy would leave this launch with its sound on.
  std::filesystem::copy_file(SettingsFile::PathIn(t.engine->DataDir()),
                             SettingsFile::PathIn(next.engine->DataDir()));
  AudioSystem& nextAudio = next.engine->GetSystem<AudioSystem>(*next.engine, AudioOutput::Silent);
  RegisterGameBehaviours(next.engine->Registry());
  Scene& scene = next.NewScene("MainScene");
  scene.Instantiate(next.engine->GetResources().Load("prefabs/ui/GameOverlay")->Root());
  EXPECT_FALSE(nextAudio.SoundOn());
  EXPECT_EQ(scene.Find(sound)->GetComponent<Text>()->GetText(), "SOUND: OFF");

  // This tap goes to the first engine again. Only sound flips back, so the file must keep
  // vibration off: saving one switch must not reset the other.
  Tap(CentreOf("SoundSwitch"));
  EXPECT_TRUE(audio.SoundOn());
  EXPECT_EQ(SettingsFile::Load(*t.engine), (PlayerSettings{true, false}));
}

TEST_F(ShippedOverlay, EveryButtonIsAtLeastAFingerWideOnASmallPhone) {
  // 44 points is the smallest target a fingertip hits reliably; a 390 x 844 point phone.
  const Vec2 phone(390.0f, 844.0f);
  SceneObject& overlay = *t.CurrentScene().Find("Overlay");
  const float scale = overlay.GetComponent<Canvas>()->ScaleFactorFor(phone);
  // The argument takes in buttons on hidden panels too, as most panels are closed at this point.
  const auto buttons = overlay.GetComponentsInChildren<Button>(true);
  // Guards the loop below, which would pass without checking anything if no buttons were found.
  EXPECT_GE(buttons.size(), 7u);
  for (Button* button : buttons) {
    SCOPED_TRACE(button->Owner().Name());
    // Canvas units times the scale give points on the phone: at a scale of 0.5, a button 88 units
    // wide just reaches 44, and one of 80 fails with 40.
    const Vec2 size = button->Owner().GetComponent<RectTransform>()->size * scale;
    EXPECT_GE(size.x, 44.0f);
    EXPECT_GE(size.y, 44.0f);
  }
}

}  // namespace
}  // namespace rl::game
