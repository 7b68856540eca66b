#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/Routine.h"

namespace rl {
class Animator;
class CapsuleCollider;
class Rigidbody;
}  // namespace rl

namespace rl::game {

/// An animated stick figure: finds its animator, capsule and rigid bodies, keeps a grounded flag
/// by a short ray down, and gives kinds a per-frame, a once-a-second and a trigger hook.
class Stickman : public Behaviour {
  RL_BEHAVIOUR(Stickman, Behaviour)
 public:
  static void Describe(FieldList<Stickman>& f);

  /// Editor values for kinds that walk and push; the blue figure uses none of them.
  float speed = 0.0f;             ///< scene units per second
  float stoppingDistance = 0.0f;  ///< scene units
  float explosionForce = 0.0f;
  float explosionRadius = 0.0f;  ///< scene units
  /// Layers that count as ground (bit n = layer n).
  std::uint32_t groundLayer = 1u;

  /// The ray down of the last frame hit ground within 0.5 units.
  bool IsGrounded() const { return isGrounded_; }
  Animator* GetAnimator() const;
  CapsuleCollider* GetCapsuleCollider() const;
  const std::vector<Ref<Rigidbody>>& Rigidbodies() const { return rigidbodies_; }

  void OnCreate() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

 protected:
  virtual void Move() {}
  virtual void UpdateEverySecond() {}
  virtual void TriggerEnter(Collider& /*other*/) {}

 private:
  Ref<Animator> animator_;
  Ref<CapsuleCollider> capsuleCollider_;
  std::vector<Ref<Rigidbody>> rigidbodies_;
  bool isGrounded_ = true;
  double checkInterval_ = 1.0;  ///< game time at which the once-a-second hook is next due
};

/// The blue figure: a ball (a collider tagged "Ball") entering it knocks it over until
/// EnableCollider() is called; TransformToRed() turns it red for good.
class StickmanBlue final : public Stickman {
  RL_BEHAVIOUR(StickmanBlue, Stickman)
 public:
  static void Describe(FieldList<StickmanBlue>& f);
  /// Offers EnableCollider and TransformToRed to buttons by name.
  static void RegisterActions();

  bool transformedToRed = false;

  void BallPush();
  /// Ends the fall; it changes no collider, whatever the name says.
  void EnableCollider();
  void TransformToRed();

 protected:
  void UpdateEverySecond() override {}
  void TriggerEnter(Collider& other) override;
  Routine StickmanWakeUp();
};

}  // namespace rl::game
