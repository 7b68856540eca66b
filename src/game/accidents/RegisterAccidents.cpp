/*
 * Makes the accident behaviours known to the engine and gives the split accident's operations
 * names they can be called by. It fills two tables: the registry passed in, with an entry for each
 * type, and UiActions, which ties a type and a string to a member function.
 */
#include "game/accidents/RegisterAccidents.h"

#include "game/accidents/AccidentColliderController.h"
#include "game/accidents/AccidentController.h"
#include "game/accidents/AccidentMovingObject.h"
#include "game/accidents/AccidentStaticBomb.h"
#include "game/accidents/AccidentTrigger.h"
#include "game/accidents/AccidentTwoObjects.h"
#include "game/accidents/BlastSphereView.h"
#include "game/accidents/ImpactFeedback.h"
#include "game/accidents/NewAccidentController.h"
#include "game/accidents/NewAccidentObject.h"
#include "platform/core/BehaviourRegistry.h"
#include "platform/ui/UiAction.h"

namespace rl::game {

void RegisterAccidentBehaviours(BehaviourRegistry& registry) {
  registry.Register<AccidentController>();
  registry.Register<AccidentTrigger>();
  registry.Register<AccidentColliderController>();
  registry.Register<ImpactFeedback>();
  registry.Register<BlastSphereView>();
  registry.Register<AccidentMovingObject>();
  registry.Register<AccidentTwoObjects>();
  registry.Register<AccidentStaticBomb>();
  registry.Register<NewAccidentController>();
  registry.Register<NewAccidentObject>();
  // The game flow never calls the split accident: level cues drive its stages.
  UiActions::Register<NewAccidentObject>("OnAccidentStarted",
                                         &NewAccidentObject::OnAccidentStarted);
  // The string is separate from the method's name, so renaming the method does not rename the
  // action that level cues refer to.
  UiActions::Register<NewAccidentObject>("OnAccidentNear", &NewAccidentObject::OnAccidentNear);
  UiActions::Register<NewAccidentObject>("OnAccidentFinished",
                                         &NewAccidentObject::OnAccidentFinished);
  UiActions::Register<NewAccidentObject>("ResetPositions", &NewAccidentObject::ResetPositions);
  // A pointer to a virtual method calls the override, so a class derived from
  // NewAccidentController would run its own stage through this entry.
  UiActions::Register<NewAccidentController>("StartAccident",
                                             &NewAccidentController::StartAccident);
  UiActions::Register<NewAccidentController>("AccidentNear", &NewAccidentController::AccidentNear);
  UiActions::Register<NewAccidentController>("AccidentFinished",
                                             &NewAccidentController::AccidentFinished);
  // Both halves offer ResetPositions, and a full reset takes both: the object's restores its pose,
  // effects and hidden objects, the controller's the speed, view and rescue line.
  UiActions::Register<NewAccidentController>("ResetPositions",
                                             &NewAccidentController::ResetPositions);
}

}  // namespace rl::game
