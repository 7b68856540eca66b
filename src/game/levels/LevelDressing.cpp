/*
 * On the first frame, reads where the level put its safe zone and its people and instantiates
 * marks there as children of this object. OnFirstFrame takes the parent as the level and hands it
 * to MarkGoal and MarkDanger, which do not depend on each other: what one finds missing does not
 * stop the other. Both lay their marks at this object's height.
 */
#include "game/levels/LevelDressing.h"

#include <algorithm>

#include "game/people/Ally.h"
#include "game/people/AllyManager.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Scene.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(LevelDressing)

void LevelDressing::Describe(FieldList<LevelDressing>& f) {
  f.Field("goalPad", &LevelDressing::goalPad)
      .Field("goalSign", &LevelDressing::goalSign)
      .Field("dangerZone", &LevelDressing::dangerZone)
      .Field("safeZoneName", &LevelDressing::safeZoneName)
      .Field("startPadName", &LevelDressing::startPadName)
      .Field("dangerMargin", &LevelDressing::dangerMargin);
}

void LevelDressing::OnFirstFrame() {
  // The world is one child of its level; the level's parts are its siblings.
  const SceneObject* level = Owner().Parent();
  if (level == nullptr) return;
  MarkGoal(*level);
  MarkDanger(*level);
}

void LevelDressing::MarkGoal(const SceneObject& level) {
  const SceneObject* zone = level.FindChild(safeZoneName);
  if (zone == nullptr) return;
  const Transform& z = zone->GetTransform();
  const Vec3 size = z.LossyScale();
  const Vec3 ground(z.Position().x, Owner().GetTransform().Position().y, z.Position().z);
  if (goalPad) {
    SceneObject& pad = GetScene().Instantiate(*goalPad.Root(), ground, z.Rotation(), &Owner());
    // Divided because a child's scale is multiplied by its parent's: for a 6 by 4 zone under an
    // owner scaled by 2, the local scale (3, 0.5, 2) comes out 6 by 4 again.
    pad.GetTransform().SetLocalScale(Vec3(size.x, 1.0f, size.z) /
                                     Owner().GetTransform().LossyScale());
    goalPadCopy_ = &pad;
  }
  if (goalSign) {
    // At the corner nearest the line's start (the start pad): beyond the people who arrive
    // there, as the far end's camera sees them, not between it and them.
    const SceneObject* start = level.FindChild(startPadName);
    const Vec3 from = start != nullptr ? start->GetTransform().Position() : ground;
    // Kept when there is no start pad; otherwise the loop swaps in a strictly nearer corner. The
    // insets hold the sign inside the edges: a 6 by 4 zone gives (-2.6, 0, -1.7) before rotation.
    Vec3 corner = z.Rotation() * Vec3(-0.5f * size.x + 0.4f, 0.0f, -0.5f * size.z + 0.3f);
    for (const float sx : {-1.0f, 1.0f}) {
      for (const float sz : {-1.0f, 1.0f}) {
        const Vec3 c =
            z.Rotation() * Vec3(sx * (0.5f * size.x - 0.4f), 0.0f, sz * (0.5f * size.z - 0.3f));
        if (start != nullptr &&
            glm::distance(ground + c, from) < glm::distance(ground + corner, from))
          corner = c;
      }
    }
    GetScene().Instantiate(*goalSign.Root(), ground + corner, z.Rotation(), &Owner());
  }
}

void LevelDressing::MarkDanger(const SceneObject& level) {
  if (!dangerZone) return;
  const auto* people = level.GetComponentInChildren<AllyManager>();
  if (people == nullptr || people->allys.empty()) return;
  Vec3 centre(0.0f);
  int count = 0;
  for (const Ref<AllyController>& ally : people->allys) {
    if (!ally) continue;
    centre += ally->GetTransform().Position();
    ++count;
  }
  // A list of nothing but null references gets this far, and dividing by 0 would make the centre
  // NaN.
  if (count == 0) return;
  centre /= static_cast<float>(count);
  centre.y = Owner().GetTransform().Position().y;
  float radius = 0.0f;
  for (const Ref<AllyController>& ally : people->allys) {
    if (!ally) continue;
    const Vec3 offset = ally->GetTransform().Position() - centre;
    radius = std::max(radius, glm::length(Vec3(offset.x, 0.0f, offset.z)));
  }
  // People at x = 0 and x = 4 give a centre at 2 and a radius of 2, so 3.2 with the default
  // margin.
  radius += dangerMargin;
  SceneObject& mark =
      GetScene().Instantiate(*dangerZone.Root(), centre, Quat(1, 0, 0, 0), &Owner());
  mark.GetTransform().SetLocalScale(Vec3(radius, 1.0f, radius) /
                                    Owner().GetTransform().LossyScale());
  dangerZoneCopy_ = &mark;
}

}  // namespace rl::game
