#include "game/RegisterGame.h"

#include "game/accidents/AccidentController.h"
#include "game/accidents/AccidentTrigger.h"
#include "game/accidents/ImpactFeedback.h"
#include "game/accidents/RegisterAccidents.h"
#include "game/flow/FailureReasonLabel.h"
#include "game/flow/GameController.h"
#include "game/flow/GameEventFeedback.h"
#include "game/flow/ProgressNotice.h"
#include "game/flow/SavedCountLabel.h"
#include "game/flow/SceneLoader.h"
#include "game/flow/SettingsMenu.h"
#include "game/flow/TimeControl.h"
#include "game/flow/UIManager.h"
#include "game/hero/HelicopterController.h"
#include "game/hero/PlayerController.h"
#include "game/hero/RunDust.h"
#include "game/input/FloatingJoystick.h"
#include "game/input/NewSwipeManager.h"
#include "game/input/SwipeDetector.h"
#include "game/input/SwipeManager.h"
#include "game/levels/CameraController.h"
#include "game/levels/CameraShaker.h"
#include "game/levels/CheckForCameraBlending.h"
#include "game/levels/IgnoreLookAtExtension.h"
#include "game/levels/LevelCue.h"
#include "game/levels/LevelDressing.h"
#include "game/levels/LevelManager.h"
#include "game/obstacles/RegisterObstacles.h"
#include "game/path/CurvePathController.h"
#include "game/path/CurvePoint.h"
#include "game/people/Ally.h"
#include "game/people/AllyManager.h"
#include "game/people/RagdollImpactTool.h"
#include "game/people/RagdollSwitch.h"
#include "game/people/Stickman.h"
#include "game/progress/ServiceManagers.h"
#include "platform/animation/RegisterAnimation.h"
#include "platform/audio/RegisterAudio.h"
#include "platform/audio/SoundSource.h"
#include "platform/camera/RegisterCamera.h"
#include "platform/core/BehaviourRegistry.h"
#include "platform/physics/RegisterPhysics.h"
#include "platform/render/RegisterRender.h"
#include "platform/ui/RegisterUi.h"
#include "platform/ui/UiAction.h"

namespace rl::game {

void RegisterGameBehaviours(BehaviourRegistry& registry) {
  RegisterUiBehaviours(registry);
  RegisterCameraBehaviours(registry);
  RegisterRenderBehaviours(registry);
  RegisterPhysicsBehaviours(registry);
  RegisterAnimationBehaviours(registry);
  RegisterAudioBehaviours(registry);
  // Buttons click through a sound source of their own.
  UiActions::Register<SoundSource>("Play", &SoundSource::Play);
  registry.Register<SwipeManager>();
  registry.Register<FloatingJoystick>();
  registry.Register<CurvePathController>();
  registry.Register<CameraController>();
  registry.Register<CheckForCameraBlending>();
  registry.Register<UIManager>();
  registry.Register<SceneLoader>();
  registry.Register<NewSwipeManager>();
  registry.Register<SwipeDetector>();
  registry.Register<CurvePoint>();
  registry.Register<IgnoreLookAtExtension>();
  registry.Register<CameraShaker>();
  registry.Register<GameController>();
  GameController::RegisterActions();
  registry.Register<TimeControl>();
  registry.Register<SettingsMenu>();
  SettingsMenu::RegisterActions();
  registry.Register<LevelManager>();
  registry.Register<LevelCue>();
  LevelCue::RegisterActions();
  registry.Register<LevelDressing>();
  registry.Register<GameEventFeedback>();
  registry.Register<ImpactFeedback>();
  registry.Register<SavedCountLabel>();
  registry.Register<FailureReasonLabel>();
  registry.Register<ProgressNotice>();
  registry.Register<RunDust>();
  registry.Register<GAManager>();
  registry.Register<FacebookManager>();
  registry.Register<AmplitudeManager>();
  registry.Register<PlayerController>();
  registry.Register<HelicopterController>();
  HelicopterController::RegisterActions();
  registry.Register<AccidentController>();
  registry.Register<AccidentTrigger>();
  RegisterAccidentBehaviours(registry);
  registry.Register<AllyManager>();
  registry.Register<RagdollHelper>();
  registry.Register<Stickman>();
  registry.Register<StickmanBlue>();
  StickmanBlue::RegisterActions();
  registry.Register<StairDismount>();
  registry.Register<AllyController>();
  registry.Register<RagdollPartScript>();
  registry.Register<RagdollScript>();
  RegisterObstacleBehaviours(registry);
}

}  // namespace rl::game
