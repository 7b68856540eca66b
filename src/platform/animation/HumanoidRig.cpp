/*
 * Walks the object's descendants, matches their names to roles and stores each bone and its local
 * transform under the role's index. The search runs on creation or on the first bone query,
 * whichever comes first, and later queries read the stored arrays until FindBones is called again.
 */
#include "platform/animation/HumanoidRig.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace rl {

RL_DEFINE_BEHAVIOUR(HumanoidRig)

namespace {

// Entries stand in the order of HumanBone, since a role's value is its index here; reordering one
// without the other would mislabel bones.
constexpr std::array<std::string_view, kHumanBoneCount> kNames = {
    "Hips",         "Spine",        "Chest",         "Neck",          "Head",
    "LeftUpperArm", "LeftLowerArm", "RightUpperArm", "RightLowerArm", "LeftUpperLeg",
    "LeftLowerLeg", "LeftFoot",     "RightUpperLeg", "RightLowerLeg", "RightFoot"};

void Collect(const SceneObject& object, std::array<Ref<SceneObject>, kHumanBoneCount>& bones) {
  for (const auto& child : object.Children()) {
    if (auto role = HumanBoneFromName(child->Name())) {
      Ref<SceneObject>& slot = bones[static_cast<std::size_t>(*role)];
      // A parent is tried before its children and a taken slot is kept, so a later duplicate name
      // is ignored.
      if (!slot) slot = child.get();
    }
    Collect(*child, bones);
  }
}

}  // namespace

std::string_view HumanBoneName(HumanBone bone) {
  return kNames[static_cast<std::size_t>(bone)];
}

std::optional<HumanBone> HumanBoneFromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<HumanBone>(i);
  }
  return std::nullopt;
}

void HumanoidRig::OnCreate() {
  if (!found_) FindBones();
}

void HumanoidRig::FindBones() {
  // Cleared first, because Collect fills only empty slots and would keep the old bones.
  bones_ = {};
  Collect(Owner(), bones_);
  for (std::size_t i = 0; i < kHumanBoneCount; ++i) {
    if (SceneObject* bone = bones_[i].Get()) {
      bindRotation_[i] = bone->GetTransform().LocalRotation();
      bindPosition_[i] = bone->GetTransform().LocalPosition();
    } else {
      bindRotation_[i] = Quat(1.0f, 0.0f, 0.0f, 0.0f);
      bindPosition_[i] = Vec3(0.0f);
    }
  }
  found_ = true;
}

void HumanoidRig::EnsureFound() const {
  // A behaviour created before the rig on the same object may ask for bones first.
  if (!found_) const_cast<HumanoidRig*>(this)->FindBones();
}

SceneObject* HumanoidRig::Bone(HumanBone bone) const {
  EnsureFound();
  return bones_[Index(bone)].Get();
}

}  // namespace rl
