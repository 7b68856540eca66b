#pragma once

#include <cstdint>
#include <vector>

#include "game/common/PlayerPosition.h"
#include "platform/audio/SoundName.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

namespace rl {
class Animator;
class TrailRenderer;
}  // namespace rl

namespace rl::game {

/// The hero at one end of the rescue line. Lifting the finger off the joystick sends him along
/// the line in the shape it has at that moment, at full speed in real time; he carries every
/// person he touches to the far end and sets them down there as saved. The accident object
/// touching him fails the level.
class PlayerController : public Behaviour {
  RL_BEHAVIOUR(PlayerController, Behaviour)
 public:
  using PlayerPosition = game::PlayerPosition;

  static void Describe(FieldList<PlayerController>& f);

  static inline PlayerController* Instance = nullptr;

  Ref<TrailRenderer> trail;  ///< may be left empty by the scene
  Ref<SceneObject> allyParent;
  std::vector<Ref<SceneObject>> currentHeldEnemies;  ///< held in this run, in the order grabbed
  Ref<Animator> animator;                            ///< on the hero's own object; may be absent
  bool isRunning = false;
  PlayerPosition currentPlayerPosition = PlayerPosition::Point1;
  float pathDuration = 1.0f;  ///< seconds of real time per run, > 0
  SoundName footstepSound{"Footstep"};
  float footstepInterval = 0.17f;   ///< real seconds between footsteps while running
  SoundName pickUpSound{"PickUp"};  ///< as he grabs a person
  SoundName savedSound{"Saved"};    ///< as he sets people down at the far end
  Tween currentMovement;

  /// Puts the hero back at the start of the current level: at the line's point1, not running,
  /// holding nobody, facing along the line, with no trail or dust left behind.
  void ResetToDefault();
  /// Turns the hero to face the end of the line he is not at.
  void LookAtLineDirection();
  /// Kills the run and ends it where the hero is.
  void StopMovement();
  /// Runs started since the level was last reset.
  int RunsStarted() const { return runsStarted_; }

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;
  void OnTriggerEnter(Collider& other) override;
  void Update() override;

 private:
  /// A sound where the hero is, following him.
  void PlayHere(const SoundName& sound, float pitch = 1.0f);

  void DragDetector_OnDrag(bool isDragging);
  void StartHelpOperation(std::vector<Vec3> path);
  void FinishHelpOperation();
  void SaveEnemy(SceneObject& person);
  void SetRunningParameter(bool value);

  SubscriptionId dragSubscription_ = 0;
  float untilFootstep_ = 0.0f;  ///< real seconds
  int footsteps_ = 0;           ///< footsteps of this run, to alternate the feet
  int runsStarted_ = 0;
};

}  // namespace rl::game
