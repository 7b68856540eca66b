#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/FieldTraits.h"

namespace rl::game {

class CurvePathController;

/// The accident of a level, played in stages: StartAccident when the level starts, AccidentNear
/// when the accident reaches its trigger, AccidentFinished when every person is saved, and
/// ResetPositions on every level reset. The base class places the accident object and undoes the
/// stages; the variants fill the stages in.
class AccidentController : public Behaviour {
  RL_BEHAVIOUR(AccidentController, Behaviour)
 public:
  static void Describe(FieldList<AccidentController>& f);

  float slowModeTimeScale = 0.0f;  ///< time scale while stage 2 plays
  Ref<SceneObject> accidentObject;
  Ref<SceneObject> moveFrom;  ///< start marker; only its x and z count
  Ref<SceneObject> moveTo;
  Ref<SceneObject> moveToMore;
  TemplateRef effect;  ///< main effect, copied at stage 2

  Ref<CurvePathController> curvePathController;
  Ref<SceneObject> effectStage1Instance;
  Ref<SceneObject> mainEffectInstance;
  Vec3 accidentObjectStartPos{0.0f};
  Quat accidentObjectStartRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool started = false;

  /// Puts the accident object on the start marker's x and z and records its start pose.
  virtual void InitObjects();
  virtual void StartAccident() {}
  virtual void AccidentNear() {}
  virtual void AccidentFinished() {}
  /// Undoes every stage: effect copies gone, normal speed, main view, line hidden and re-centred,
  /// accident object at its start pose.
  virtual void ResetPositions();

  void OnCreate() override;
};

}  // namespace rl::game
