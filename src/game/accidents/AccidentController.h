#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/levels/CameraView.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundName.h"
#include "platform/core/Behaviour.h"
#include "platform/core/CopyReserve.h"
#include "platform/core/Fields.h"
#include "platform/tween/Tween.h"

namespace rl::game {

class AccidentColliderController;
class CurvePathController;

/// The accident of a level, played in stages: StartAccident when the level starts (stage 1),
/// AccidentNear when the accident reaches its trigger (stage 2: slow motion, the close view),
/// AccidentFinished when every person is saved (the final move), and ResetPositions on every level
/// reset. The base class places the accident object, offers the moves and effect copies the
/// variants build their stages from, and undoes every stage.
class AccidentController : public Behaviour {
  RL_BEHAVIOUR(AccidentController, Behaviour)
 public:
  static void Describe(FieldList<AccidentController>& f);

  float slowModeTimeScale = 0.0f;  ///< time scale while stage 2 plays
  Ref<SceneObject> accidentObject;
  Ref<SceneObject> moveFrom;              ///< start marker; only its x and z count
  Ref<SceneObject> moveTo;                ///< target marker; only its x and z count
  Ref<SceneObject> moveToMore;            ///< second target marker (two-object accident)
  TemplateRef effect;                     ///< main effect, copied at stage 2
  SoundName startSound{"AccidentStart"};  ///< when the accident is set going
  /// Loops on the accident object from the start until the level ends or is reset; empty for an
  /// accident whose object does not move.
  SoundName movingSound{"Rolling"};

  Ref<CurvePathController> curvePathController;
  Ref<AccidentColliderController> accidentColliderController;  ///< the blast sphere, or none
  Ref<SceneObject> effectStage1Instance;
  Ref<SceneObject> mainEffectInstance;
  Sequence sequence1;
  Sequence sequence2;
  Sequence sequence3;
  Vec3 accidentObjectStartPos{0.0f};
  Quat accidentObjectStartRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool started = false;

  /// The moments at which the game drives an accident, in the order they may come.
  enum class Stage { Reset, Start, Near, Finished };
  /// How the game flow and the trigger call the stages (a variant that starts its own stage 2
  /// calls AccidentNear itself). Asserts the order: a start only after a reset, stage 2 and the
  /// final move only after a start; a stage out of order would play on a level that never began.
  void RunStage(Stage stage);

  /// Puts the accident object on the start marker's x and z and records its start pose.
  virtual void InitObjects();
  virtual void StartAccident() {}
  virtual void AccidentNear() {}
  virtual void AccidentFinished() {}
  /// Undoes every stage: sequences stopped, effect copies gone, normal speed, main view, line
  /// hidden and re-centred, accident object at its start pose.
  virtual void ResetPositions();
  /// The start sound, and the moving sound on the accident object.
  void PlayStartSounds();
  /// Fades the moving sound out.
  void StopMovingSound();

  void OnCreate() override;
  /// Effect copies live at the scene root; they go with the controller that made them, so a
  /// replaced level leaves none behind.
  void OnDestroy() override;

  // The building blocks of every stage, shared with the split accident.

  /// A new sequence on `scene`, linked to `owner` so that its callbacks never outlive it, holding
  /// a move of `object` to (marker x, object's y now + `height`, marker z) over `seconds`, with
  /// `ease` or else the tween library's default ease.
  static Sequence StageMove(SceneObject& owner, SceneObject& object, const SceneObject& marker,
                            float height, float seconds, std::optional<Ease> ease = std::nullopt);
  /// Joins to `sequence` a turn of `object` by `degrees` (Euler, about its own local axes) over
  /// `seconds`, linear; nothing when `degrees` is (almost) zero.
  static void JoinRotation(Sequence& sequence, SceneObject& object, const Vec3& degrees,
                           float seconds);
  /// True when a rotation vector counts as none (squared length below 1e-10).
  static bool IsZeroRotation(const Vec3& degrees);
  /// A sequence with one move of `object` to (marker x, its y, marker z) lasting exactly 1 s.
  static Sequence FinalMove(SceneObject& owner, SceneObject& object, const SceneObject& marker);
  /// A copy of `effect` at the scene root at `at`'s world position, unrotated, into `into`.
  static void SpawnEffect(Scene& scene, const TemplateRef& effect, const SceneObject& at,
                          Ref<SceneObject>& into);
  /// The same for the main effect into `mainEffectInstance`, from the copy built ahead at
  /// creation and at every reset: it comes at the crash, a frame that should not build it.
  void SpawnMainEffect(const SceneObject& at);
  /// The same from `reserve`, which was filled with `effect` ahead (else the copy is made now).
  static void SpawnReadyCopy(CopyReserve& reserve, Scene& scene, const TemplateRef& effect,
                             const SceneObject& at, Ref<SceneObject>& into);
  /// Destroys the copy `copy` points at, if it still exists.
  static void DestroyCopy(Scene& scene, Ref<SceneObject>& copy);
  /// Every listed object set active or inactive, in list order.
  static void ToggleObjects(const std::vector<Ref<SceneObject>>& objects, bool active);
  /// The live level's camera view (through the level registry).
  static void SwitchCamera(CameraView view);
  /// Time scale and fixed step together, through the scene's time control.
  void SetTimescale(float timeScale) const;
  /// "Level/Accident/Ball": the object's names from its top object down, for messages about
  /// level data.
  static std::string PathOf(const SceneObject& object);
  /// Places `object` on `marker`'s x and z at its own height.
  static void PlaceOnMarker(SceneObject& object, const SceneObject& marker);

 protected:
  /// The rescue line hidden and re-centred, the main view and normal speed.
  void ResetSharedState();
  /// For a stage 2 that begins without the trigger's entry (a bomb going off at the start, a
  /// crash at the end of stage 1): the live level's trigger counts as fired, so the rescue line
  /// bends as soon as the close view shows it and the joystick is on, not only once the blast or
  /// the wreck reaches the trigger volume.
  static void MarkTriggerFired();

 private:
  SoundHandle movingLoop_;
  CopyReserve mainEffectCopy_;
  Stage driven_ = Stage::Reset;  ///< the last stage RunStage ran, or Reset after any reset
};

}  // namespace rl::game
