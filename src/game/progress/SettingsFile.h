#pragma once

#include <cstdint>
#include <filesystem>

#include "game/progress/SettingsFormat.h"

namespace rl {
class Engine;
}

namespace rl::game {

/// "settings.json" in the data folder, beside the progress file.
class SettingsFile {
 public:
  static constexpr const char* kFileName = "settings.json";
  /// Bigger than this is not a settings file (bytes).
  static constexpr std::uintmax_t kMaxBytes = 64 * 1024;

  static std::filesystem::path PathIn(const std::filesystem::path& dataDir);
  /// The player's settings. At the first launch (no file) the defaults are written. A damaged
  /// file gives the defaults for whatever is damaged, with a line in the log naming the file and
  /// the field, and stays as it is until the player changes a switch.
  static PlayerSettings Load(Engine& engine);
  /// Writes the settings so that a failed write keeps the old file; false (with a line in the
  /// log) on failure.
  static bool Save(Engine& engine, const PlayerSettings& settings);
};

}  // namespace rl::game
