/*
 * Makes the obstacle and pool behaviours known to the registry and binds the action names through
 * which level cues reach them.
 */
#include "game/obstacles/RegisterObstacles.h"

#include "game/obstacles/EnemySpawnPoint.h"
#include "game/obstacles/ExplosiveObstacleController.h"
#include "game/obstacles/ObjectPooler.h"
#include "game/obstacles/ObstacleController.h"
#include "game/obstacles/ObstacleFuse.h"
#include "game/obstacles/ObstacleManager.h"
#include "game/obstacles/TimedDestroy.h"
#include "platform/core/BehaviourRegistry.h"
#include "platform/ui/UiAction.h"

namespace rl::game {

void RegisterObstacleBehaviours(BehaviourRegistry& registry) {
  // ObstacleBaseController is absent because its pure virtual Push and Detonate mean no object of
  // it can be made.
  registry.Register<ObstacleManager>();
  registry.Register<ObstacleController>();
  registry.Register<ExplosiveObstacleController>();
  registry.Register<ObstacleFuse>();
  registry.Register<TimedDestroy>();
  registry.Register<ObjectPooler>();
  registry.Register<EnemySpawnPoint>();
  // What level cues call on a level's reset and moments: the game flow resets none of these.
  UiActions::Register<ObstacleManager>("ResetPositions", &ObstacleManager::ResetPositions);
  // A cue runs the same Detonate as a fuse, so explosive neighbours in range go off too.
  UiActions::Register<ExplosiveObstacleController>("Detonate",
                                                   &ExplosiveObstacleController::Detonate);
  // Does nothing when the spawn point holds no enemy.
  UiActions::Register<EnemySpawnPoint>("Respawn", &EnemySpawnPoint::Respawn);
}

}  // namespace rl::game
