#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Math.h"

namespace rl::game {

/// Where the saved people of a won level stand to dance: side by side in a row across the line,
/// `ahead` scene units from the hero towards `towards` (the line's other end; negative: beyond
/// him, on the safe zone he reached), leaving the middle to him. The end camera looks along the
/// line from behind him, so a row across it is seen whole, where people left in a bunch around
/// him hide behind him and one another.
std::vector<Vec3> VictoryRow(const Vec3& hero, const Vec3& towards, std::size_t count,
                             float ahead = -1.4f, float spacing = 1.1f);

}  // namespace rl::game
