#pragma once

#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundName.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/TemplateRef.h"

namespace rl::game {

class AccidentColliderController;

/// Shows the current level's blast sphere while it is bigger than at rest: a dome at the
/// sphere's own size and a mark on the ground where the sphere cuts it (a ring at its edge over a
/// scorch it has passed), so the player sees the blast reach the people instead of seeing them
/// fall to nothing. Both are copies of unit-radius templates, made once and scaled every frame
/// after the tweens have grown the sphere; they hide again when a reset shrinks it. While it
/// grows a loop is heard from it, louder and higher the further it has grown, so that a danger
/// closing in is heard as well as seen; it stops when the sphere is full grown or shrinks.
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
  /// The loop heard while the blast grows; none when empty.
  SoundName risingSound{"BlastRise"};
  /// Its level and pitch as the blast starts to grow and as it is full grown (linear in between,
  /// by the share of the growth done).
  float risingGainFrom = 0.2f;
  float risingGainTo = 1.0f;
  float risingPitchFrom = 0.7f;
  float risingPitchTo = 1.8f;

  const SceneObject* Dome() const { return domeCopy_.Get(); }
  const SceneObject* GroundMark() const { return groundMarkCopy_.Get(); }

  /// The radius, in scene units, of the circle in which a sphere of `radius` around `centre`
  /// cuts the ground at `groundHeight`; 0 when it does not reach down to it.
  static float GroundRadius(const Vec3& centre, float radius, float groundHeight);

  void OnCreate() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  static const AccidentColliderController* CurrentBlast();
  /// Starts, raises or stops the rising loop for a blast `grown` of the way (0 to 1), heard at
  /// `centre`; a negative share stops it.
  void Sound(float grown, const Vec3& centre);
  SoundHandle risingLoop_;  ///< empty while silent
  Ref<SceneObject> domeCopy_;
  Ref<SceneObject> groundMarkCopy_;
};

}  // namespace rl::game
