/*
 * Runs an enemy's life from walking through death to revival. The base turns the engine's frame,
 * physics and trigger calls into hooks, and the patrol kind fills them in: the physics step steers
 * the body, while a blast or an accident trigger ends in Push, which starts the dying routine. The
 * moving and enemyDied flags tie these together, since death clears the first and blocks a new
 * start until Revive clears the second.
 */
#include "game/people/EnemyCapsule.h"

#include <algorithm>

#include "game/people/EnemiesManager.h"
#include "game/people/EverySecondDue.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Scene.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(EnemyCapsule)

void EnemyCapsule::Describe(FieldList<EnemyCapsule>& f) {
  f.Field("explosionForce", &EnemyCapsule::explosionForce)
      .Field("explosionRadius", &EnemyCapsule::explosionRadius)
      .Field("white", &EnemyCapsule::white)
      .Field("mainColor", &EnemyCapsule::mainColor)
      .Field("shadowColor", &EnemyCapsule::shadowColor)
      .Field("capsuleRenderer", &EnemyCapsule::capsuleRenderer);
}

void EnemyCapsule::OnCreate() {
  capsuleCollider = GetComponent<CapsuleCollider>();
  rb = GetComponent<Rigidbody>();
}

void EnemyCapsule::Update() {
  Move();
  if (EverySecondDue(checkInterval, GetEngine().GetTime().Elapsed())) UpdateEverySecond();
}

void EnemyCapsule::FixedUpdate() {
  MoveFixedUpdate();
}

void EnemyCapsule::OnTriggerEnter(Collider& other) {
  TriggerEnter(other);
}

void EnemyCapsule::TransformToDeadColor() {
  if (MeshRenderer* renderer = capsuleRenderer.Get()) {
    renderer->SetColor("_BaseColor", white);
    renderer->SetColor("_SColor", white);
  }
}

void EnemyCapsule::TransformToLiveColor() {
  if (MeshRenderer* renderer = capsuleRenderer.Get()) {
    renderer->SetColor("_BaseColor", mainColor);
    renderer->SetColor("_SColor", shadowColor);
  }
}

void EnemyCapsule::AddForces(Vec3 forcePos, float force, float radius) {
  if (Rigidbody* body = rb.Get()) {
    body->AddExplosionForce(force, Vec3(forcePos.x, 0.0f, forcePos.z), radius, 0.0f);
  }
}

Routine EnemyCapsule::EnemyDie(bool megaStrike) {
  // A death with no registry in the scene is still a death; there is just nobody to count it.
  if (!megaStrike) {
    if (EnemiesManager* manager = EnemiesManager::Instance()) ++manager->diedEnemies;
  }
  TransformToDeadColor();
  co_await waitFor2Seconds;
  // The enemy leaves play first, then its body is levelled and stilled, so the blast's tilt and
  // spin do not carry over into the next life. The identity rotation drops its heading as well.
  Owner().SetActive(false);
  if (Rigidbody* body = rb.Get()) {
    body->SetRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
    body->SetVelocity(Vec3(0.0f));
    body->SetAngularVelocity(Vec3(0.0f));
  }
}

}  // namespace rl::game

