#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rl::app {

struct Options {
  bool help = false;
  bool headless = false;
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> assetsDir;
  std::optional<int> frames;
  float dt = 1.0f / 60.0f;  ///< fixed real seconds per frame in headless runs
  std::optional<std::string> scene;
  std::uint64_t seed = 0;
};

/// Parses the command line; throws std::invalid_argument naming the option at fault.
Options ParseOptions(const std::vector<std::string>& args);
const char* UsageText();

}  // namespace rl::app
