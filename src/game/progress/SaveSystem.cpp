#include "game/progress/SaveSystem.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "game/progress/PlayerDataFormat.h"
#include "game/progress/SaveFileOps.h"
#include "platform/core/Engine.h"

namespace rl::game {

namespace {
SaveFileOps* fileOps = nullptr;
SaveFileOps& Ops() {
  return fileOps != nullptr ? *fileOps : DiskFileOps();
}
}  // namespace

void SaveSystem::UseFileOps(SaveFileOps* ops) {
  fileOps = ops;
}

std::optional<PlayerData> SaveSystem::LoadPlayerData(Engine& engine) {
  Log& log = engine.GetLog();
  const std::filesystem::path path = PathIn(engine.DataDir());
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    log.Write("No game saved!");
    return std::nullopt;
  }
  const std::string label = path.string();
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) {
    log.Write(label + ": cannot read the progress file: " + error.message());
    return std::nullopt;
  }
  if (size > kMaximumFileSize) {
    log.Write(label + ": the progress file is " + std::to_string(size) +
              " bytes, too large for a progress record");
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad() || !in.is_open()) {
      log.Write(label + ": cannot read the progress file");
      return std::nullopt;
    }
  }

  auto decoded = DecodeNrbfObject(bytes);
  if (auto* refused = std::get_if<NrbfError>(&decoded)) {
    // Not "Game Loaded": nothing was.
    log.Write(label + ": offset " + std::to_string(refused->offset) + ": field \"" +
              refused->field + "\": " + refused->problem);
    return std::nullopt;
  }
  log.Write("Game Loaded");
  auto record = PlayerDataFrom(std::get<NrbfObject>(decoded));
  if (auto* problem = std::get_if<std::string>(&record)) {
    log.Write(label + ": " + *problem);
    return std::nullopt;
  }
  return std::get<PlayerData>(record);
}

bool SaveSystem::SavePlayerData(Engine& engine, const PlayerData& playerData) {
  const std::filesystem::path path = PathIn(engine.DataDir());
  std::filesystem::path temporary = path;
  temporary += ".new";
  const auto bytes = EncodePlayerData(playerData);
  std::string why;
  SaveFileOps& ops = Ops();
  if (!ops.WriteFile(temporary, bytes, why)) {
    ops.Remove(temporary);
    engine.GetLog().Write(path.string() + ": game not saved, the previous save is kept: " + why);
    return false;
  }
  if (!ops.Replace(temporary, path, why)) {
    ops.Remove(temporary);
    engine.GetLog().Write(path.string() + ": game not saved, the previous save is kept: " + why);
    return false;
  }
  engine.GetLog().Write("Game Saved");
  engine.OnDataWritten().Raise(path);
  return true;
}

void SaveSystem::DeleteCurrentSave(Engine& engine) {
  Ops().Remove(PathIn(engine.DataDir()));
  engine.GetLog().Write("Save DELETED");
}

}  // namespace rl::game
