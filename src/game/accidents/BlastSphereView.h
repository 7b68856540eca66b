#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/TemplateRef.h"

namespace rl::game {

class AccidentColliderController;

/// Shows the current level's blast sphere while it is bigger than at rest: a dome at the
/// sphere's own size and a mark on the ground where the sphere cuts it (a ring at its edge over a
/// scorch it has passed), so the player sees the blast reach the people instead of seeing them
/// fall to nothing. Both are copies of unit-radius templates, made once and scaled every frame
/// after the tweens have grown the sphere; they hide again when a reset shrinks it.
class BlastSphereView : public Behaviour {
  RL_BEHAVIOUR(BlastSphereView, Behaviour)
 public:
  static void Describe(FieldList<BlastSphereView>& f);

  /// A sphere 1 unit in radius around its origin.
  TemplateRef dome;
  /// A ring of 1 unit in outer radius, and what lies inside it, flat at its origin.
  TemplateRef groundMark;
  /// World height of the ground the mark lies on.
  float groundHeight = 0.0f;

  const SceneObject* Dome() const { return domeCopy_.Get(); }
  const SceneObject* GroundMark() const { return groundMarkCopy_.Get(); }

  /// The radius, in scene units, of the circle in which a sphere of `radius` around `centre`
  /// cuts the ground at `groundHeight`; 0 when it does not reach down to it.
  static float GroundRadius(const Vec3& centre, float radius, float groundHeight);

  void OnCreate() override;
  void LateUpdate() override;

 private:
  static const AccidentColliderController* CurrentBlast();
  Ref<SceneObject> domeCopy_;
  Ref<SceneObject> groundMarkCopy_;
};

}  // namespace rl::game
