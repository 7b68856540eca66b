/*
 * Describes the camera's data fields and finds the scene's main camera by walking the object tree
 * depth first, in root order.
 */
#include "platform/camera/Camera.h"

#include "platform/core/FieldTraits.h"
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

namespace {
// The renderer asks every frame: stop at the first match and build no list.
Camera* FindMain(const SceneObject& object) {
  // An inactive or dying object hides its whole subtree, so a main camera below it is not found.
  if (!object.ActiveSelf() || object.IsDestroyPending()) return nullptr;
  for (const auto& b : object.Behaviours()) {
    if (!b->GetType().IsA(Camera::StaticType())) continue;
    auto* camera = static_cast<Camera*>(b.get());
    // With several main cameras the first one met wins: an object's own behaviours come before its
    // children, and earlier roots before later ones.
    if (camera->isMain && camera->IsActiveAndEnabled()) return camera;
  }
  for (const auto& child : object.Children()) {
    if (Camera* found = FindMain(*child)) return found;
  }
  return nullptr;
}
}  // namespace

Camera* Camera::Main(const Scene& scene) {
  for (const auto& root : scene.Roots()) {
    if (Camera* found = FindMain(*root)) return found;
  }
  return nullptr;
}

}  // namespace rl
