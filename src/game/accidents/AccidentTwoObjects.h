#pragma once

#include <vector>

#include "game/accidents/AccidentController.h"

namespace rl::game {

/// Two objects that crash together: both approach in stage 1 (linearly); stage 2 begins when an
/// accident object reaches the trigger or when object 2 reaches the end of its stage-1 path,
/// whichever comes first; both go on in slow motion and make a final move when the level is won.
class AccidentTwoObjects : public AccidentController {
  RL_BEHAVIOUR(AccidentTwoObjects, AccidentController)
 public:
  static void Describe(FieldList<AccidentTwoObjects>& f);

  float objectPathDuration1 = 0.0f;  ///< seconds of game time
  Vec3 rotation1{0.0f};              ///< Euler degrees, always turned over 4 s
  float additionalHeight1 = 0.0f;
  TemplateRef effectStage1;
  float objectPathDuration2 = 0.0f;
  Vec3 rotation2{0.0f};
  float additionalHeight2 = 0.0f;
  std::vector<Ref<SceneObject>> objectsToHide;
  Ref<SceneObject> accidentObjectSecondary;
  Ref<SceneObject> moveFrom2;
  Ref<SceneObject> moveTo2;
  float pathDuration1object2 = 0.0f;
  Vec3 rotation1object2{0.0f};
  float additionalHeight1object2 = 0.0f;
  TemplateRef effectStage1object2;
  float pathDuration2object2 = 0.0f;
  Vec3 rotation2object2{0.0f};
  float additionalHeight2object2 = 0.0f;

  Sequence seqSecondaryObj1;
  Sequence seqSecondaryObj2;
  Sequence seqSecondaryObj3;
  Ref<SceneObject> effectStage1InstanceObject2;
  Vec3 accidentObject2StartPos{0.0f};
  Quat accidentObject2StartRotation{1.0f, 0.0f, 0.0f, 0.0f};

  /// Seconds of a stage-1 turn of object 1, whatever the length of its move.
  static constexpr float kStage1RotationSeconds = 4.0f;

  void InitObjects() override;
  void StartAccident() override;
  void AccidentNear() override;
  void AccidentFinished() override;
  void ResetPositions() override;

  void OnDestroy() override;

 private:
  void Stage1Object1();
  void Stage1Object2();
  void Stage2Object1();
  void Stage2Object2();
  void ToggleTempObjects(bool newValue) { ToggleObjects(objectsToHide, newValue); }
};

}  // namespace rl::game
