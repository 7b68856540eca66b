#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace rl {
class CameraNoise;
class VirtualCamera;
}  // namespace rl

namespace rl::game {

/// Shakes the virtual camera it sits on by turning up the gains of the camera's noise stage for
/// a while. Shakes do not queue: the first one to end puts the idle gains back.
class CameraShaker : public Behaviour {
  RL_BEHAVIOUR(CameraShaker, Behaviour)
 public:
  static void Describe(FieldList<CameraShaker>& f);

  float IdleAmplitude = 0.1f;
  float IdleFrequency = 1.0f;
  float DefaultShakeAmplitude = 0.5f;
  float DefaultShakeFrequency = 10.0f;

  Ref<VirtualCamera> _virtualCamera;
  Ref<CameraNoise> _perlin;

  void OnCreate() override;
  void OnFirstFrame() override;
  /// Seconds of game time.
  virtual void ShakeCamera(float duration);
  virtual void ShakeCamera(float duration, float amplitude, float frequency);
  virtual Routine ShakeCameraCo(float duration, float amplitude, float frequency);
  virtual void CameraReset();
  /// Ends every shake still running and puts the idle gains back at once, so the view is at rest
  /// on the next frame (a level reset, for one).
  virtual void StopShaking();
};

}  // namespace rl::game
