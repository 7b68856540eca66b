#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rl::app {

struct Options {
  bool help = false;
  bool headless = false;
  bool checkAssets = false;  ///< check the assets instead of playing
  /// With checkAssets: check this one level file (from anywhere) instead of the whole folder.
  std::optional<std::filesystem::path> checkFile;
  /// Print the registry's types, fields and prefabs as JSON instead of playing.
  bool describeFields = false;
  /// Play this level file (from anywhere) alone, in place of the assets' levels.
  std::optional<std::filesystem::path> levelFile;
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> assetsDir;
  int width = 540;   ///< pixels (headless) or window points
  int height = 960;  ///< pixels (headless) or window points
  std::optional<std::int64_t> frames;
  /// Seconds of the unscaled frame clock: real time in a window, simulated (frames × the frame
  /// time) when headless or with --dt.
  std::optional<double> seconds;
  /// Fixed real seconds per frame; headless runs default to 1/60, windows use the real clock.
  std::optional<float> dt;
  std::optional<std::string> scene;
  /// Seed of the random numbers; without it a launch takes one from the clock and a replay the
  /// script's (LaunchSeed).
  std::optional<std::uint64_t> seed;
  std::optional<std::filesystem::path> replay;
  std::optional<std::filesystem::path> record;
  std::optional<std::filesystem::path> screenshot;
  int screenshotEvery = 0;
  std::optional<std::filesystem::path> screenshotDir;
  /// The scene's share of the resolution along each side, 0.25 to 1; the interface stays sharp.
  float renderScale = 1.0f;
  std::optional<std::filesystem::path> audioOut;  ///< headless: the run's mix as a WAV file
};

/// Parses the command line; throws std::invalid_argument naming the option at fault.
Options ParseOptions(const std::vector<std::string>& args);
const char* UsageText();

}  // namespace rl::app
