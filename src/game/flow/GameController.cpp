/*
 * Turns swipes, bus events, button presses and camera blends into changes of four level flags and
 * calls on the current level's parts. OnCreate subscribes to game events and swipes and loads the
 * progress record; OnFirstFrame adds the blend handlers, then loads and resets the level. From
 * there the first swipe sets the started flag, a win or a death sets the completed or failed flag,
 * and ResetLevel clears them for another round. The progress record is static, so it is shared
 * beyond this instance, and OnDestroy undoes the subscriptions.
 */
#include "game/flow/GameController.h"

#include <climits>

#include "game/accidents/AccidentController.h"
#include "game/accidents/AccidentTrigger.h"
#include "game/common/FileTime.h"
#include "game/flow/GameEventFeedback.h"
#include "game/flow/TimeControl.h"
#include "game/flow/UIManager.h"
#include "game/hero/PlayerController.h"
#include "game/input/FloatingJoystick.h"
#include "game/levels/CameraController.h"
#include "game/levels/CheckForCameraBlending.h"
#include "game/levels/LevelManager.h"
#include "game/path/CurvePathController.h"
#include "game/people/AllyManager.h"
#include "game/progress/EventLogger.h"
#include "game/progress/ProgressTakeover.h"
#include "game/progress/SaveSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldTraits.h"
#include "platform/input/Vibration.h"
#include "platform/ui/UiAction.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(GameController)

namespace {
Event<GameEvent> MakeGameEventBus() {
  // Holds one subscriber from the start, so the bus is never raised empty.
  Event<GameEvent> bus;
  bus.Subscribe([](GameEvent) {});
  return bus;
}

// Level numbers and session counts come from the progress file; they stop at the top of their
// range instead of overflowing.
std::int32_t Increment(std::int32_t value) {
  return value < INT32_MAX ? value + 1 : value;
}

// Each registry entry is skipped when the live level lacks it; the rest of the step goes on.
LevelManager* Levels() {
  return LevelManager::Instance;
}
// Calls the given getter on the live level manager and yields null without one, so callers need a
// single null test for a missing manager and a missing part.
template <class T>
T* Entry(T* (LevelManager::*get)() const) {
  return Levels() != nullptr ? (Levels()->*get)() : nullptr;
}
UIManager* Ui() {
  return UIManager::Instance;
}
}  // namespace

Event<GameEvent> GameController::OnGameEvent = MakeGameEventBus();

void GameController::Describe(FieldList<GameController>& f) {
  f.Field("ISO_8601", &GameController::ISO_8601)
      .Field("floatingJoystick", &GameController::floatingJoystick)
      .Field("swipeManager", &GameController::swipeManager)
      .Field("feedback", &GameController::feedback)
      .Field("startSound", &GameController::startSound)
      .Field("winSound", &GameController::winSound)
      .Field("failSound", &GameController::failSound)
      .Field("winVibration", &GameController::winVibration)
      .Field("crashVibration", &GameController::crashVibration);
}

// The strings are the keys by which button data finds these handlers, so renaming a method must
// leave its string alone.
void GameController::RegisterActions() {
  UiActions::Register<GameController>("RestartButtonMenu", &GameController::RestartButtonMenu);
  UiActions::Register<GameController>("SettingButtonMenu", &GameController::SettingButtonMenu);
  UiActions::Register<GameController>("PlayButtonMenu", &GameController::PlayButtonMenu);
  UiActions::Register<GameController>("LoadNextLevelMenuButton",
                                      &GameController::LoadNextLevelMenuButton);
  UiActions::Register<GameController>("StartLevel", &GameController::StartLevel);
  UiActions::Register<GameController>("PauseGame", &GameController::PauseGame);
  UiActions::Register<GameController>("UnpauseGame", &GameController::UnpauseGame);
}

void GameController::OnCreate() {
  Instance = this;
  gameEventSubscription_ = OnGameEvent.Subscribe([this](GameEvent e) { GameEventsListener(e); });
  swipeSubscription_ = SwipeManager::OnSwipe.Subscribe(
      [this](const SwipeManager::SwipeAction& swipe) { SwipeDetector_OnSwipe(swipe); });
  InitAndLoadData();
}

