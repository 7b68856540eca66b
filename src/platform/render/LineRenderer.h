#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace rl {

/// A flat ribbon through a list of points, turned to face the camera. The behaviour's enabled
/// flag shows and hides it. Positions are in world space, or in the object's own space when
/// `useWorldSpace` is false.
class LineRenderer final : public Behaviour {
  RL_BEHAVIOUR(LineRenderer, Behaviour)
 public:
  static void Describe(FieldList<LineRenderer>& f);

  std::vector<Vec3> positions;
  float width = 0.2f;  ///< scene units
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  bool useWorldSpace = true;

  int PositionCount() const { return static_cast<int>(positions.size()); }
  /// Grows (with points at the origin) or shrinks the list; negative counts as 0.
  void SetPositionCount(int count);
  /// Ignored outside 0..count-1.
  void SetPosition(int index, const Vec3& position);
  Vec3 GetPosition(int index) const;
  void SetPositions(const std::vector<Vec3>& points) { positions = points; }
  /// The points in world space, into `out` (which keeps its capacity: the renderer calls this
  /// every frame).
  void WorldPositions(std::vector<Vec3>& out) const;
};

}  // namespace rl
