#pragma once

#include "game/levels/CameraView.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace rl {
class VirtualCamera;
}

namespace rl::game {

/// Switches a level's three virtual cameras by priority: the chosen one gets 11, the others 10,
/// and the camera brain blends to it.
class CameraController : public Behaviour {
  RL_BEHAVIOUR(CameraController, Behaviour)
 public:
  static void Describe(FieldList<CameraController>& f);

  Ref<VirtualCamera> cameraMain;
  Ref<VirtualCamera> cameraPoint1;
  Ref<VirtualCamera> cameraPoint3;

  static constexpr int kLivePriority = 11;
  static constexpr int kIdlePriority = 10;

  /// Finds the three cameras by tag among this object and its active descendants and aims the
  /// two end-point cameras at the ends of the current rescue line.
  void InitCameras();
  /// Throws std::out_of_range naming "cameraView" and the value for anything but the three views;
  /// then no priority changes.
  void SwitchToCameraView(CameraView cameraView);
};

}  // namespace rl::game
