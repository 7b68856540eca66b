/*
 * Adds the hero's three behaviour types to the caller's registry, then has the helicopter
 * controller register its actions, a static step without the registry.
 */
#include "game/hero/RegisterHero.h"

#include "game/hero/HelicopterController.h"
#include "game/hero/PlayerController.h"
#include "game/hero/RunDust.h"
#include "platform/core/BehaviourRegistry.h"

namespace rl::game {

void RegisterHeroBehaviours(BehaviourRegistry& registry) {
  registry.Register<PlayerController>();
  registry.Register<RunDust>();
  registry.Register<HelicopterController>();
  HelicopterController::RegisterActions();
}

}  // namespace rl::game
