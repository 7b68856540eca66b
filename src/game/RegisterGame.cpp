#include "game/RegisterGame.h"

#include "game/flow/SceneLoader.h"
#include "game/flow/UIManager.h"
#include "game/input/FloatingJoystick.h"
#include "game/input/SwipeManager.h"
#include "game/levels/CameraController.h"
#include "game/levels/CheckForCameraBlending.h"
#include "game/path/CurvePathController.h"
#include "platform/camera/RegisterCamera.h"
#include "platform/core/BehaviourRegistry.h"
#include "platform/render/RegisterRender.h"
#include "platform/ui/RegisterUi.h"

namespace rl::game {

void RegisterGameBehaviours(BehaviourRegistry& registry) {
  RegisterUiBehaviours(registry);
  RegisterCameraBehaviours(registry);
  RegisterRenderBehaviours(registry);
  registry.Register<SwipeManager>();
  registry.Register<FloatingJoystick>();
  registry.Register<CurvePathController>();
  registry.Register<CameraController>();
  registry.Register<CheckForCameraBlending>();
  registry.Register<UIManager>();
  registry.Register<SceneLoader>();
}

}  // namespace rl::game
