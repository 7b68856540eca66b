#include "game/levels/CameraController.h"

#include "platform/camera/VirtualCamera.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(CameraController)

void CameraController::Describe(FieldList<CameraController>& f) {
  f.Field("cameraMain", &CameraController::cameraMain)
      .Field("cameraPoint1", &CameraController::cameraPoint1)
      .Field("cameraPoint3", &CameraController::cameraPoint3);
}

void CameraController::InitCameras() {}
void CameraController::SwitchToCameraView(CameraView) {}

}  // namespace rl::game
