#pragma once

#include <vector>

#include "game/accidents/AccidentController.h"

namespace rl::game {

/// One object on a two-stage path: it flies toward its marker when the level starts, goes on in
/// slow motion under the close view once it reaches the trigger, and moves onto the marker's x and
/// z when the level is won.
class AccidentMovingObject : public AccidentController {
  RL_BEHAVIOUR(AccidentMovingObject, AccidentController)
 public:
  static void Describe(FieldList<AccidentMovingObject>& f);

  float objectPathDuration1 = 0.0f;  ///< seconds of game time
  Vec3 rotation1{0.0f};              ///< Euler degrees turned during stage 1
  float additionalHeight1 = 0.0f;    ///< scene units above the start height
  TemplateRef effectStage1;
  float objectPathDuration2 = 0.0f;  ///< seconds of game time (slowed by the slow motion)
  Vec3 rotation2{0.0f};
  float additionalHeight2 = 0.0f;  ///< scene units above the height stage 1 left it at
  std::vector<Ref<SceneObject>> objectsToHide;

  void StartAccident() override;
  void AccidentNear() override;
  void AccidentFinished() override;
  void ResetPositions() override;

 private:
  void ToggleTempObjects(bool newValue) { ToggleObjects(objectsToHide, newValue); }
};

}  // namespace rl::game
