#pragma once

#include <vector>

#include "game/accidents/AccidentStageMover.h"
#include "platform/core/Behaviour.h"
#include "platform/core/CopyReserve.h"
#include "platform/core/Fields.h"
#include "platform/tween/Tween.h"

namespace rl::game {

/// The moving half of a split accident, on the moving object itself: its stage-1 and stage-2
/// moves, effects and temporary objects, and its final move. It leaves the time scale, the camera
/// and the rescue line alone (NewAccidentController resets those).
class NewAccidentObject : public Behaviour {
  RL_BEHAVIOUR(NewAccidentObject, Behaviour)
 public:
  static void Describe(FieldList<NewAccidentObject>& f);

  Ref<SceneObject> moveFrom;  ///< start marker; only its x and z count
  Ref<SceneObject> moveTo;    ///< target marker; only its x and z count
  TemplateRef effect;
  float objectPathDuration1 = 0.0f;  ///< seconds of game time
  Vec3 rotation1{0.0f};              ///< Euler degrees, always turned over 4 s
  float additionalHeight1 = 0.0f;
  TemplateRef effectStage1;
  float objectPathDuration2 = 0.0f;
  Vec3 rotation2{0.0f};  ///< Euler degrees, always turned over 4 s
  float additionalHeight2 = 0.0f;
  std::vector<Ref<SceneObject>> objectsToHide;

  Ref<SceneObject> effectStage1Instance;
  Ref<SceneObject> mainEffectInstance;
  Sequence sequence1;
  Sequence sequence2;
  Sequence sequence3;
  Vec3 accidentObjectStartPos{0.0f};
  Quat accidentObjectStartRotation{1.0f, 0.0f, 0.0f, 0.0f};

  /// Seconds of a stage turn, whatever the length of the stage's move.
  static constexpr float kRotationSeconds = 4.0f;

  void OnAccidentStarted();
  void OnAccidentNear();
  void OnAccidentFinished();
  virtual void ResetPositions();

  void OnCreate() override;
  /// Effect copies go with the object that made them.
  void OnDestroy() override;

 private:
  StageLeg Leg1() const {
    return {objectPathDuration1, additionalHeight1, rotation1, kRotationSeconds};
  }
  StageLeg Leg2() const {
    return {objectPathDuration2, additionalHeight2, rotation2, kRotationSeconds};
  }
  AccidentStageMover Mover();
  void ToggleTempObjects(bool newValue);

  CopyReserve mainEffectCopy_;  ///< the main effect, built when the level starts and at resets
};

}  // namespace rl::game
