// Puts arbitrary bytes in the place of the progress file and starts a game's load and save on
// it. Whatever the bytes, nothing may be lost: bytes that give no record are kept, unchanged,
// in a damaged copy before the save replaces them, and the save leaves the 174-byte record.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <variant>
#include <vector>

#include "FuzzScratch.h"
#include "game/progress/PlayerDataFormat.h"
#include "game/progress/SaveSystem.h"
#include "platform/core/Engine.h"

namespace {

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using rl::game::SaveSystem;
  static const std::filesystem::path dir = rl::fuzz::ScratchDir("save");
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::filesystem::remove_all(entry.path(), ignored);
  }
  const std::filesystem::path file = SaveSystem::PathIn(dir);
  rl::fuzz::WriteBytes(file, data, size);
  const std::vector<std::uint8_t> bytes(data, data + size);

  rl::EngineConfig config;
  config.dataDir = dir;
  rl::Engine engine(std::move(config));
  const auto loaded = SaveSystem::LoadPlayerData(engine);
  std::size_t end = 0;
  const auto decoded = rl::game::DecodeNrbfObject(bytes, &end);
  const bool trailing = std::holds_alternative<rl::game::NrbfObject>(decoded) && end < size;
  if ((!loaded || trailing) && ReadAll(file.string() + ".damaged-1") != bytes) {
    std::abort();  // the file as found must survive
  }
  if (!SaveSystem::SavePlayerData(engine, loaded.value_or(rl::game::PlayerData{1, 1, 1}))) {
    std::abort();
  }
  const std::vector<std::uint8_t> saved = ReadAll(file);
  if (saved.size() != rl::game::kPlayerDataFileSize) std::abort();
  if (loaded && SaveSystem::LoadPlayerData(engine) != loaded) std::abort();
  return 0;
}