void GameController::OnFirstFrame() {
  blendStartedSubscription_ =
      CheckForCameraBlending::onCameraBlendStarted.Subscribe([this] { On_CameraBlendStarted(); });
  blendFinishedSubscription_ = CheckForCameraBlending::onCameraBlendFinished.Subscribe(
      [this](CameraBrain* brain) { On_CameraBlendFinished(brain); });
  // The joystick stays off until On_CameraBlendFinished finds a suitable live camera.
  SetJoystickEnabled(false);
  // Loading comes before the reset, because ResetLevel works on the parts of whichever level is
  // current.
  if (Levels() != nullptr) Levels()->LoadCurrentLevel();
  ResetLevel();
}

void GameController::OnDestroy() {
  // The buses are class-wide and outlive this scene: a handler left behind would call into a
  // freed controller on the next raise.
  if (gameEventSubscription_ != 0) OnGameEvent.Unsubscribe(gameEventSubscription_);
  if (swipeSubscription_ != 0) SwipeManager::OnSwipe.Unsubscribe(swipeSubscription_);
  if (blendStartedSubscription_ != 0) {
    CheckForCameraBlending::onCameraBlendStarted.Unsubscribe(blendStartedSubscription_);
  }
  if (blendFinishedSubscription_ != 0) {
    CheckForCameraBlending::onCameraBlendFinished.Unsubscribe(blendFinishedSubscription_);
  }
  // Zero stands for no subscription. A controller destroyed before its first frame still has zero
  // in both blend ids, and the tests above skip them.
  gameEventSubscription_ = swipeSubscription_ = 0;
  blendStartedSubscription_ = blendFinishedSubscription_ = 0;
  // Another controller may have put itself in Instance by now, so only this one's own pointer is
  // cleared.
  if (Instance == this) Instance = nullptr;
}

void GameController::InitAndLoadData() {
  Engine& engine = GetEngine();
  PlayerData = SaveSystem::LoadPlayerData(engine);
  // Without a record, a new one starts at session 1 and level 1, dated now. A record whose date is
  // 0 gets only the date and keeps its session count and level. Either way it is saved at once, so
  // the registration is not logged again once that save can be read back.
  if (!PlayerData || PlayerData->regDate == 0) {
    const UtcInstant now = NowUtc(engine);
    if (!PlayerData) {
      PlayerData = game::PlayerData{ToFileTime(now), 1, 1};
    } else {
      PlayerData->regDate = ToFileTime(now);
    }
    SaveSystem::SavePlayerData(engine, *PlayerData);
    EventLogger::LogRegistrationDate(engine, FormatUtc(ISO_8601, now));
  }
  EventLogger::LogDaysAfterRegistration(engine, FromFileTime(PlayerData->regDate));
}

// The level manager's number wins over the record's; with neither, the answer is 1.
int GameController::CurrentLevel() const {
  if (Levels() != nullptr) return Levels()->CurrentLevel();
  return PlayerData ? PlayerData->currentLevel : 1;
}

void GameController::SetJoystickEnabled(bool enabled) {
  if (FloatingJoystick* joystick = floatingJoystick.Get()) joystick->SetEnabled(enabled);
}

void GameController::SetSwipeEnabled(bool enabled) {
  if (SwipeManager* swipes = swipeManager.Get()) swipes->SetEnabled(enabled);
}

void GameController::Announce(const SoundName& sound, int vibrationMilliseconds) {
  PlaySettings settings;
  settings.positional = false;
  settings.followsTimeScale = false;
  PlaySound(GetEngine(), sound.name, settings);
  // Vibration is an optional system: without it only the sound plays.
  if (const auto* vibration = GetEngine().FindSystem<Vibration>()) {
    vibration->Buzz(vibrationMilliseconds);
  }
}

