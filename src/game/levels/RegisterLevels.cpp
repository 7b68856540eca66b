/*
 * Adds the behaviour types of the levels folder to a registry the caller owns, one call per type.
 * Register takes the type as a template argument, so each class's full header is included here.
 */
#include "game/levels/RegisterLevels.h"

#include "game/levels/CameraController.h"
#include "game/levels/CameraShaker.h"
#include "game/levels/CheckForCameraBlending.h"
#include "game/levels/IgnoreLookAtExtension.h"
#include "game/levels/LevelCue.h"
#include "game/levels/LevelDressing.h"
#include "game/levels/LevelManager.h"
#include "platform/core/BehaviourRegistry.h"

namespace rl::game {

void RegisterLevelsBehaviours(BehaviourRegistry& registry) {
  registry.Register<LevelManager>();
  registry.Register<CameraController>();
  registry.Register<CheckForCameraBlending>();
  registry.Register<IgnoreLookAtExtension>();
  registry.Register<CameraShaker>();
  registry.Register<LevelCue>();
  registry.Register<LevelDressing>();
}

}  // namespace rl::game
