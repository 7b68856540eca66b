#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace rl {

/// The lens of a rendering camera on a scene object; the object's transform places it. The
/// camera brain on the same object writes the live virtual camera's pose and field of view here.
class Camera final : public Behaviour {
  RL_BEHAVIOUR(Camera, Behaviour)
 public:
  static void Describe(FieldList<Camera>& f);

  float fieldOfView = 60.0f;  ///< vertical, degrees
  float nearClip = 0.1f;      ///< scene units
  float farClip = 500.0f;     ///< scene units
  Color background{0.53f, 0.78f, 0.96f, 1.0f};
  bool isMain = true;  ///< the scene's main camera is the first enabled one marked main

  /// The scene's main camera, or null.
  static Camera* Main(const Scene& scene);
};

}  // namespace rl
