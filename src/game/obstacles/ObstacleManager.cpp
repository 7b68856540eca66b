/*
 * Collects the obstacles below its object once, on creation, and works from that list of weak
 * references afterwards. A reset therefore still reaches obstacles switched off during play, while
 * a radius query passes over them. Entries whose obstacle no longer exists are skipped by both.
 */
#include "game/obstacles/ObstacleManager.h"

#include "game/obstacles/ObstacleBaseController.h"
#include "platform/core/FieldTraits.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(ObstacleManager)

void ObstacleManager::Describe(FieldList<ObstacleManager>& /*f*/) {}

void ObstacleManager::OnCreate() {
  obstacleBaseControllers.clear();
  for (ObstacleBaseController* obstacle :
       Owner().GetComponentsInChildren<ObstacleBaseController>()) {
    obstacleBaseControllers.emplace_back(obstacle);
  }
}

void ObstacleManager::ResetPositions() {
  for (const Ref<ObstacleBaseController>& ref : obstacleBaseControllers) {
    if (ObstacleBaseController* obstacle = ref.Get()) obstacle->ResetPosition();
  }
}

std::vector<ObstacleBaseController*> ObstacleManager::GetObstaclesWithinRadius(const TypeInfo& type,
                                                                               Vec3 pos,
                                                                               float radius) const {
  std::vector<ObstacleBaseController*> found;
  // Comparing squares avoids a root: radius 3 gives 9, so an obstacle at offset (0, 0, 3) is just
  // outside. Radius 0 finds nothing.
  const float limit = radius * radius;
  for (const Ref<ObstacleBaseController>& ref : obstacleBaseControllers) {
    ObstacleBaseController* obstacle = ref.Get();
    if (obstacle == nullptr || !obstacle->Owner().ActiveInHierarchy()) continue;
    if (!obstacle->GetType().IsA(type)) continue;
    const Vec3 d = obstacle->GetTransform().Position() - pos;
    if (glm::dot(d, d) < limit) found.push_back(obstacle);
  }
  return found;
}

}  // namespace rl::game
