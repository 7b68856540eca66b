/*
 * Lays out standing places in a level row square to the line between two points, filling it evenly
 * from the middle outwards.
 */
#include "game/people/VictoryRow.h"

namespace rl::game {

std::vector<Vec3> VictoryRow(const Vec3& hero, const Vec3& towards, std::size_t count, float ahead,
                             float spacing) {
  Vec3 along = towards - hero;
  along.y = 0.0f;
  along = Unit(along);
  const Vec3 right(along.z, 0.0f, -along.x);
  std::vector<Vec3> row;
  row.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    // Outwards from the middle, right then left: 1, -1, 2, -2 ... half gaps.
    const float slot = static_cast<float>(i / 2) + 0.5f;
    // With a spacing of 1.1 the offsets run 0.55, -0.55, 1.65, -1.65.
    const float side = (i % 2 == 0 ? 1.0f : -1.0f) * slot * spacing;
    row.push_back(hero + along * ahead + right * side);
  }
  return row;
}

}  // namespace rl::game
