/*
 * Keeps a ribbon's points and hands them out in world space. The editing methods work on the
 * stored numbers as they are; only WorldPositions looks at useWorldSpace, so flipping the flag
 * reinterprets the same points rather than converting them.
 */
#include "platform/render/LineRenderer.h"

#include "platform/core/FieldTraits.h"
#include "platform/core/Transform.h"

namespace rl {

RL_DEFINE_BEHAVIOUR(LineRenderer)

void LineRenderer::Describe(FieldList<LineRenderer>& f) {
  f.Field("positions", &LineRenderer::positions)
      .Field("width", &LineRenderer::width)
      .Unit(FieldUnit::SceneUnits)
      .Field("color", &LineRenderer::color)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace);
}

void LineRenderer::SetPositionCount(int count) {
  // The sign is checked before the cast, as a negative int turned into size_t would ask for an
  // enormous list.
  positions.resize(count > 0 ? static_cast<std::size_t>(count) : 0u, Vec3(0.0f));
}

void LineRenderer::SetPosition(int index, const Vec3& position) {
  if (index < 0 || index >= PositionCount()) return;
  positions[static_cast<std::size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= PositionCount()) return Vec3(0.0f);
  return positions[static_cast<std::size_t>(index)];
}

void LineRenderer::WorldPositions(std::vector<Vec3>& out) const {
  out.clear();
  if (useWorldSpace) {
    out.insert(out.end(), positions.begin(), positions.end());
    return;
  }
  const Mat4 toWorld = GetTransform().LocalToWorld();
  // The fourth component of 1 lets the matrix's translation move the point; with 0 only rotation
  // and scale would act.
  for (const Vec3& p : positions) out.push_back(Vec3(toWorld * Vec4(p, 1.0f)));
}

}  // namespace rl
