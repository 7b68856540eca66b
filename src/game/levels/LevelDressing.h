#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/TemplateRef.h"

namespace rl::game {

/// Sits on the root of a level's world (the scenery set a level places as one object) and marks
/// the two places that matter in that level: a goal at the level's safe zone and a warning
/// around the people in danger. The set's props are plain data; only these two marks depend on
/// where the level put its safe zone and its people, so they are placed here, once, on the first
/// frame. The marks are copies under this object and go with the level.
class LevelDressing : public Behaviour {
  RL_BEHAVIOUR(LevelDressing, Behaviour)
 public:
  static void Describe(FieldList<LevelDressing>& f);

  /// Laid over the safe zone, stretched to its footprint: a 1 by 1 unit shape in x-z.
  TemplateRef goalPad;
  /// Stands, unstretched, at the corner of the safe zone nearest the start pad (without one, a
  /// corner of its local -z side).
  TemplateRef goalSign;
  /// Laid under the people to be saved, scaled so its 1-unit radius covers them.
  TemplateRef dangerZone;
  /// The level's object that is the safe zone, by name, among the level's own children.
  std::string safeZoneName = "SafeZone";
  /// The level's object at the line's start, by name, among the level's own children.
  std::string startPadName = "StartPad";
  /// Scene units between the outermost person and the edge of the danger mark.
  float dangerMargin = 1.2f;

  void OnFirstFrame() override;

  /// The marks placed on the first frame; null where the template or the level's part is missing.
  const SceneObject* GoalPad() const { return goalPadCopy_.Get(); }
  const SceneObject* DangerZone() const { return dangerZoneCopy_.Get(); }

 private:
  void MarkGoal(const SceneObject& level);
  void MarkDanger(const SceneObject& level);

  Ref<SceneObject> goalPadCopy_;
  Ref<SceneObject> dangerZoneCopy_;
};

}  // namespace rl::game
