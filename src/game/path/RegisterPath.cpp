/*
 * Makes the rescue line's controller and its point marker known to the behaviour registry that is
 * passed in.
 */
#include "game/path/RegisterPath.h"

#include "game/path/CurvePathController.h"
#include "game/path/CurvePoint.h"
#include "platform/core/BehaviourRegistry.h"

namespace rl::game {

void RegisterPathBehaviours(BehaviourRegistry& registry) {
  registry.Register<CurvePathController>();
  registry.Register<CurvePoint>();
}

}  // namespace rl::game
