#include "game/obstacles/ExplosiveObstacleController.h"

#include "game/obstacles/ObstacleManager.h"
#include "game/people/EnemiesManager.h"
#include "game/people/EnemyCapsule.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Scene.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(ExplosiveObstacleController)

void ExplosiveObstacleController::Describe(FieldList<ExplosiveObstacleController>& f) {
  f.Field("explosionEffect", &ExplosiveObstacleController::explosionEffect);
}

void ExplosiveObstacleController::OnEnable() {
  explosion_.Fill(GetScene(), explosionEffect);
}

void ExplosiveObstacleController::Detonate() {
  const Vec3 p = GetTransform().Position();
  // Each missing piece (registry, effect, manager) skips only its own step.
  if (EnemiesManager* enemies = EnemiesManager::Instance()) {
    for (EnemyCapsule* enemy : enemies->GetEnemiesWithinRadius(p, explosionRadius)) {
      enemy->Push(p, explosionForce, explosionRadius, false);
    }
  }
  // Out of play before the neighbour query, so a nested detonation never finds this one again.
  Owner().SetActive(false);
  explosion_.Instantiate(GetScene(), explosionEffect, p, Quat(1.0f, 0.0f, 0.0f, 0.0f));
  ObstacleManager* manager = obstacleManager.Get();
  if (manager == nullptr) return;
  // The list is taken once, before any neighbour goes off; neighbours are held weakly because a
  // chain may run an enemy's or effect's code that replaces the level.
  std::vector<Ref<ObstacleBaseController>> neighbours;
  for (ObstacleBaseController* o :
       manager->GetObstaclesWithinRadius(StaticType(), p, explosionRadius)) {
    neighbours.emplace_back(o);
  }
  for (const Ref<ObstacleBaseController>& ref : neighbours) {
    ObstacleBaseController* neighbour = ref.Get();
    if (neighbour != nullptr && neighbour != this) neighbour->Detonate();
  }
}

}  // namespace rl::game
