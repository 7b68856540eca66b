/*
 * Shaking raises two gains on the noise component found next to this one, waits, then writes the
 * idle pair back. OnCreate looks that component up, so it has to run first; with none found, the
 * gain writes are skipped. Each ShakeCamera call starts its own routine and leaves those already
 * running alone.
 */
#include "game/levels/CameraShaker.h"

#include "platform/camera/CameraNoise.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/FieldTraits.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(CameraShaker)

void CameraShaker::Describe(FieldList<CameraShaker>& f) {
  f.Field("IdleAmplitude", &CameraShaker::IdleAmplitude)
      .Field("IdleFrequency", &CameraShaker::IdleFrequency)
      .Field("DefaultShakeAmplitude", &CameraShaker::DefaultShakeAmplitude)
      .Field("DefaultShakeFrequency", &CameraShaker::DefaultShakeFrequency);
}

void CameraShaker::OnCreate() {
  _virtualCamera = GetComponent<VirtualCamera>();
  _perlin = GetComponent<CameraNoise>();
}

void CameraShaker::OnFirstFrame() {
  CameraReset();
}

void CameraShaker::CameraReset() {
  if (CameraNoise* noise = _perlin.Get()) {
    noise->amplitudeGain = IdleAmplitude;
    noise->frequencyGain = IdleFrequency;
  }
}

void CameraShaker::StopShaking() {
  // Routines go first: one left waiting would later write the idle gains in the middle of a newer
  // shake.
  StopAllRoutines();
  CameraReset();
}

void CameraShaker::ShakeCamera(float duration) {
  ShakeCamera(duration, DefaultShakeAmplitude, DefaultShakeFrequency);
}

void CameraShaker::ShakeCamera(float duration, float amplitude, float frequency) {
  StartRoutine(ShakeCameraCo(duration, amplitude, frequency));
}

Routine CameraShaker::ShakeCameraCo(float duration, float amplitude, float frequency) {
  if (CameraNoise* noise = _perlin.Get()) {
    noise->amplitudeGain = amplitude;
    noise->frequencyGain = frequency;
  }
  co_await WaitForSeconds{duration};
  CameraReset();
}

}  // namespace rl::game
