/*
 * Runs a controller's state machine and poses the rig's bones from it. A step first looks for a
 * transition to take, then moves the state and fade clocks, then samples the current clip and
 * writes the bones' local transforms. state_ indexes the controller's states and stays -1 until
 * one has loaded, which makes a step do nothing. A fade blends from a pose copied off the bones
 * into fadeFrom_, so that copy must be taken before the new pose is written.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/HumanoidRig.h"
#include "platform/core/AssetError.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace rl {

RL_DEFINE_BEHAVIOUR(Animator)

struct Animator::Pose {
  std::array<Quat, kHumanBoneCount> rotations{};
  std::array<Vec3, kHumanBoneCount> positions{};
};

void Animator::Describe(FieldList<Animator>& f) {
  f.Field("controller", &Animator::controller);
}

Animator::Animator() : fadeFrom_(std::make_unique<Pose>()) {}
Animator::~Animator() = default;

void Animator::OnCreate() {
  AnimationSystem& system = GetScene().GetSystem<AnimationSystem>(GetEngine().GetResources());
  system.Add(*this);
  rig_ = GetComponent<HumanoidRig>();
  if (controller.empty()) return;
  try {
    machine_ = system.Library().Controller(controller);
  } catch (const AssetError& e) {
    // A broken controller must not take the scene down with it: the body stays in its rest pose
    // and the log says which file and field are at fault.
    GetEngine().GetLog().Write("Animator on \"" + Owner().Name() + "\": " + e.what());
    return;
  }
  for (const std::string& name : machine_->parameters) {
    // A bool set before this point keeps its value; the others start as false.
    if (!FindParameter(name)) parameters_.push_back(Parameter{name, false});
  }
  // The entry state; ReadController has refused an empty list, so index 0 exists.
  state_ = 0;
  stateTime_ = 0.0f;
}

void Animator::OnDestroy() {
  if (AnimationSystem* system = GetScene().FindSystem<AnimationSystem>()) system->Remove(*this);
}

Animator::Parameter* Animator::FindParameter(std::string_view name) {
  for (Parameter& p : parameters_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

const Animator::Parameter* Animator::FindParameter(std::string_view name) const {
  for (const Parameter& p : parameters_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (Parameter* p = FindParameter(name)) {
    p->value = value;
    return;
  }
  parameters_.push_back(Parameter{std::string(name), value});
}

bool Animator::GetBool(std::string_view name) const {
  const Parameter* p = FindParameter(name);
  return p != nullptr && p->value;
}

const std::string& Animator::CurrentState() const {
  static const std::string none;
  if (!machine_ || state_ < 0) return none;
  return machine_->states[static_cast<std::size_t>(state_)].name;
}

float Animator::FadeWeight() const {
  return fadeTime_ > 0.0f ? std::clamp(fadeElapsed_ / fadeTime_, 0.0f, 1.0f) : 1.0f;
}

void Animator::Step(float seconds) {
  if (!machine_ || state_ < 0) return;
  if (!rig_) rig_ = GetComponent<HumanoidRig>();  // a rig added after the animator
  TakeTransition();
  // A transition taken just above already gets this step's time: with a fade of 0.15 and a step of
  // 0.05, the first blended pose has weight 1/3, not 0.
  stateTime_ += seconds;
  if (fadeTime_ > 0.0f) {
    fadeElapsed_ += seconds;
    // Both return to zero because FadeWeight reads a fadeTime_ of 0 as no fade running.
    if (fadeElapsed_ >= fadeTime_) fadeTime_ = fadeElapsed_ = 0.0f;
  }
  WritePose();
}

void Animator::TakeTransition() {
  const AnimatorState& current = machine_->states[static_cast<std::size_t>(state_)];
  // Uses the clock from before this step, so the final pose is shown before the state counts as
  // ended. With length 0.6 and steps of 0.25, the third step reaches 0.75 and shows the pose at
  // 0.6; the fourth sees ended. It stays false for a looping state.
  const bool ended = !current.loop && stateTime_ >= current.clip->length;
  for (const AnimatorTransition& t : machine_->transitions) {
    // Skipping the current state as a target keeps an "Any" transition from restarting it on each
    // step while its conditions hold.
    if ((t.from >= 0 && t.from != state_) || t.to == state_) continue;
    if (t.atEnd && !ended) continue;
    const bool hold = std::all_of(t.conditions.begin(), t.conditions.end(),
                                  [&](const auto& c) { return GetBool(c.first) == c.second; });
    if (!hold) continue;
    // The fade starts from what the bones show now, so a transition that interrupts another
    // fade, or one taken just after physics moved the bones, does not jump.
    CapturePose(*fadeFrom_);
    state_ = t.to;
    stateTime_ = 0.0f;
    fadeTime_ = t.fade;
    fadeElapsed_ = 0.0f;
    return;
  }
}

// Bones the rig lacks keep their old entries, and WritePose skips those bones as well.
void Animator::CapturePose(Pose& pose) const {
  if (!rig_) return;
  for (std::size_t i = 0; i < kHumanBoneCount; ++i) {
    if (SceneObject* bone = rig_->Bone(static_cast<HumanBone>(i))) {
      pose.rotations[i] = bone->GetTransform().LocalRotation();
      pose.positions[i] = bone->GetTransform().LocalPosition();
    }
  }
}

void Animator::WritePose() {
  if (!rig_) return;
  const AnimatorState& state = machine_->states[static_cast<std::size_t>(state_)];
  const AnimationClip& clip = *state.clip;
  // Looping time wraps, so 1.5 seconds in a clip of 0.6 samples at 0.3; otherwise the end is held.
  // stateTime_ itself is not wrapped.
  const float time =
      state.loop ? std::fmod(stateTime_, clip.length) : std::min(stateTime_, clip.length);
  const float weight = FadeWeight();
  for (std::size_t i = 0; i < kHumanBoneCount; ++i) {
    const auto role = static_cast<HumanBone>(i);
    SceneObject* bone = rig_->Bone(role);
    if (bone == nullptr) continue;
    Quat rotation = clip.SampleRotation(role, time, rig_->BindRotation(role));
    Vec3 position = clip.SamplePosition(role, time, rig_->BindPosition(role));
    if (weight < 1.0f) {
      rotation = glm::slerp(fadeFrom_->rotations[i], rotation, weight);
      position = Lerp(fadeFrom_->positions[i], position, weight);
    }
    bone->GetTransform().SetLocalRotation(rotation);
    bone->GetTransform().SetLocalPosition(position);
  }
}

}  // namespace rl
