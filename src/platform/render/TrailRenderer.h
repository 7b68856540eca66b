#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace rl {

/// A fading ribbon behind a moving object: the object's position is recorded after every
/// frame's updates, and each point lives `time` seconds of game time. Switching the behaviour
/// off hides the trail; switching it on starts a new one, so a jump while it was off leaves no
/// streak.
class TrailRenderer final : public Behaviour {
  RL_BEHAVIOUR(TrailRenderer, Behaviour)
 public:
  static void Describe(FieldList<TrailRenderer>& f);

  float time = 0.5f;               ///< seconds of game time a point lives
  float width = 0.3f;              ///< scene units at the newest point, narrowing to 0
  float minVertexDistance = 0.1f;  ///< scene units between recorded points
  Color color{1.0f, 1.0f, 1.0f, 0.8f};
  Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
  bool emitting = true;  ///< records new points; existing ones still fade out

  struct Point {
    Vec3 position{0.0f};
    double birth = 0.0;  ///< game seconds
  };
  /// Live points, oldest first, ending with the object's current position.
  const std::vector<Point>& Points() const { return points_; }
  /// Removes every point.
  void Clear() { points_.clear(); }

  void OnEnable() override { Clear(); }
  void LateUpdate() override;

 private:
  std::vector<Point> points_;
};

}  // namespace rl
