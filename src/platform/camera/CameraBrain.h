#pragma once

#include <string>
#include <vector>

#include "platform/camera/CameraState.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace rl {

class VirtualCamera;

/// A blend time for one pair of cameras, by their object names; "*" matches any camera.
struct CameraBlendOverride {
  std::string from = "*";
  std::string to = "*";
  float seconds = 2.0f;  ///< 0 is a cut
};

/// Lives on the scene's main camera object. Each camera step it makes the highest-priority
/// enabled virtual camera live (on a tie, the one most recently made live or enabled), blends
/// to a new live camera with an ease-in-out and writes the result to its object's transform and
/// to the Camera's field of view.
class CameraBrain final : public Behaviour {
  RL_BEHAVIOUR(CameraBrain, Behaviour)
 public:
  static void Describe(FieldList<CameraBrain>& f);

  float defaultBlendSeconds = 2.0f;               ///< 0 makes every switch a cut
  std::vector<CameraBlendOverride> customBlends;  ///< first match wins
  bool ignoreTimeScale = false;  ///< blends and noise run on real time instead of game time

  bool IsBlending() const { return blending_; }
  /// The live camera (the one being blended to during a blend), or null.
  VirtualCamera* ActiveVirtualCamera() const;
  /// Seconds a blend from `from` to `to` takes by this brain's settings.
  float BlendSecondsFor(const VirtualCamera* from, const VirtualCamera& to) const;
  /// The state written to the camera in the last camera step.
  const CameraState& Output() const { return output_; }
  /// Progress of the running blend from 0 to 1 (1 when not blending).
  float BlendProgress() const;

  /// One camera step: pick, blend, place the lens. The scene's camera system calls it.
  void Step(float gameDeltaSeconds, float realDeltaSeconds);

  /// Ease-in-out of a blend's progress t (0..1): slow start, slow end.
  static float EaseInOut(float t);
  /// The picture between `from` (t = 0) and `to` (t = 1).
  static CameraState Blend(const CameraState& from, const CameraState& to, float t);

  void OnCreate() override;
  void OnDestroy() override;

 private:
  void Place(const CameraState& state);

  Ref<VirtualCamera> live_;
  /// The camera blended away from, still evaluated each step; empty when a blend began in the
  /// middle of another, which then blends from the frozen picture in blendFrom_.
  Ref<VirtualCamera> blendFromCamera_;
  CameraState blendFrom_;
  bool blending_ = false;
  float blendElapsed_ = 0.0f;   ///< seconds on the brain's clock
  float blendDuration_ = 0.0f;  ///< seconds
  CameraState output_;
};

}  // namespace rl
