#pragma once

#include <cstdint>
#include <vector>

#include "game/progress/PlayerDataFormat.h"

namespace rl::test {

/// The bytes a save of `record` stores, to compare with a file.
inline std::vector<std::uint8_t> Encoded(const game::PlayerData& record) {
  const auto bytes = game::EncodePlayerData(record);
  return {bytes.begin(), bytes.end()};
}

}  // namespace rl::test
