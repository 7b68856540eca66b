#include "game/obstacles/RegisterObstacles.h"

#include "game/obstacles/EnemySpawnPoint.h"
#include "game/obstacles/ExplosiveObstacleController.h"
#include "game/obstacles/ObjectPooler.h"
#include "game/obstacles/ObstacleController.h"
#include "game/obstacles/ObstacleFuse.h"
#include "game/obstacles/ObstacleManager.h"
#include "game/obstacles/TimedDestroy.h"
#include "platform/core/BehaviourRegistry.h"

namespace rl::game {

void RegisterObstacleBehaviours(BehaviourRegistry& registry) {
  registry.Register<ObstacleManager>();
  registry.Register<ObstacleController>();
  registry.Register<ExplosiveObstacleController>();
  registry.Register<ObstacleFuse>();
  registry.Register<TimedDestroy>();
  registry.Register<ObjectPooler>();
  registry.Register<EnemySpawnPoint>();
}

}  // namespace rl::game
