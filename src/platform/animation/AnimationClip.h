#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/HumanoidRig.h"
#include "platform/core/Math.h"

// Animation assets are JSON files under assets/animations/.
//
// A clip: the length in game seconds and, per bone (by its HumanBone name), keys [time, x, y, z]
// with strictly increasing times from 0 to the length; rotations are local Euler degrees (as in
// scene files), positions local scene units. A bone without keys keeps its rest pose.
//
//   {"length": 0.6, "bones": {
//     "Hips": {"rotation": [[0, 0, 8, 0], [0.6, 0, 8, 0]], "position": [[0, 0, 0.94, 0]]},
//     "LeftUpperLeg": {"rotation": [[0, -40, 0, 0], [0.3, 35, 0, 0], [0.6, -40, 0, 0]]}}}
//
// A controller: the bool parameters it uses, its states (the first is the entry state) and its
// transitions, tried in file order once per animation step; the first that holds is taken.
// "from" is a state or "Any" (any state but the target); "when" lists bools and their values;
// "atEnd" also waits until a non-looping state's clip has played to its end; "fade" is the
// cross-fade in game seconds.
//
//   {"parameters": ["IsRunning"],
//    "states": [{"name": "Idle", "clip": "animations/Idle", "loop": true},
//               {"name": "Run", "clip": "animations/Run"}],
//    "transitions": [{"from": "Idle", "to": "Run", "when": {"IsRunning": true}, "fade": 0.15},
//                    {"from": "Run", "to": "Idle", "when": {"IsRunning": false}, "fade": 0.15}]}

namespace rl {

class Resources;

/// Keyframes of one bone: local rotations and, optionally, local positions, each sorted by time
/// (game seconds from the clip's start).
struct BoneTrack {
  struct RotationKey {
    float time = 0.0f;
    Quat value{1.0f, 0.0f, 0.0f, 0.0f};
  };
  struct PositionKey {
    float time = 0.0f;
    Vec3 value{0.0f};
  };
  std::vector<RotationKey> rotations;
  std::vector<PositionKey> positions;
};

/// A motion of a humanoid body: per-bone keyframes over `length` game seconds. Rotations between
/// keys are slerped, positions lerped; before the first key the first holds, after the last the
/// last.
struct AnimationClip {
  std::string name;
  float length = 0.0f;
  std::array<BoneTrack, kHumanBoneCount> tracks{};

  const BoneTrack& Track(HumanBone bone) const { return tracks[static_cast<std::size_t>(bone)]; }
  /// The bone's local rotation at `time` seconds, or `fallback` when the clip has no key for it.
  Quat SampleRotation(HumanBone bone, float time, const Quat& fallback) const;
  Vec3 SamplePosition(HumanBone bone, float time, const Vec3& fallback) const;
};

/// One state of an animator controller: plays a clip, looping or held on its last pose.
struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;
  bool loop = true;
};

/// A move between states, taken when every listed bool has its value (and, with `atEnd`, once the
/// clip of a non-looping state has played to its end). `from` < 0 is any state.
struct AnimatorTransition {
  int from = -1;
  int to = 0;
  std::vector<std::pair<std::string, bool>> conditions;
  bool atEnd = false;
  float fade = 0.0f;  ///< game seconds of cross-fade
};

/// A state machine of an animator, read from an asset file. The first state is the entry state.
class AnimatorController {
 public:
  std::string name;
  std::vector<std::string> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;

  int FindState(std::string_view stateName) const;
};

/// Reads clips and controllers from assets/<name>.json once and keeps them. Errors throw
/// AssetError naming the file, the field and what was wrong.
class AnimationLibrary {
 public:
  explicit AnimationLibrary(const Resources& resources) : resources_(resources) {}

  std::shared_ptr<const AnimationClip> Clip(const std::string& name);
  std::shared_ptr<const AnimatorController> Controller(const std::string& name);

 private:
  std::shared_ptr<const AnimatorController> ReadController(const std::string& name,
                                                           const std::string& label);
  const Resources& resources_;
  std::vector<std::shared_ptr<const AnimationClip>> clips_;
  std::vector<std::shared_ptr<const AnimatorController>> controllers_;
};

}  // namespace rl
