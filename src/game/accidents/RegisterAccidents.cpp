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
}

}  // namespace rl::game
