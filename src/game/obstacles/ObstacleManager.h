#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace rl::game {

class ObstacleBaseController;

/// Lists the obstacles below it (those active when it is created) and answers radius queries.
class ObstacleManager : public Behaviour {
  RL_BEHAVIOUR(ObstacleManager, Behaviour)
 public:
  static void Describe(FieldList<ObstacleManager>& f);

  std::vector<Ref<ObstacleBaseController>> obstacleBaseControllers;

  /// ResetPosition on every listed obstacle, in list order.
  void ResetPositions();
  /// The listed obstacles active in the hierarchy, of class `type` or derived from it, strictly
  /// within `radius` scene units of `pos`, in list order.
  std::vector<ObstacleBaseController*> GetObstaclesWithinRadius(const TypeInfo& type, Vec3 pos,
                                                                float radius) const;

  void OnCreate() override;
};

}  // namespace rl::game
