// Feeds arbitrary bytes to the progress-file reader. It must refuse or accept every input without
// reading past it, and whatever it accepts as a record must survive a write and a second read.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <variant>

#include "game/progress/PlayerDataFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rl::game;
  auto decoded = DecodeNrbfObject(std::span<const std::uint8_t>(data, size));
  if (auto* error = std::get_if<NrbfError>(&decoded)) {
    if (error->offset > size) std::abort();  // a fault is always inside the bytes given
    return 0;
  }
  auto record = PlayerDataFrom(std::get<NrbfObject>(decoded));
  if (auto* player = std::get_if<PlayerData>(&record)) {
    const auto bytes = EncodePlayerData(*player);
    auto again = DecodeNrbfObject(bytes);
    if (!std::holds_alternative<NrbfObject>(again)) std::abort();
    auto same = PlayerDataFrom(std::get<NrbfObject>(again));
    if (!std::holds_alternative<PlayerData>(same) || std::get<PlayerData>(same) != *player) {
      std::abort();
    }
  }
  return 0;
}
