/*
 * Takes a body from animation to limp physics and back through three states. OnCreate gathers the
 * rigid bodies and the list of transforms; SetRagdolled swaps physics and animator and, when
 * switching off, records the world pose the body lies in. From then on LateUpdate writes a mix of
 * that pose and the animated one over the bones, with AlignRoot moving the root under the body
 * first, until the mix is fully animated.
 */
#include "game/people/RagdollSwitch.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/animation/HumanoidRig.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(RagdollHelper)

namespace {

constexpr const char* kGetUpFromBack = "GetUpFromBack";

// Lists a parent before its children. LateUpdate relies on that order: it sets world rotations,
// and turning a parent afterwards would turn its finished children too. An inactive object is left
// out together with everything below it.
void CollectParts(SceneObject& object, const HumanoidRig* rig, bool isRoot,
                  std::vector<BodyPart>& parts) {
  if (!object.ActiveInHierarchy()) return;
  BodyPart part;
  part.transform = &object.GetTransform();
  part.object = &object;
  // A matching name is not enough: the rig must hold this very object in that role, so a shape
  // that shares a bone's name does not count as animated.
  part.animated = isRoot || (rig != nullptr && HumanBoneFromName(object.Name()) &&
                             rig->Bone(*HumanBoneFromName(object.Name())) == &object);
  part.restLocalRotation = object.GetTransform().LocalRotation();
  parts.push_back(part);
  for (const auto& child : object.Children()) CollectParts(*child, rig, false, parts);
}

/// The rotation that turns unit vector `from` into unit vector `to` by the shortest arc; none
/// when either is zero (a body whose head lies straight above its feet).
Quat FromToRotation(const Vec3& from, const Vec3& to) {
  if (glm::length(from) < 0.5f || glm::length(to) < 0.5f) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
  const float cosine = glm::dot(from, to);
  if (cosine < -0.9999f) {
    // Opposite directions on the ground plane: half a turn about up.
    return glm::angleAxis(glm::pi<float>(), Vec3(0.0f, 1.0f, 0.0f));
  }
  // The quaternion (1 + cos, cross) points halfway between no turn and twice the turn, so
  // normalising it gives the turn itself. From (0,0,1) to (1,0,0) the cosine is 0 and the axis
  // (0,1,0), giving (0.707, 0, 0.707, 0), a quarter turn about up.
  const Vec3 axis = glm::cross(from, to);
  return glm::normalize(Quat(1.0f + cosine, axis.x, axis.y, axis.z));
}

Vec3 Flat(Vec3 v) {
  v.y = 0.0f;
  return v;
}

}  // namespace

void RagdollHelper::Describe(FieldList<RagdollHelper>& f) {
  f.Field("ragdollToAnimBlendTime", &RagdollHelper::ragdollToAnimBlendTime)
      .Field("animToGetUpTransitionTime", &RagdollHelper::animToGetUpTransitionTime)
      .Field("lowestRootHeight", &RagdollHelper::lowestRootHeight);
}

// The rigid bodies must be listed before SetKinematic and the rig found before CollectParts.
// Clearing both lists first keeps a repeated call from doubling them.
void RagdollHelper::OnCreate() {
  rigidbodies_.clear();
  for (Rigidbody* body : Owner().GetComponentsInChildren<Rigidbody>())
    rigidbodies_.emplace_back(body);
  SetKinematic(true);
  anim_ = GetComponent<Animator>();
  rig_ = GetComponent<HumanoidRig>();
  bodyParts_.clear();
  CollectParts(Owner(), rig_.Get(), true, bodyParts_);
}

void RagdollHelper::SetKinematic(bool value) {
  for (const Ref<Rigidbody>& body : rigidbodies_) {
    if (body) body->SetKinematic(value);  // a bone may have been destroyed since
  }
}

// A call that does not fit the state is ignored: true during the blend back does nothing, and so
// does false while animated.
void RagdollHelper::SetRagdolled(bool value) {
  if (value) {
    if (state_ != RagdollState::Animated) return;
    SetKinematic(false);
    if (anim_) anim_->SetEnabled(false);
    state_ = RagdollState::Ragdolled;
    return;
  }
  if (state_ != RagdollState::Ragdolled) return;
  SetKinematic(true);
  ragdollingEndTime_ = GetEngine().GetTime().Elapsed();
  if (anim_) anim_->SetEnabled(true);
  state_ = RagdollState::BlendToAnim;
  // Taken now, before AlignRoot moves the root and carries the bones along with it.
  for (BodyPart& part : bodyParts_) {
    if (!part.object) continue;
    part.storedRotation = part.transform->Rotation();
    part.storedPosition = part.transform->Position();
  }
  ragdolledFeetPosition_ =
      0.5f * (BonePosition(HumanBone::LeftFoot) + BonePosition(HumanBone::RightFoot));
  ragdolledHeadPosition_ = BonePosition(HumanBone::Head);
  ragdolledHipPosition_ = BonePosition(HumanBone::Hips);
  // LateUpdate lowers this flag again, so it acts as a single request rather than a lasting state.
  if (anim_) anim_->SetBool(kGetUpFromBack, true);
}

