#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace rl {
class Camera;
class Rigidbody;
}  // namespace rl

namespace rl::game {

/// A tool for trying the ragdoll switch on a test body: a click on a body part knocks the body
/// over and shoves that part along the click ray for 0.15 s of game time; Space lets the body
/// blend back to its animation. Sits on the body's root next to its RagdollHelper.
class StairDismount final : public Behaviour {
  RL_BEHAVIOUR(StairDismount, Behaviour)
 public:
  static void Describe(FieldList<StairDismount>& f);

  /// Game time until which the shove is applied.
  float impactEndTime = 0.0f;
  /// The rigid body clicked last.
  Ref<Rigidbody> impactTarget;
  /// Velocity change per frame (scene units per second): the click ray's direction times 2.
  Vec3 impact{0.0f};

  void OnFirstFrame() override;
  void Update() override;
};

/// The world ray from a camera through a screen point (pixels, y up, on a screen of `screenSize`
/// pixels): its origin is the camera's position and its direction has unit length.
struct ScreenRay {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};
};
ScreenRay ScreenPointToRay(const Camera& camera, Vec2 point, Vec2 screenSize);

}  // namespace rl::game
