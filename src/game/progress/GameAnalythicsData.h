#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace rl::game {

/// Per-level counters with their conversion into named text parameters for an analytics event.
struct GameAnalythicsData {
  std::int32_t Taps = 0;
  std::int32_t Undos = 0;
  std::int32_t Redos = 0;
  std::int32_t RewardedAdsCount = 0;
  std::int32_t Level = 0;

  explicit GameAnalythicsData(std::int32_t level) : Level(level) {}

  /// "level", "seconds_played" (up to seven significant digits, no trailing zeros), "taps",
  /// "undos", "redos", "rewarded_ads", in that order.
  std::vector<std::pair<std::string, std::string>> ToAmplitudeParametersDictionary(
      float seconds) const;
};

}  // namespace rl::game