void GameController::ResetLevel() {
  // Clearing the started flag lets the next swipe start the level again, and clearing the other
  // two lets the next win or failure be accepted.
  isLevelCompleted = false;
  isLevelStarted = false;
  isLevelFailed = false;
  if (PlayerController::Instance != nullptr) PlayerController::Instance->ResetToDefault();
  if (auto* cameras = Entry(&LevelManager::CurrentCameraController)) cameras->InitCameras();
  if (auto* trigger = Entry(&LevelManager::CurrentAccidentTrigger)) trigger->ResetToDefault();
  if (auto* allies = Entry(&LevelManager::CurrentAllyManager)) allies->ResetToDefault();
  if (auto* accident = Entry(&LevelManager::CurrentAccidentController))
    accident->RunStage(AccidentController::Stage::Reset);
  if (GameEventFeedback* effects = feedback.Get()) effects->ClearEffects();
  // Must come before ShowHomeScreen, since it hides the menus and would otherwise act on the
  // screen just shown.
  UnpauseGame();
  if (Ui() != nullptr) {
    Ui()->ShowHomeScreen();
    Ui()->UpdateCurrentLevelText();
  }
}

void GameController::UnpauseGame() {
  isLevelPaused = false;
  if (Ui() != nullptr) Ui()->HideAllMenus();
}

void GameController::SwipeDetector_OnSwipe(const SwipeManager::SwipeAction& /*swipeData*/) {
  // Only the first swipe after a reset gets past this test; later ones, such as those made during
  // play, change nothing here.
  if (isLevelStarted) return;
  isLevelStarted = true;
  Announce(startSound, 0);
  RestartLevel();
}

// Sets the accident going on the level as it stands, without putting any part back; that is the
// work of ResetLevel.
void GameController::RestartLevel() {
  SetJoystickEnabled(false);
  if (Ui() != nullptr) Ui()->HideAllMenus();
  if (auto* path = Entry(&LevelManager::CurrentCurvePathController)) path->DeactivateLine();
  UnpauseGame();
  if (auto* accident = Entry(&LevelManager::CurrentAccidentController)) {
    accident->RunStage(AccidentController::Stage::Start);
    accident->PlayStartSounds();
  }
  EventLogger::LogLevelStart(GetEngine(), CurrentLevel());
}

// Event values other than the two handled below pass through without effect.
void GameController::GameEventsListener(GameEvent gameEvent) {
  Engine& engine = GetEngine();
  if (gameEvent == GameEvent::LevelCompleted) {
    // The one place a win is accepted: once per start of the level, never before the start or
    // after a failure.
    if (isLevelCompleted || isLevelFailed || !isLevelStarted) return;
    isLevelCompleted = true;
    // Winning level 7 makes next 8, which goes to both the level manager and the record so that
    // the two agree. At the top of the range the number stays where it is.
    const int next = Increment(CurrentLevel());
    if (Levels() != nullptr) Levels()->CurrentLevel(next);
    if (PlayerData) {
      PlayerData->currentLevel = next;
      // Saved before the effects and the menu, so that leaving the game on the completed menu does
      // not skip the save.
      SaveSystem::SavePlayerData(engine, *PlayerData);
    }
    if (auto* accident = Entry(&LevelManager::CurrentAccidentController)) {
      accident->RunStage(AccidentController::Stage::Finished);
      accident->StopMovingSound();
    }
    Announce(winSound, winVibration);
    if (GameEventFeedback* effects = feedback.Get()) effects->Celebrate();
    if (Ui() != nullptr) Ui()->ShowLevelCompletedMenu(1.0f);
    EventLogger::LogLastFinishedLevel(engine, next);
    EventLogger::LogLevelComplete(engine, next);
  } else if (gameEvent == GameEvent::PlayerDie) {
    // A death behind the settings panel fails the level too: the person hit can no longer be
    // saved, so the level could be neither won nor lost.
    if (isLevelFailed || isLevelCompleted) return;
    isLevelFailed = true;
    if (auto* accident = Entry(&LevelManager::CurrentAccidentController)) {
      accident->StopMovingSound();
    }
    Announce(failSound, crashVibration);
    if (GameEventFeedback* effects = feedback.Get()) effects->Crash();
    if (Ui() != nullptr) Ui()->ShowRestartLevelMenu();
    EventLogger::LogLevelFail(engine, CurrentLevel(), ToString(GameEvent::PlayerDie));
    // Play may be running at another speed when the accident hits. Both branches ask for a scale
    // of 1; without a TimeControl the static helper works on the engine's time directly.
    if (TimeControl::Instance != nullptr) {
      TimeControl::Instance->SetTimescale(1.0f);
    } else {
      TimeControl::ApplyTimescale(engine.GetTime(), 1.0f);
    }
    isLevelPaused = true;
  }
}

