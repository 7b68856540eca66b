#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "game/common/PlayerData.h"

namespace rl {
class Engine;
}

namespace rl::game {

class SaveFileOps;

/// Loads, saves and deletes the progress file in the engine's data directory. Every load and save
/// writes one line to the debug log: "No game saved!", "Game Loaded" or "Game Saved" (or, for a
/// file that cannot be read or written, a line naming the file and what was wrong).
class SaveSystem {
 public:
  static inline std::string fileName = "appdata.save";

  static std::filesystem::path PathIn(const std::filesystem::path& dataDir) {
    return dataDir / fileName;
  }

  /// The stored record, or none when there is no file, it cannot be decoded, or it holds
  /// something else than a PlayerData record.
  static std::optional<PlayerData> LoadPlayerData(Engine& engine);
  /// Writes the whole file. The new bytes go to a file beside the old one, which is flushed and
  /// then renamed over it, so a failed save leaves the previous progress whole. Returns false
  /// (and writes no "Game Saved") when the save failed.
  static bool SavePlayerData(Engine& engine, const PlayerData& playerData);
  /// Removes the file (a missing file is no error).
  static void DeleteCurrentSave(Engine& engine);

  /// Swaps the file operations (tests inject failures); null restores the disk's.
  static void UseFileOps(SaveFileOps* ops);

  /// A progress file larger than this is refused unread (the record takes 174 bytes).
  static constexpr std::uintmax_t kMaximumFileSize = 64 * 1024;
};

}  // namespace rl::game
