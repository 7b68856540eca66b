/*
 * Computes the view that one virtual camera asks for. Evaluate builds a new CameraState stage by
 * stage, each stage working on what the earlier ones and the extensions left, so the order
 * matters.
 */
#include "platform/camera/VirtualCamera.h"

#include "platform/camera/CameraExtension.h"
#include "platform/camera/CameraNoise.h"
#include "platform/core/FieldTraits.h"

namespace rl {

RL_DEFINE_BEHAVIOUR(VirtualCamera)

void VirtualCamera::Describe(FieldList<VirtualCamera>& f) {
  f.Field("priority", &VirtualCamera::priority)
      .Field("lookAt", &VirtualCamera::lookAt)
      .Field("follow", &VirtualCamera::follow)
      .Field("followOffset", &VirtualCamera::followOffset)
      .Unit(FieldUnit::SceneUnits)
      .Field("fieldOfView", &VirtualCamera::fieldOfView)
      .Unit(FieldUnit::Degrees)
      .Field("horizontalFieldOfView", &VirtualCamera::horizontalFieldOfView)
      .Unit(FieldUnit::Degrees)
      .Field("lookAtScreenY", &VirtualCamera::lookAtScreenY);
}

namespace {
// Shared by every scene: only the order matters, and it never repeats.
std::uint64_t nextActivationStamp = 1;
}  // namespace

// The counter starts at 1, so a stamp of 0 marks a camera never yet activated.
void VirtualCamera::MarkActivated() {
  activationStamp_ = nextActivationStamp++;
}

void VirtualCamera::OnEnable() {
  MarkActivated();
}

CameraState VirtualCamera::Evaluate(float deltaSeconds, float aspect) {
  // The list is gathered once per call, but Enabled is checked at each stage, so an extension
  // switched off midway is skipped from then on.
  const std::vector<CameraExtension*> extensions = Owner().GetComponents<CameraExtension>();
  auto afterStage = [&](CameraStage stage, CameraState& state) {
    for (CameraExtension* extension : extensions) {
      if (extension->Enabled())
        extension->PostPipelineStageCallback(*this, stage, state, deltaSeconds);
    }
  };

  CameraState state;
  // Fitted first because the aim depends on it: 60 degrees across at aspect 0.5 needs about 98
  // degrees vertically.
  state.fieldOfView = FitHorizontalFieldOfView(fieldOfView, horizontalFieldOfView, aspect);
  const Transform& own = GetTransform();
  state.position = follow ? follow->GetTransform().Position() + followOffset : own.Position();
  state.rotation = own.Rotation();
  afterStage(CameraStage::Body, state);

  if (lookAt) {
    state.hasLookAt = true;
    state.lookAtPoint = lookAt->GetTransform().Position();
    state.lookAtScreenY = lookAtScreenY;
    // With the target on the lens, the rotation left by the body stage stays.
    if (auto aim = AimAt(state.position, state.lookAtPoint, lookAtScreenY, state.fieldOfView)) {
      state.rotation = *aim;
    }
  }
  afterStage(CameraStage::Aim, state);

  if (CameraNoise* noise = GetComponent<CameraNoise>(); noise && noise->Enabled()) {
    noise->Apply(state, deltaSeconds);
  }
  afterStage(CameraStage::Noise, state);

  // Finalize does no work of its own; it gives extensions a last say after every noise callback.
  afterStage(CameraStage::Finalize, state);
  return state;
}

}  // namespace rl
