#pragma once

#include <vector>

#include "platform/animation/HumanoidRig.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsWorld.h"

namespace rl {
class Animator;
class Rigidbody;
}  // namespace rl

namespace rl::game {

enum class RagdollState { Animated = 0, Ragdolled = 1, BlendToAnim = 2 };

/// One transform of a ragdoll body with the world pose it came to rest in.
struct BodyPart {
  Transform* transform = nullptr;
  Ref<SceneObject> object;  ///< the transform's object: empty once it has gone
  Vec3 storedPosition{0.0f};
  Quat storedRotation{1.0f, 0.0f, 0.0f, 0.0f};
  /// Whether the animator poses it (the root and the rig's bones). The others (the shapes on
  /// the bones) have no animated pose of their own: the blend takes their local rotation on
  /// creation as theirs, so that it cannot leave them turned once the body is animated again.
  bool animated = true;
  Quat restLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

/// Switches a humanoid body between its animator and limp physics. Going limp is immediate;
/// coming back first shows the pose the body came to rest in, moves the root under it, then
/// blends every bone to the animated pose. Sits on the body's root next to its Animator and
/// HumanoidRig. All times are game seconds, so the blend runs slower in slow motion.
class RagdollHelper final : public Behaviour {
  RL_BEHAVIOUR(RagdollHelper, Behaviour)
 public:
  static void Describe(FieldList<RagdollHelper>& f);

  /// Seconds over which the bones blend from the rest pose to the animated pose (> 0).
  float ragdollToAnimBlendTime = 0.5f;
  /// Seconds after a switch-off during which the rest pose is held and the root aligned.
  float animToGetUpTransitionTime = 0.05f;
  /// The lowest world height the root is put at when the body gets up, whatever lies below:
  /// the floor height of the levels the body stands in (scene units).
  float lowestRootHeight = 4.896999f;

  /// True unless the body is animated, so also while it blends back.
  bool Ragdolled() const { return state_ != RagdollState::Animated; }
  /// True: go limp (only from Animated). False: blend back (only from Ragdolled).
  void SetRagdolled(bool value);
  RagdollState State() const { return state_; }
  double RagdollingEndTime() const { return ragdollingEndTime_; }
  const std::vector<BodyPart>& BodyParts() const { return bodyParts_; }

  void OnCreate() override;
  void LateUpdate() override;

 private:
  void SetKinematic(bool value);
  void AlignRoot();
  Vec3 BonePosition(HumanBone bone) const;

  RagdollState state_ = RagdollState::Animated;
  double ragdollingEndTime_ = -100.0;
  Vec3 ragdolledHipPosition_{0.0f};
  Vec3 ragdolledHeadPosition_{0.0f};
  Vec3 ragdolledFeetPosition_{0.0f};
  std::vector<BodyPart> bodyParts_;
  Ref<Animator> anim_;
  Ref<HumanoidRig> rig_;
  std::vector<Ref<Rigidbody>> rigidbodies_;
  std::vector<RaycastHit> groundHits_;  ///< kept so getting up again allocates nothing
};

}  // namespace rl::game
