/*
 * Turns the counters and a play time supplied by the caller into ordered name and text pairs,
 * integers through std::to_string and the time through a stack buffer.
 */
#include "game/progress/GameAnalythicsData.h"

#include <cstdio>

namespace rl::game {

std::vector<std::pair<std::string, std::string>>
GameAnalythicsData::ToAmplitudeParametersDictionary(float seconds) const {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(seconds));
  return {{"level", std::to_string(Level)}, {"seconds_played", text},
          {"taps", std::to_string(Taps)},   {"undos", std::to_string(Undos)},
          {"redos", std::to_string(Redos)}, {"rewarded_ads", std::to_string(RewardedAdsCount)}};
}

}  // namespace rl::game
