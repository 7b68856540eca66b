/*
 * Enters the camera behaviours in the registry so that asset files can name them; CameraExtension
 * is abstract and is not among them.
 */
#include "platform/camera/RegisterCamera.h"

#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraNoise.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/BehaviourRegistry.h"

namespace rl {

void RegisterCameraBehaviours(BehaviourRegistry& registry) {
  registry.Register<Camera>();
  registry.Register<VirtualCamera>();
  registry.Register<CameraNoise>();
  registry.Register<CameraBrain>();
}

}  // namespace rl
