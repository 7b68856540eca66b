#pragma once

#include <cstdint>

namespace rl::game {

/// The player's progress, the one record of the progress file. A new record holds zeros; the game
/// controller fills in the starting values.
struct PlayerData {
  std::int64_t regDate =
      0;  ///< registration instant as a file time (100 ns since 1601 UTC); 0: not yet
  std::int32_t sessionCount = 0;  ///< times the game was opened or resumed
  std::int32_t currentLevel =
      0;  ///< level to play next, from 1; keeps counting past the last template
  friend bool operator==(const PlayerData&, const PlayerData&) = default;
};

}  // namespace rl::game
