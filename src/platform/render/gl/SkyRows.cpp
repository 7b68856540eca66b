#include "platform/render/gl/SkyRows.h"

#include <cmath>
#include <cstdint>

namespace rl::gl {
namespace {

// A plane's half side before its scale, scene units, less a margin that keeps a covered pixel
// clear of the plane's edge (its corners snap to the rasteriser's sub-pixel grid).
constexpr float kInside = 5.0f * 0.999f;
// How far in front of the far plane a plane must be (depth in -1..1), so that its depth stays
// below the cleared 1 that the sky is drawn at.
constexpr float kBeforeFar = 1e-4f;

Vec3 Unproject(const Mat4& inverse, float x, float y, float z) {
  const Vec4 p = inverse * Vec4(x, y, z, 1.0f);
  return Vec3(p) / p.w;
}

}  // namespace

void SkyRows::Begin() {
  toLocal_.clear();
}

void SkyRows::AddCover(const Mat4& model) {
  // A mirrored plane's triangles wind the other way and are culled from above.
  if (glm::determinant(glm::mat3(model)) <= 0.0f) return;
  toLocal_.push_back(glm::inverse(model));
}

SkyRows::Range SkyRows::Visible(const Mat4& viewProj, int rows) const {
  if (toLocal_.empty() || rows <= 0 || rows > 63) return Range{0, rows};
  const Mat4 inverse = glm::inverse(viewProj);
  // Whether the pixel at (x, y) on the screen (-1..1) shows the plane `toLocal` before the far
  // plane: its line of sight from the near plane to the far one crosses the plane's front inside
  // its square.
  const auto covers = [&](const Mat4& toLocal, float x, float y) {
    const Vec3 nearWorld = Unproject(inverse, x, y, -1.0f);
    const Vec3 farWorld = Unproject(inverse, x, y, 1.0f);
    const Vec3 a(toLocal * Vec4(nearWorld, 1.0f));
    const Vec3 b(toLocal * Vec4(farWorld, 1.0f));
    if (!(a.y > 0.0f && b.y < 0.0f)) return false;
    const float t = a.y / (a.y - b.y);
    const Vec3 hit = a + (b - a) * t;
    if (std::abs(hit.x) > kInside || std::abs(hit.z) > kInside) return false;
    const Vec4 clip = viewProj * Vec4(nearWorld + (farWorld - nearWorld) * t, 1.0f);
    return clip.w > 0.0f && clip.z / clip.w < 1.0f - kBeforeFar;
  };
  // Row i of the strip spans the screen between its lines i and i + 1 (as the sky's vertex shader
  // places them); a plane covers the row when it shows at the four corners, for the part of a
  // plane in view is convex on the screen.
  std::uint64_t coveredRows = 0;
  for (const Mat4& toLocal : toLocal_) {
    std::uint64_t lines = 0;
    for (int i = 0; i <= rows; ++i) {
      const float y = static_cast<float>(i) / static_cast<float>(rows) * 2.0f - 1.0f;
      if (covers(toLocal, -1.0f, y) && covers(toLocal, 1.0f, y)) lines |= std::uint64_t{1} << i;
    }
    coveredRows |= lines & (lines >> 1);
  }
  int first = 0;
  while (first < rows && (coveredRows >> first & 1)) ++first;
  int last = rows - 1;
  while (last >= first && (coveredRows >> last & 1)) --last;
  return Range{first, last - first + 1};
}

}  // namespace rl::gl
