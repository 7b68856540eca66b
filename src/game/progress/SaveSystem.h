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
///
/// Progress is never lost on the way: only a missing file makes the caller start afresh and
/// save. A file that exists but cannot be read (permissions, a disk error, a pipe in its place)
/// is left alone and the run does not save over it. A file that was read but holds no record is
/// kept beside it as "appdata.save.damaged-N" (the first free N) before anything replaces it,
/// unless a copy holds the same bytes already; when every N up to the limit is taken, the first
/// and the newest copies stay and the ones between are removed. A symbolic link in the file's
/// place stays a link, and the file it leads to is the one read, kept and replaced.
/// Only the run that holds the data folder's lock saves.
class SaveSystem {
 public:
  static inline std::string fileName = "appdata.save";

  static std::filesystem::path PathIn(const std::filesystem::path& dataDir) {
    return dataDir / fileName;
  }

  /// The stored record, or none when there is no file, it cannot be read or decoded, or it holds
  /// something else than a PlayerData record. A whole record followed by stray bytes is used, and
  /// the file as found is kept as a damaged copy.
  static std::optional<PlayerData> LoadPlayerData(Engine& engine);
  /// Writes the whole file. The new bytes go to a file beside the old one, which is flushed and
  /// then renamed over it, so a failed save leaves the previous progress whole. Returns false
  /// (and writes no "Game Saved") when the save failed or was refused: another copy of the game
  /// holds the data folder, or the file found at start could not be read or kept.
  static bool SavePlayerData(Engine& engine, const PlayerData& playerData);
  /// Removes the file (a missing file is no error).
  static void DeleteCurrentSave(Engine& engine);

  /// Swaps the file operations (tests inject failures); null restores the disk's.
  static void UseFileOps(SaveFileOps* ops);

  /// A progress file larger than this is refused unread (the record takes 174 bytes).
  static constexpr std::uintmax_t kMaximumFileSize = 64 * 1024;
  /// Damaged copies kept at most; past it the ones between the first and the newest are removed.
  static constexpr int kMaximumKeptCopies = 100;
};

}  // namespace rl::game
