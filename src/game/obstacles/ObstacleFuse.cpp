#include "game/obstacles/ObstacleFuse.h"

#include "game/obstacles/ExplosiveObstacleController.h"
#include "platform/core/FieldTraits.h"
#include "platform/physics/Collider.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(ObstacleFuse)

void ObstacleFuse::Describe(FieldList<ObstacleFuse>& f) {
  f.Field("fuseTags", &ObstacleFuse::fuseTags);
}

void ObstacleFuse::OnCreate() {
  obstacle = GetComponent<ExplosiveObstacleController>();
}

void ObstacleFuse::OnTriggerEnter(Collider& other) {
  Light(other.Owner());
}

void ObstacleFuse::OnCollisionEnter(const Collision& collision) {
  if (collision.object != nullptr) Light(*collision.object);
}

void ObstacleFuse::Light(const SceneObject& other) {
  // A detonation takes the obstacle out of play, so further contacts in the same physics step
  // find it inactive and do not set it off twice.
  ExplosiveObstacleController* target = obstacle.Get();
  if (target == nullptr || !Owner().ActiveInHierarchy()) return;
  for (const std::string& tag : fuseTags) {
    if (other.CompareTag(tag)) {
      target->Detonate();
      return;
    }
  }
}

}  // namespace rl::game
