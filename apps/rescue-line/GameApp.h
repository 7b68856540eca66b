#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "Options.h"

namespace rl::app {

struct RunResult {
  int exitCode = 0;
  std::int64_t frames = 0;
  std::uint64_t transformHash = 0;  ///< of the scene at the end of the run
  std::string error;                ///< what went wrong, when exitCode is not 0
};

struct RunHooks {
  /// Receives every debug-log line as well as standard output and the log file.
  std::function<void(std::string_view)> logLine;
  bool printToStandardOutput = true;
};

/// One whole run of the game with parsed options: opens the window or the headless context,
/// starts the boot scene (else the main scene), plays or records input, writes screenshots, and
/// at the end of a headless run prints the hash of every transform.
RunResult RunGame(const Options& options, const RunHooks& hooks = {});

/// Checks the assets (--assets-dir, else the game's own), prints every problem to `out` and
/// returns the exit code: 0 when there is none, 1 otherwise.
/// With a check file, only that level.
int CheckAssets(const Options& options, std::FILE* out);

/// Prints the game's types, their fields and the prefabs as JSON (`DescribeGameFields`) to `out`.
int DescribeFields(const Options& options, std::FILE* out);

}  // namespace rl::app
