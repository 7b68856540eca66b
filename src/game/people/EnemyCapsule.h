#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "platform/physics/PhysicsWorld.h"

namespace rl {
class CapsuleCollider;
class Collider;
class MeshRenderer;
class Rigidbody;
}  // namespace rl

namespace rl::game {

/// The contract of every enemy kind: a capsule with a rigid body that a blast pushes and kills.
/// Kinds fill in the movement, the push and the revival; the base runs the per-frame,
/// per-physics-step and once-a-second hooks and gives the colours, the explosion push and the
/// dying routine.
class EnemyCapsule : public Behaviour {
  RL_BEHAVIOUR(EnemyCapsule, Behaviour)
 public:
  static void Describe(FieldList<EnemyCapsule>& f);

  Ref<CapsuleCollider> capsuleCollider;     ///< on the same object, found on creation
  Ref<Rigidbody> rb;                        ///< on the same object, found on creation
  float explosionForce = 0.0f;              ///< strength a kind may use for pushes (impulse units)
  float explosionRadius = 0.0f;             ///< radius a kind may use for pushes (scene units)
  Color white{1.0f, 1.0f, 1.0f, 1.0f};      ///< dead colour
  Color mainColor{1.0f, 1.0f, 1.0f, 1.0f};  ///< live base colour
  Color shadowColor{1.0f, 1.0f, 1.0f, 1.0f};  ///< live shadow colour
  Ref<MeshRenderer> capsuleRenderer;          ///< the renderer whose material is recoloured
  /// Made once and awaited by every dying run of this enemy: 2 seconds of game time.
  WaitForSeconds waitFor2Seconds{2.0f};
  bool enemyDied = false;         ///< for the kinds to keep; the base never sets it
  RoutineId enemyDieRoutine = 0;  ///< a running EnemyDie, for the kinds to keep; 0 for none
  /// Game time (seconds) at which the once-a-second hook is next due.
  double checkInterval = 1.0;

  virtual void StartMovement() = 0;
  virtual void StopMovement() = 0;
  /// A blast at `forcePos` of strength `force` reaching `radius` scene units; a mega strike is a
  /// death that is not counted.
  virtual void Push(Vec3 forcePos, float force, float radius, bool megaStrike) = 0;
  virtual void Revive(bool startMovementOnRevive) = 0;

  void OnCreate() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter(Collider& other) override;

 protected:
  virtual void Move() = 0;
  virtual void MoveFixedUpdate() = 0;
  /// Runs on the first frame at or after each whole second of game time.
  virtual void UpdateEverySecond() {}
  virtual void TriggerEnter(Collider& other) = 0;

  void TransformToDeadColor();
  void TransformToLiveColor();
  /// An explosion impulse centred on the blast's ground point (its height replaced by 0), so an
  /// enemy standing above the ground is lifted as well as pushed away.
  void AddForces(Vec3 forcePos, float force, float radius);
  /// Counts the death unless it is a mega strike, turns white, and 2 seconds of game time later
  /// takes the enemy out of play with its body at rest.
  Routine EnemyDie(bool megaStrike);
};

/// The enemy kind the levels use: a capsule that, while moving, walks back and forth along its
/// facing, turning round after walking `patrolSeconds` of game time, or earlier when a ray ahead
/// meets something solid. The walk is timed from the enemy's own start, not the clock's whole
/// seconds, so a restarted level patrols exactly as it did when it was loaded. A blast pushes it
/// over and kills it; a collider tagged "AccidentObject" entering it (a blast sphere) kills it as a
/// mega strike, pushed away from that collider with the capsule's own force and radius.
class PatrolEnemyCapsule : public EnemyCapsule {
  RL_BEHAVIOUR(PatrolEnemyCapsule, EnemyCapsule)
 public:
  static void Describe(FieldList<PatrolEnemyCapsule>& f);

  float walkSpeed = 1.0f;          ///< scene units per second of game time
  std::int32_t patrolSeconds = 2;  ///< seconds of game time walked between turns; at least 1
  /// Scene units beyond the capsule's side within which something solid ahead turns it round.
  float wallCheckDistance = 0.3f;
  bool startMovingOnFirstFrame = false;
  bool moving = false;
  float direction = 1.0f;         ///< +1 along the facing, -1 against it
  float secondsSinceTurn = 0.0f;  ///< game time walked since the last turn or the revive

  void StartMovement() override;
  void StopMovement() override;
  void Push(Vec3 forcePos, float force, float radius, bool megaStrike) override;
  void Revive(bool startMovementOnRevive) override;
  void OnFirstFrame() override;

 protected:
  void Move() override {}
  void MoveFixedUpdate() override;
  void TriggerEnter(Collider& other) override;

 private:
  bool SomethingAhead(const Vec3& heading);

  std::vector<RaycastHit> hitsAhead_;  ///< kept between fixed steps so the ray allocates once
};

}  // namespace rl::game
