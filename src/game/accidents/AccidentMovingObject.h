#pragma once

#include <vector>

#include "game/accidents/AccidentController.h"
#include "game/accidents/AccidentStageMover.h"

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
  // A stage turns over as long as its move lasts.
  StageLeg Leg1() const {
    return {objectPathDuration1, additionalHeight1, rotation1, objectPathDuration1};
  }
  StageLeg Leg2() const {
    return {objectPathDuration2, additionalHeight2, rotation2, objectPathDuration2};
  }
  AccidentStageMover Mover(SceneObject& object);
  void ToggleTempObjects(bool newValue) { ToggleObjects(objectsToHide, newValue); }
};

}  // namespace rl::game
