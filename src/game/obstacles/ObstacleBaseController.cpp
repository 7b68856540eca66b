#include "game/obstacles/ObstacleBaseController.h"

#include "game/obstacles/ObstacleManager.h"
#include "platform/core/FieldTraits.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(ObstacleBaseController)

void ObstacleBaseController::Describe(FieldList<ObstacleBaseController>& f) {
  f.Field("explosionForce", &ObstacleBaseController::explosionForce)
      .Field("explosionRadius", &ObstacleBaseController::explosionRadius)
      .Unit(FieldUnit::SceneUnits);
}

void ObstacleBaseController::OnCreate() {
  startPos = GetTransform().Position();
  startRotation = GetTransform().Rotation();
  obstacleManager = GetComponentInParent<ObstacleManager>();
}

void ObstacleBaseController::OnFirstFrame() {
  rb = GetComponent<Rigidbody>();
}

void ObstacleBaseController::OnCollisionEnter(const Collision& collision) {
  // The tag that counts is the other body's, whichever of its colliders made the contact.
  const SceneObject* other =
      collision.rigidbody != nullptr ? &collision.rigidbody->Owner() : collision.object;
  if (other != nullptr && other->CompareTag("Bomb")) Push();
}

void ObstacleBaseController::ResetPosition() {
  Owner().SetActive(true);
  GetTransform().SetPosition(startPos);
  GetTransform().SetRotation(startRotation);
  // Standing means standing still: a crate reset in mid-flight would otherwise fly on from its
  // start pose, and a body switched off keeps the speed it had for when it comes back.
  if (Rigidbody* body = rb.Get()) {
    body->SetVelocity(Vec3(0.0f));
    body->SetAngularVelocity(Vec3(0.0f));
  }
}

}  // namespace rl::game
