#pragma once

#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

namespace rl::game {

/// One stage's move of a flying accident object: toward the target marker over `seconds`, ending
/// `height` higher, turning by `rotation` (Euler degrees) over `rotationSeconds`.
struct StageLeg {
  float seconds = 0.0f;
  float height = 0.0f;
  Vec3 rotation{0.0f};
  float rotationSeconds = 0.0f;
};

/// Lists the stage fields that both flying accidents read, under the same names: the two legs'
/// lengths, turns and heights, the stage-1 effect and the objects stage 2 hides.
template <class T>
void DescribeStageFields(FieldList<T>& f) {
  f.Field("objectPathDuration1", &T::objectPathDuration1)
      .Unit(FieldUnit::Seconds)
      .Field("rotation1", &T::rotation1)
      .Unit(FieldUnit::Degrees)
      .Field("additionalHeight1", &T::additionalHeight1)
      .Unit(FieldUnit::SceneUnits)
      .Field("effectStage1", &T::effectStage1)
      .Field("objectPathDuration2", &T::objectPathDuration2)
      .Unit(FieldUnit::Seconds)
      .Field("rotation2", &T::rotation2)
      .Unit(FieldUnit::Degrees)
      .Field("additionalHeight2", &T::additionalHeight2)
      .Unit(FieldUnit::SceneUnits)
      .Field("objectsToHide", &T::objectsToHide);
}

/// The stages of an accident object that flies toward a marker: stage 1 when the level starts,
/// stage 2 from the trigger, the final move when the level is won. A helper over the state its
/// behaviour keeps (the moving-object accident of the accident-controller family, and the split
/// accident's object, which stays outside that family); each behaviour keeps its own fields, its
/// effects' copies and its pose, and adds what its stages do besides.
struct AccidentStageMover {
  SceneObject& owner;         ///< the sequences are linked to it, so that none outlives it
  SceneObject& object;        ///< what flies
  const SceneObject* target;  ///< the moveTo marker; without one nothing moves
  Sequence& sequence1;
  Sequence& sequence2;
  Sequence& sequence3;

  /// Stage 1: the move and turn toward the target, the stage-1 effect copied at the object into
  /// `effectInstance`, and the main view.
  void StartStage1(const StageLeg& leg, const TemplateRef& effect,
                   Ref<SceneObject>& effectInstance) const;
  /// Stage 2: stage 1's move stopped, and stage 2's from where the object is.
  void StartStage2(const StageLeg& leg) const;
  /// The win: stage 2's move stopped, and the final move onto the target's x and z.
  void StartFinalMove() const;
  /// Every stage's move stopped.
  void StopAll() const;
};

}  // namespace rl::game