Vec3 RagdollHelper::BonePosition(HumanBone bone) const {
  // A rig without the role gives the root's position, so a partial body still blends.
  SceneObject* object = rig_ ? rig_->Bone(bone) : nullptr;
  return object != nullptr ? object->GetTransform().Position() : GetTransform().Position();
}

void RagdollHelper::LateUpdate() {
  if (anim_) anim_->SetBool(kGetUpFromBack, false);
  if (state_ != RagdollState::BlendToAnim) return;

  const double now = GetEngine().GetTime().Elapsed();
  if (now <= ragdollingEndTime_ + animToGetUpTransitionTime) AlignRoot();

  // Share of the rest pose. With the default times it is 1 up to 0.05 s after the switch-off, 0.5
  // at 0.3 s and 0 from 0.55 s on; the clamp holds it at 1 during the alignment.
  const float amount =
      std::clamp(1.0f - static_cast<float>(now - ragdollingEndTime_ - animToGetUpTransitionTime) /
                            ragdollToAnimBlendTime,
                 0.0f, 1.0f);
  Transform* root = &GetTransform();
  Transform* hips = nullptr;
  if (rig_) {
    if (SceneObject* bone = rig_->Bone(HumanBone::Hips)) hips = &bone->GetTransform();
  }
  for (const BodyPart& part : bodyParts_) {
    // The root is left out because AlignRoot places it; blending it to its stored pose would undo
    // that.
    if (!part.object || part.transform == root) continue;
    // Without this reset the slerp below would start from the last frame's result, as no animator
    // poses these parts.
    if (!part.animated) part.transform->SetLocalRotation(part.restLocalRotation);
    // Only the hips blend in position; the other bones follow their parents through the rotations.
    if (part.transform == hips) {
      part.transform->SetPosition(Lerp(part.transform->Position(), part.storedPosition, amount));
    }
    part.transform->SetRotation(
        glm::slerp(part.transform->Rotation(), part.storedRotation, amount));
  }
  // The exact comparison works because the clamp returns precisely 0 at the end.
  if (amount == 0.0f) state_ = RagdollState::Animated;
}

// Shifts the root by the gap between the resting and the animated hips, sets it on the ground,
// then turns it so that the feet-to-head line points the way the body lies.
void RagdollHelper::AlignRoot() {
  Transform& root = GetTransform();
  Vec3 newRoot = root.Position() + (ragdolledHipPosition_ - BonePosition(HumanBone::Hips));

  // The ray starts no lower than the resting hips: the root itself may sit a little below the
  // surface the body lies on, and a ray that starts inside the ground does not see it.
  const Vec3 rayOrigin(newRoot.x, std::max(newRoot.y, ragdolledHipPosition_.y), newRoot.z);
  // A lower bound that ground hits can only raise, so their order does not matter: with hits at
  // 5.2 and 4.0 the root goes to 5.2.
  newRoot.y = lowestRootHeight;
  if (PhysicsWorld* world = GetScene().FindSystem<PhysicsWorld>()) {
    world->RaycastAll(rayOrigin, Vec3(0.0f, -1.0f, 0.0f), std::numeric_limits<float>::infinity(),
                      kDefaultRayLayers, QueryTriggers::Collide, groundHits_);
    for (const RaycastHit& hit : groundHits_) {
      const SceneObject& hitObject = hit.collider->Owner();
      // The body's own colliders are passed over, or it would be lifted onto itself.
      if (&hitObject == &Owner() || Owner().IsAncestorOf(hitObject)) continue;
      newRoot.y = std::max(newRoot.y, hit.point.y);
    }
  }
  root.SetPosition(newRoot);

  const Vec3 ragDir = Flat(ragdolledHeadPosition_ - ragdolledFeetPosition_);
  const Vec3 animDir =
      Flat(BonePosition(HumanBone::Head) -
           0.5f * (BonePosition(HumanBone::LeftFoot) + BonePosition(HumanBone::RightFoot)));
  // Both directions are flattened, so this turns the heading only. Once they agree the turn is
  // none, and repeating the call does not add up.
  root.SetRotation(root.Rotation() * FromToRotation(Unit(animDir), Unit(ragDir)));
}

}  // namespace rl::game
