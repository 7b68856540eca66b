#include "platform/camera/VirtualCamera.h"

namespace rl {

RL_DEFINE_BEHAVIOUR(VirtualCamera)

void VirtualCamera::Describe(FieldList<VirtualCamera>& f) {
  f.Field("priority", &VirtualCamera::priority)
      .Field("lookAt", &VirtualCamera::lookAt)
      .Field("follow", &VirtualCamera::follow)
      .Field("followOffset", &VirtualCamera::followOffset)
      .Field("fieldOfView", &VirtualCamera::fieldOfView);
}

namespace {
std::uint64_t nextStamp = 1;
}

void VirtualCamera::MarkActivated() {
  activationStamp_ = nextStamp++;
}
void VirtualCamera::OnEnable() {
  MarkActivated();
}

CameraState VirtualCamera::Evaluate(float) {
  CameraState state;
  state.position = GetTransform().Position();
  state.rotation = GetTransform().Rotation();
  state.fieldOfView = fieldOfView;
  return state;
}

}  // namespace rl