namespace rl::game {

RL_DEFINE_BEHAVIOUR(PatrolEnemyCapsule)

void PatrolEnemyCapsule::Describe(FieldList<PatrolEnemyCapsule>& f) {
  f.Field("walkSpeed", &PatrolEnemyCapsule::walkSpeed)
      .Field("patrolSeconds", &PatrolEnemyCapsule::patrolSeconds)
      .Field("wallCheckDistance", &PatrolEnemyCapsule::wallCheckDistance)
      .Field("startMovingOnFirstFrame", &PatrolEnemyCapsule::startMovingOnFirstFrame);
}

void PatrolEnemyCapsule::OnFirstFrame() {
  // Upright while alive, however it walks; a blast lets it topple.
  if (Rigidbody* body = rb.Get()) body->SetFreezeRotation(true);
  TransformToLiveColor();
  if (startMovingOnFirstFrame) StartMovement();
}

void PatrolEnemyCapsule::StartMovement() {
  // An enemy stays active for the two seconds it lies dead, so a start given to all enemies
  // reaches it too and must be refused here.
  if (!enemyDied) moving = true;
}

void PatrolEnemyCapsule::StopMovement() {
  moving = false;
  if (Rigidbody* body = rb.Get()) {
    // Only the ground speed is removed; an enemy stopped in mid-air goes on falling.
    const Vec3 v = body->Velocity();
    body->SetVelocity(Vec3(0.0f, v.y, 0.0f));
  }
}

void PatrolEnemyCapsule::MoveFixedUpdate() {
  Rigidbody* body = rb.Get();
  if (!moving || enemyDied || body == nullptr) return;
  Vec3 forward = GetTransform().Rotation() * Vec3(0.0f, 0.0f, 1.0f);
  // Flattened before it is made unit length, so a tilted body still walks at full walkSpeed.
  forward.y = 0.0f;
  forward = Unit(forward) * direction;
  // Counted only past the check above, so a stop pauses the patrol: halted 1.5 s into a 2 s leg,
  // it walks 0.5 s more after the next start.
  secondsSinceTurn += GetEngine().GetTime().DeltaTime();
  // Either cause restarts the timer, so the way back from a wall gets a full leg. A patrolSeconds
  // of 0 or less counts as 1.
  if (SomethingAhead(forward) ||
      secondsSinceTurn >= static_cast<float>(std::max<std::int32_t>(patrolSeconds, 1))) {
    direction = -direction;
    forward = -forward;
    secondsSinceTurn = 0.0f;
  }
  forward *= walkSpeed;
  // Keep the fall speed: the walk only steers across the ground.
  body->SetVelocity(Vec3(forward.x, body->Velocity().y, forward.z));
}

bool PatrolEnemyCapsule::SomethingAhead(const Vec3& heading) {
  Rigidbody* body = rb.Get();
  // A unit heading gives 1 here; a value under one half means that the flattened facing left no
  // direction to look in.
  if (glm::dot(heading, heading) < 0.5f || body == nullptr) return false;
  const CapsuleCollider* capsule = capsuleCollider.Get();
  // Measured from the body's centre, so the radius comes first: a 0.5 capsule with the default 0.3
  // looks 0.8 ahead.
  const float reach = (capsule != nullptr ? capsule->Radius() : 0.5f) + wallCheckDistance;
  const Vec3 from = body->WorldCenterOfMass();
  PhysicsWorld& world = GetScene().GetSystem<PhysicsWorld>();
  // All hits are gathered, as the nearest alone could be the enemy's own capsule hiding a wall.
  // Triggers are ignored, so a trigger volume in the way does not turn the walk.
  world.RaycastAll(from, heading, reach, kAllLayers, QueryTriggers::Ignore, hitsAhead_);
  for (const RaycastHit& hit : hitsAhead_) {
    if (hit.rigidbody != body) return true;  // the ray starts inside its own capsule
  }
  return false;
}

void PatrolEnemyCapsule::Push(Vec3 forcePos, float force, float radius, bool megaStrike) {
  // Every blast that reaches it throws it, but it dies (and is counted) only once.
  moving = false;
  // Released before the impulse, which could not tip the body over while its rotation is frozen.
  if (Rigidbody* body = rb.Get()) body->SetFreezeRotation(false);
  AddForces(forcePos, force, radius);
  if (enemyDied) return;
  enemyDied = true;
  enemyDieRoutine = StartRoutine(EnemyDie(megaStrike));
}

void PatrolEnemyCapsule::Revive(bool startMovementOnRevive) {
  // A death still waiting out its two seconds would otherwise switch the revived enemy off again.
  if (enemyDieRoutine != 0) StopRoutine(enemyDieRoutine);
  enemyDieRoutine = 0;
  enemyDied = false;
  secondsSinceTurn = 0.0f;
  direction = 1.0f;
  Owner().SetActive(true);
  if (Rigidbody* body = rb.Get()) body->SetFreezeRotation(true);
  TransformToLiveColor();
  if (startMovementOnRevive) StartMovement();
}

// A hit on an enemy that is already dying still throws it, but Push returns before a second
// routine, so a death counted earlier stays counted.
void PatrolEnemyCapsule::TriggerEnter(Collider& other) {
  if (other.CompareTag("AccidentObject")) {
    Push(other.GetTransform().Position(), explosionForce, explosionRadius, true);
  }
}

}  // namespace rl::game
