#pragma once

#include <cstdint>

namespace rl::game {

/// An end of the rescue line: where the hero stands, and which way the line bends from there.
enum class PlayerPosition : std::int32_t { Point1 = 0, Point3 = 1 };

}  // namespace rl::game
