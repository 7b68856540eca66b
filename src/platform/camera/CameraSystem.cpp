#include "platform/camera/CameraSystem.h"

#include "platform/camera/CameraBrain.h"

namespace rl {

void CameraSystem::Add(CameraBrain& brain) {
  brains_.emplace_back(&brain);
}
void CameraSystem::Remove(CameraBrain&) {}
void CameraSystem::OnCameraStep(Scene&) {}

}  // namespace rl
