#pragma once

#include <cstdint>

#include "platform/camera/CameraState.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace rl {

class CameraNoise;

/// One candidate view of the scene. The camera brain shows the enabled virtual camera with the
/// highest priority and blends whenever another takes over. The pipeline places it (body: its own
/// pose, or its follow target plus followOffset), aims it (at lookAt, when set), shakes it (a
/// CameraNoise on the same object) and finalizes it; CameraExtension behaviours on the same
/// object see the state after each stage.
class VirtualCamera final : public Behaviour {
  RL_BEHAVIOUR(VirtualCamera, Behaviour)
 public:
  static void Describe(FieldList<VirtualCamera>& f);

  int priority = 10;
  Ref<SceneObject> lookAt;    ///< aimed at when set; otherwise the object's own rotation
  Ref<SceneObject> follow;    ///< followed when set; otherwise the object's own position
  Vec3 followOffset{0.0f};    ///< from the follow target, world axes, scene units
  float fieldOfView = 60.0f;  ///< vertical, degrees
  /// Degrees the picture shows across at least; on a screen too narrow for that at
  /// fieldOfView the vertical angle widens, so a tall phone sees more above and below instead
  /// of less at the sides. 0: the vertical angle stays fixed.
  float horizontalFieldOfView = 0.0f;
  /// Where lookAt sits on the screen, from -1 (bottom edge) through 0 (centre) to 1 (top).
  float lookAtScreenY = 0.0f;

  int Priority() const { return priority; }
  void SetPriority(int value) { priority = value; }
  SceneObject* LookAt() const { return lookAt.Get(); }
  void SetLookAt(SceneObject* target) { lookAt = target; }
  SceneObject* Follow() const { return follow.Get(); }
  void SetFollow(SceneObject* target) { follow = target; }

  /// Runs the pipeline for this frame (deltaSeconds on the brain's clock) for a screen of
  /// `aspect` (width / height) and returns the state.
  CameraState Evaluate(float deltaSeconds, float aspect);

  /// Increases whenever the camera is enabled or made live: the newest wins ties of priority.
  std::uint64_t ActivationStamp() const { return activationStamp_; }
  void MarkActivated();

  void OnEnable() override;

 private:
  std::uint64_t activationStamp_ = 0;
};

}  // namespace rl
