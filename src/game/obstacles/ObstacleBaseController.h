#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace rl {
class Rigidbody;
}

namespace rl::game {

class ObstacleManager;

/// A physical body of the level that reacts when a blast reaches it: pushed by a "Bomb" contact
/// or set off by a neighbour's detonation, as each kind decides.
class ObstacleBaseController : public Behaviour {
  RL_BEHAVIOUR(ObstacleBaseController, Behaviour)
 public:
  static void Describe(FieldList<ObstacleBaseController>& f);

  Ref<Rigidbody> rb;                     ///< the obstacle's own body, found on the first frame
  float explosionForce = 0.0f;           ///< impulse given to enemies when this obstacle detonates
  float explosionRadius = 0.0f;          ///< reach of this obstacle's detonation (scene units)
  Ref<ObstacleManager> obstacleManager;  ///< on this object or its nearest ancestor with one
  Vec3 startPos{0.0f};
  Quat startRotation{1.0f, 0.0f, 0.0f, 0.0f};

  /// Reaction to a "Bomb" contact.
  virtual void Push() = 0;
  /// Sets the obstacle off.
  virtual void Detonate() = 0;
  /// Visible again, at the pose it had when it was created, and at rest.
  void ResetPosition();

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace rl::game
