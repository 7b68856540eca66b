/*
 * Enters the managers of the three outside services in the behaviour registry that the caller
 * passes in.
 */
#include "game/progress/RegisterProgress.h"

#include "game/progress/ServiceManagers.h"
#include "platform/core/BehaviourRegistry.h"

namespace rl::game {

void RegisterProgressBehaviours(BehaviourRegistry& registry) {
  registry.Register<GAManager>();
  registry.Register<FacebookManager>();
  registry.Register<AmplitudeManager>();
}

}  // namespace rl::game
