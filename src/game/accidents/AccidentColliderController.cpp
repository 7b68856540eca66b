/*
 * Grows a sphere collider's radius with a tween and puts it back on reset. Creation caches the
 * collider and its radius, the start reads that collider, and the reset relies on both. With no
 * collider on the object, neither the start nor the reset touches a radius.
 */
#include "game/accidents/AccidentColliderController.h"

#include "platform/core/FieldTraits.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/SphereCollider.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(AccidentColliderController)

void AccidentColliderController::Describe(FieldList<AccidentColliderController>& f) {
  f.Field("maxRadius", &AccidentColliderController::maxRadius)
      .Unit(FieldUnit::SceneUnits)
      .Field("duration", &AccidentColliderController::duration)
      .Unit(FieldUnit::Seconds);
}

void AccidentColliderController::OnCreate() {
  sphereCollider = GetComponent<SphereCollider>();
  if (SphereCollider* sphere = sphereCollider.Get()) defaultRadius = sphere->Radius();
}

void AccidentColliderController::StartColliderSizeUp() {
  SphereCollider* sphere = sphereCollider.Get();
  if (sphere == nullptr) return;
  // The earlier handle is replaced, not stopped: a second blast races the first one.
  Ref<SphereCollider> target = sphere;
  // The getter and setter hold a Ref, not the raw pointer, and test it on each call, so a collider
  // destroyed during the growth is skipped.
  sizeUpTween = Tween::Float(
      GetScene(), [target] { return target ? target->Radius() : 0.0f; },
      [target](float radius) {
        if (target) target->SetRadius(radius);
      },
      maxRadius, duration);
  sizeUpTween.SetLink(Owner());
}

void AccidentColliderController::ResetToDefault() {
  // Killed before the radius is written, since a tween still running would overwrite the default
  // on its next update.
  sizeUpTween.Kill();
  if (SphereCollider* sphere = sphereCollider.Get()) sphere->SetRadius(defaultRadius);
}

}  // namespace rl::game
