#include "platform/camera/CameraBrain.h"

#include "platform/camera/VirtualCamera.h"

namespace rl {

RL_DEFINE_BEHAVIOUR(CameraBrain)

void CameraBrain::Describe(FieldList<CameraBrain>& f) {
  f.Field("defaultBlendSeconds", &CameraBrain::defaultBlendSeconds)
      .Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
}

float CameraBrain::BlendSecondsFor(const VirtualCamera*, const VirtualCamera&) const {
  return defaultBlendSeconds;
}
VirtualCamera* CameraBrain::ActiveVirtualCamera() const {
  return live_.Get();
}
float CameraBrain::BlendProgress() const {
  return 1.0f;
}
void CameraBrain::Step(float, float) {}
void CameraBrain::OnCreate() {}
void CameraBrain::OnDestroy() {}

}  // namespace rl
