#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace rl {

/// The bones of a humanoid body by role. The names are also the bone objects' names and the
/// bone keys of the clip files.
enum class HumanBone {
  Hips,
  Spine,
  Chest,
  Neck,
  Head,
  LeftUpperArm,
  LeftLowerArm,
  RightUpperArm,
  RightLowerArm,
  LeftUpperLeg,
  LeftLowerLeg,
  LeftFoot,
  RightUpperLeg,
  RightLowerLeg,
  RightFoot,
};

inline constexpr std::size_t kHumanBoneCount = 15;

/// "Hips", "LeftFoot", ... for each role.
std::string_view HumanBoneName(HumanBone bone);
/// The role of a bone name, or nothing for a name that is no role.
std::optional<HumanBone> HumanBoneFromName(std::string_view name);

/// Finds the bones of a humanoid body among the descendants of its object, by name: the first
/// object depth-first whose name is the role's name ("Hips", "Head", ...). Roles without such an
/// object have no bone. The rest pose of the bones as they were on creation is the pose that
/// clips without keys for a bone fall back to.
class HumanoidRig final : public Behaviour {
  RL_BEHAVIOUR(HumanoidRig, Behaviour)
 public:
  /// The bone object of a role, or null when the body has none.
  SceneObject* Bone(HumanBone bone) const;
  /// Looks the bones up again (after the hierarchy changed); also records the bind pose.
  void FindBones();
  bool HasBones() const { return found_; }

  /// Local rotation and position of a bone on creation.
  Quat BindRotation(HumanBone bone) const {
    EnsureFound();
    return bindRotation_[Index(bone)];
  }
  Vec3 BindPosition(HumanBone bone) const {
    EnsureFound();
    return bindPosition_[Index(bone)];
  }

  void OnCreate() override;

 private:
  static std::size_t Index(HumanBone bone) { return static_cast<std::size_t>(bone); }
  void EnsureFound() const;

  std::array<Ref<SceneObject>, kHumanBoneCount> bones_{};
  std::array<Quat, kHumanBoneCount> bindRotation_{};
  std::array<Vec3, kHumanBoneCount> bindPosition_{};
  bool found_ = false;
};

}  // namespace rl