void GameController::TakeOverProgress() {
  if (!PlayerData) return;
  // The qualifier is needed: plain TakeOverProgress would name this member function instead of the
  // free one.
  PlayerData = game::TakeOverProgress(GetEngine(), *PlayerData);
  LevelManager* levels = Levels();
  // When the numbers already agree, the loaded level and its label are right and nothing is
  // reloaded.
  if (levels == nullptr || levels->CurrentLevel() == PlayerData->currentLevel) return;
  if (!isLevelStarted) {
    levels->LoadCurrentLevel();
    ResetLevel();
  } else {
    // Only the number and the label change under a level in play. If level 4 is being played and
    // the kept number is 9, winning it stores 10.
    levels->CurrentLevel(PlayerData->currentLevel);
    if (Ui() != nullptr) Ui()->UpdateCurrentLevelText();
  }
}

void GameController::OnApplicationPause(bool paused) {
  // The call comes for both pausing and resuming; only a resume counts as a session.
  if (paused || !PlayerData) return;
  Engine& engine = GetEngine();
  PlayerData->sessionCount = Increment(PlayerData->sessionCount);
  SaveSystem::SavePlayerData(engine, *PlayerData);
  EventLogger::LogSessionCount(engine, PlayerData->sessionCount);
  EventLogger::LogGameStarted(engine, PlayerData->sessionCount);
}

// Play input and the line are off for the length of a blend; On_CameraBlendFinished brings swipes
// back in every case, and the line and joystick only for some cameras.
void GameController::On_CameraBlendStarted() {
  if (auto* path = Entry(&LevelManager::CurrentCurvePathController)) path->DeactivateLine();
  SetJoystickEnabled(false);
  SetSwipeEnabled(false);
}

void GameController::On_CameraBlendFinished(CameraBrain* brain) {
  auto* path = Entry(&LevelManager::CurrentCurvePathController);
  // Done before ActivateLine, so that the line appears with its middle point already put back.
  if (path != nullptr) path->ResetPoint2Position();
  SetSwipeEnabled(true);
  // A blend that ends on no camera at all shows nothing to bend the line in: it stays hidden.
  const VirtualCamera* live = brain != nullptr ? brain->ActiveVirtualCamera() : nullptr;
  // The choice rests on the camera object's name, and case matters: one called "MainCam" keeps the
  // line hidden and the joystick off, while "LevelCam" turns both on. Renaming a camera in the
  // scene can therefore change the controls.
  if (live != nullptr && live->Owner().Name().find("Main") == std::string::npos) {
    if (path != nullptr) path->ActivateLine();
    SetJoystickEnabled(true);
  }
  // A blend that ends before the first swipe, or after a win, shows no swipe help.
  if (isLevelStarted && !isLevelCompleted && Ui() != nullptr) Ui()->ShowSwipeHelpPanel();
}

// A retry leads back to the home screen through ResetLevel; play starts again only with the next
// swipe.
void GameController::RestartButtonMenu() {
  GetEngine().GetLog().Write("RestartButtonMenu");
  ResetLevel();
  EventLogger::LogLevelRestart(GetEngine(), CurrentLevel());
}

void GameController::SettingButtonMenu() {
  GetEngine().GetLog().Write("SettingButtonMenu");
  // The flag stays set until UnpauseGame clears it, which PlayButtonMenu does.
  isLevelPaused = true;
  if (Ui() != nullptr) Ui()->ShowSettingsMenu();
}

void GameController::PlayButtonMenu() {
  GetEngine().GetLog().Write("PlayButtonMenu");
  UnpauseGame();
}

void GameController::LoadNextLevelMenuButton() {
  GetEngine().GetLog().Write("LoadNextLevelMenuButton");
  // The level number moved on when the win was accepted, so this handler does no counting of its
  // own.
  if (Levels() != nullptr) Levels()->LoadNextLevel();
}

}  // namespace rl::game
