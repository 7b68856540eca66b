/*
 * Keeps the trail's list of timed points up to date, once per LateUpdate: points past their age
 * are dropped first, then the object's current position is recorded.
 */
#include "platform/render/TrailRenderer.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Transform.h"

namespace rl {

RL_DEFINE_BEHAVIOUR(TrailRenderer)

void TrailRenderer::Describe(FieldList<TrailRenderer>& f) {
  f.Field("time", &TrailRenderer::time)
      .Unit(FieldUnit::Seconds)
      .Field("width", &TrailRenderer::width)
      .Unit(FieldUnit::SceneUnits)
      .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
      .Unit(FieldUnit::SceneUnits)
      .Field("color", &TrailRenderer::color)
      .Field("endColor", &TrailRenderer::endColor)
      .Field("emitting", &TrailRenderer::emitting);
}

void TrailRenderer::LateUpdate() {
  const double now = GetEngine().GetTime().Elapsed();
  const auto expired = [&](const Point& p) { return now - p.birth > time; };
  // Runs before the emitting check, so a trail that has stopped recording still shrinks; remove_if
  // keeps the rest oldest first.
  points_.erase(std::remove_if(points_.begin(), points_.end(), expired), points_.end());
  if (!emitting) return;
  const Vec3 here = GetTransform().Position();
  // The newest point follows the object until it is far enough from the one before to stay.
  if (points_.size() >= 2 && glm::distance(points_[points_.size() - 2].position,
                                           points_.back().position) < minVertexDistance) {
    // With a distance of 0.1 and steps of 0.04 from 0, the last point slides from 0.04 to 0.12,
    // then stays, and 0.16 is appended.
    points_.back() = Point{here, now};
  } else {
    points_.push_back(Point{here, now});
  }
}

}  // namespace rl
