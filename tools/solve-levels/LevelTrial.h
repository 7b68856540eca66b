#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/host/InputScript.h"

namespace rl {
class Engine;
}

namespace rl::solve {

/// What happened when a script played a level.
struct TrialOutcome {
  bool won = false;                ///< the level was completed
  bool died = false;               ///< the accident hit someone first
  std::int64_t endFrame = 0;       ///< the frame the level was won or lost, else the last one run
  std::int64_t bendableFrame = 0;  ///< first frame the line could be bent (0: never)
  /// First frame, after a run ended, on which the line could be bent again (0: never).
  std::int64_t bendableAgainFrame = 0;
};

/// Writes a progress file naming `level` into the data folder `dir`; throws when it cannot.
void WriteProgress(const std::filesystem::path& dir, int level);

/// A fresh data folder whose progress file names `level`: how every recorded script is played.
class LevelDataFolder {
 public:
  explicit LevelDataFolder(int level);
  ~LevelDataFolder();
  LevelDataFolder(const LevelDataFolder&) = delete;
  LevelDataFolder& operator=(const LevelDataFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

/// An engine made as a headless replay of `script` makes it: the assets, the data folder, the
/// script's seed, date and screen, the game's behaviours, frames of a fixed 1/60 s. Loading
/// the first scene is the caller's.
std::unique_ptr<Engine> NewScriptedEngine(const std::filesystem::path& assetsDir,
                                          const std::filesystem::path& dataDir,
                                          const InputScript& script);

/// Plays `script` on `level` with the game's own engine, behaviours and assets, stepped at the
/// fixed 1/60 s of headless runs, from the boot scene on, but without drawing: the search needs
/// thousands of plays. Stops at the win or the loss, or after `maxFrames`.
TrialOutcome PlayLevel(const std::filesystem::path& assetsDir, int level, const InputScript& script,
                       std::int64_t maxFrames);

}  // namespace rl::solve
