#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace rl {

class AnimatorController;
class HumanoidRig;

/// Plays the clips of a state machine (an animator controller file under assets/animations/) on
/// the humanoid rig of its own object. Bool parameters choose the transitions; each transition
/// cross-fades from the pose shown when it fired to the new state's clip. The scene's animation
/// stage advances it on game time, after the tweens and before the late updates. A disabled
/// animator writes nothing, so the bones stay wherever something else (physics) puts them.
class Animator final : public Behaviour {
  RL_BEHAVIOUR(Animator, Behaviour)
 public:
  static void Describe(FieldList<Animator>& f);

  Animator();
  ~Animator() override;

  /// Asset name of the state machine, e.g. "animations/Humanoid"; empty plays nothing.
  std::string controller;

  /// Sets a bool parameter; a name the controller does not list is kept all the same.
  void SetBool(std::string_view name, bool value);
  /// A parameter's value; false for one never set nor listed.
  bool GetBool(std::string_view name) const;

  /// The name of the state playing (the target while a cross-fade runs); empty without one.
  const std::string& CurrentState() const;
  /// Game seconds the current state has played.
  float StateTime() const { return stateTime_; }
  /// 0 when a cross-fade has just begun, 1 when none runs.
  float FadeWeight() const;

  /// One animation step of `seconds` game time: takes at most one transition, advances the
  /// clocks and writes the pose to the bones. The animation stage calls it.
  void Step(float seconds);

  void OnCreate() override;
  void OnDestroy() override;

 private:
  struct Parameter {
    std::string name;
    bool value = false;
  };
  struct Pose;

  void Load();
  void TakeTransition();
  void CapturePose(Pose& pose) const;
  void WritePose();
  Parameter* FindParameter(std::string_view name);
  const Parameter* FindParameter(std::string_view name) const;

  std::vector<Parameter> parameters_;
  std::shared_ptr<const AnimatorController> machine_;
  Ref<HumanoidRig> rig_;
  int state_ = -1;
  float stateTime_ = 0.0f;
  float fadeTime_ = 0.0f;           ///< game seconds the running cross-fade lasts; 0 when none runs
  float fadeElapsed_ = 0.0f;        ///< game seconds of it already played
  std::unique_ptr<Pose> fadeFrom_;  ///< the pose shown when the cross-fade began
};

}  // namespace rl
