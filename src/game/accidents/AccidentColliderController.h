#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/tween/Tween.h"

namespace rl {
class SphereCollider;
}

namespace rl::game {

/// The blast sphere: a sphere collider whose radius grows from its default to `maxRadius` over
/// `duration` seconds of game time when the blast starts. What it does to the things it reaches
/// depends on its object's tag ("AccidentObject" hurts people, "Bomb" pushes obstacles).
class AccidentColliderController : public Behaviour {
  RL_BEHAVIOUR(AccidentColliderController, Behaviour)
 public:
  static void Describe(FieldList<AccidentColliderController>& f);

  Ref<SphereCollider> sphereCollider;
  float maxRadius = 0.0f;  ///< scene units, before the object's scale
  float duration = 0.0f;   ///< seconds of game time
  Tween sizeUpTween;
  float defaultRadius = 0.0f;

  /// Grows the radius from where it is to `maxRadius`, default ease, on scaled game time.
  void StartColliderSizeUp();
  /// Stops the growth and puts the default radius back at once.
  void ResetToDefault();

  void OnCreate() override;
};

}  // namespace rl::game
