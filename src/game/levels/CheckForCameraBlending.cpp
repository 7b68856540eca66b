#include "game/levels/CheckForCameraBlending.h"

#include "platform/camera/CameraBrain.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(CheckForCameraBlending)

void CheckForCameraBlending::OnCreate() {
  cameraBrain = GetComponent<CameraBrain>();
}
void CheckForCameraBlending::Update() {}

}  // namespace rl::game
