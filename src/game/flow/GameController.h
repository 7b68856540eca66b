#pragma once

#include <optional>
#include <string>

#include "game/common/GameEvent.h"
#include "game/common/PlayerData.h"
#include "game/input/SwipeManager.h"
#include "platform/audio/SoundName.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Fields.h"

namespace rl {
class CameraBrain;
}

namespace rl::game {

class FloatingJoystick;
class GameEventFeedback;
class LevelManager;

/// The spine of play. Owns the level state flags, the game event bus and the progress record in
/// memory, and walks the level's parts through their steps: loading progress on creation, loading
/// and resetting the level on the first frame, starting it on the first swipe, completing or
/// failing it on the bus's events, and the menu buttons and camera blends.
class GameController : public Behaviour {
  RL_BEHAVIOUR(GameController, Behaviour)
 public:
  static void Describe(FieldList<GameController>& f);
  /// Offers the menu handlers to buttons in data.
  static void RegisterActions();

  static inline GameController* Instance = nullptr;
  /// The game event bus. Subscribers run synchronously, in subscription order, inside Raise.
  static Event<GameEvent> OnGameEvent;
  /// The progress record: loaded or created on creation; every change is followed by a save.
  static inline std::optional<game::PlayerData> PlayerData;

  /// Pattern of the registration date in the log ("yyyy-MM-dd\THH:mm:ss", UTC).
  std::string ISO_8601 = "yyyy-MM-dd\\THH:mm:ss";
  Ref<FloatingJoystick> floatingJoystick;
  Ref<SwipeManager> swipeManager;
  /// The win's and the failure's effects, started when either is accepted and cleared by every
  /// level reset; may be left empty.
  Ref<GameEventFeedback> feedback;
  SoundName startSound{"Tap"};  ///< the first touch of a level
  SoundName winSound{"Win"};
  SoundName failSound{"Fail"};
  int winVibration = 150;    ///< milliseconds the phone buzzes when the level is won
  int crashVibration = 400;  ///< milliseconds the phone buzzes when the accident hits someone

  bool IsLevelStarted() const { return isLevelStarted; }
  bool IsLevelPaused() const { return isLevelPaused; }
  bool IsLevelCompleted() const { return isLevelCompleted; }
  /// The accident hit someone in this start of the level; only a reset clears it. Unlike the
  /// paused flag it is not cleared by the play button.
  bool IsLevelFailed() const { return isLevelFailed; }

  void OnGameEventOuter(GameEvent gameEvent) { OnGameEvent.Raise(gameEvent); }
  void GameEventsListener(GameEvent gameEvent);

  /// Puts the loaded level back to its initial state and shows the home screen.
  void ResetLevel();
  /// Starts play of the level.
  void RestartLevel();
  void StartLevel() { RestartLevel(); }
  void PauseGame() { isLevelPaused = true; }
  void UnpauseGame();

  void SwipeDetector_OnSwipe(const SwipeManager::SwipeAction& swipeData);
  void On_CameraBlendStarted();
  void On_CameraBlendFinished(CameraBrain* brain);

  void RestartButtonMenu();
  void SettingButtonMenu();
  void PlayButtonMenu();
  void LoadNextLevelMenuButton();

  void InitAndLoadData();
  /// Once this copy holds the data folder that another copy held: keeps the further of the
  /// stored and the played progress, saves it, and brings the level number to it. A level not
  /// yet started is replaced by the one the progress names; one in play goes on, and its win
  /// counts on from the kept number.
  void TakeOverProgress();

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  bool isLevelCompleted = false;
  bool isLevelPaused = false;
  bool isLevelStarted = false;
  bool isLevelFailed = false;

  int CurrentLevel() const;
  void SetJoystickEnabled(bool enabled);
  void SetSwipeEnabled(bool enabled);
  /// A sound heard the same wherever the camera is, at its own pitch, and a buzz.
  void Announce(const SoundName& sound, int vibrationMilliseconds);

  SubscriptionId gameEventSubscription_ = 0;
  SubscriptionId swipeSubscription_ = 0;
  SubscriptionId blendStartedSubscription_ = 0;
  SubscriptionId blendFinishedSubscription_ = 0;
};

}  // namespace rl::game
