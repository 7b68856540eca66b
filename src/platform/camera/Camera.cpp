#include "platform/camera/Camera.h"

#include "platform/core/Scene.h"

namespace rl {

RL_DEFINE_BEHAVIOUR(Camera)

void Camera::Describe(FieldList<Camera>& f) {
  f.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClip", &Camera::nearClip)
      .Field("farClip", &Camera::farClip)
      .Field("background", &Camera::background)
      .Field("isMain", &Camera::isMain);
}

Camera* Camera::Main(const Scene& scene) {
  for (const auto& root : scene.Roots()) {
    if (root->IsDestroyPending()) continue;
    for (Behaviour* b : root->GetComponentsInChildren(StaticType())) {
      auto* camera = static_cast<Camera*>(b);
      if (camera->isMain && camera->IsActiveAndEnabled()) return camera;
    }
  }
  return nullptr;
}

}  // namespace rl
