#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace rl::game {

class ExplosiveObstacleController;

/// What sets off the first explosive obstacle of a chain: a collider with one of the fuse's tags
/// that touches the obstacle (a trigger volume entering it or a body hitting it) detonates the
/// explosive obstacle on the same object, once per time it stands.
class ObstacleFuse : public Behaviour {
  RL_BEHAVIOUR(ObstacleFuse, Behaviour)
 public:
  static void Describe(FieldList<ObstacleFuse>& f);

  /// The tags that light the fuse; by default the accident's own colliders, a growing blast
  /// sphere among them. A "Bomb" body only shoves an explosive obstacle unless listed here.
  std::vector<std::string> fuseTags{"AccidentObject"};

  Ref<ExplosiveObstacleController> obstacle;  ///< on the same object, found on creation

  void OnCreate() override;
  void OnTriggerEnter(Collider& other) override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  void Light(const SceneObject& other);
};

}  // namespace rl::game
