#pragma once

#include <cstdint>

#include "platform/core/Fields.h"

namespace rl::game {

/// The three views of a level: the whole scene and one at each end of the rescue line.
enum class CameraView : std::int32_t { Main = 0, Point1 = 1, Point3 = 2 };

}  // namespace rl::game

template <>
struct rl::EnumNames<rl::game::CameraView> {
  static constexpr std::pair<const char*, rl::game::CameraView> entries[] = {
      {"Main", rl::game::CameraView::Main},
      {"Point1", rl::game::CameraView::Point1},
      {"Point3", rl::game::CameraView::Point3}};
};
