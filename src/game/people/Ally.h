#pragma once

#include <vector>

#include "platform/audio/SoundName.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace rl {
class Animator;
class MeshRenderer;
class Rigidbody;
}  // namespace rl

namespace rl::game {

class RagdollHelper;

/// One person in the danger zone, tagged "Enemy" so that the hero picks it up. Knows whether it
/// has been carried to safety (and shows it by its colour), dances when the level is won, and
/// goes limp and is thrown when the accident object touches it, which fails the level.
class AllyController : public Behaviour {
  RL_BEHAVIOUR(AllyController, Behaviour)
 public:
  static void Describe(FieldList<AllyController>& f);

  Ref<Animator> animator;                   ///< on the ally's own object; may be absent
  Ref<RagdollHelper> ragdollHelper;         ///< on the ally's own object; may be absent
  std::vector<Ref<Rigidbody>> rigidbodies;  ///< the root's body and the bones', hierarchy order
  Color savedColor{0.2f, 0.85f, 0.3f, 1.0f};
  float explosionForce = 600.0f;    ///< impulse strength at the centre (mass x scene units/s)
  float explosionRadius = 5.0f;     ///< scene units
  SoundName thrownSound{"Thrown"};  ///< as the accident knocks the person over
  Vec3 startPos{0.0f};              ///< local position at creation
  Quat startRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Color defaultColor{};
  /// The parent at creation, which startPos and startRotation are relative to.
  Ref<SceneObject> startParent;

  bool Saved() const { return saved_; }
  /// True paints the body savedColor first; false only clears the flag. A person the accident
  /// has hit cannot be saved: true does nothing then.
  void SetSaved(bool value);
  /// The accident object has touched this person since the last reset; such a person is not
  /// saved, whatever the hero did.
  bool WasHit() const { return hit_; }

  /// Back to the level-start state: ragdoll off and the saved and hit flags cleared at once (so
  /// that the level just reset never counts as won); colour, dance and pose after 0.1 s of game
  /// time, the pose once more 0.05 s later.
  void ResetToDefault();
  void PlayVictoryAnimation();
  void ResetAnimation();
  /// Limbs go limp; the root body stays kinematic where it is.
  void ActivateRagdoll();
  /// One step (at most one unit, horizontally) away from the hero at `playerPos`, over 0.3 s of
  /// real time. Nothing while the level is paused or not started.
  void MoveALittleBit(const Vec3& playerPos);

  /// The renderer whose main colour shows the ally's state: the first skinned mesh renderer of
  /// the ally's hierarchy, else its first mesh renderer. May be null.
  MeshRenderer* Body() const;

  void OnCreate() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  void ResetPosition();
  void AddForces(const Vec3& pos);

  bool saved_ = false;
  bool hit_ = false;
  Ref<MeshRenderer> body_;
};

/// On a ragdoll bone: the ally it belongs to, found on its first frame.
class RagdollPartScript : public Behaviour {
  RL_BEHAVIOUR(RagdollPartScript, Behaviour)
 public:
  static void Describe(FieldList<RagdollPartScript>& f);

  Ref<AllyController> allyController;

  void OnFirstFrame() override;
};

/// Marks the root of a ragdoll body; it has no behaviour of its own.
class RagdollScript : public Behaviour {
  RL_BEHAVIOUR(RagdollScript, Behaviour)
 public:
  static void Describe(FieldList<RagdollScript>&) {}
};

}  // namespace rl::game
