/*
 * Gives every test engine its own data folder and a manually stepped clock.
 */
#include "support/TestEngine.h"

#include <unistd.h>
#include <atomic>
#include <random>
#include <string>

namespace rl::test {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  // The process id separates test programs running at once; the counter separates folders within
  // one.
  path_ = std::filesystem::temp_directory_path() /
          ("rescue-line-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // Clears anything left under the same name by an earlier process.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // With an error code, a failed removal does not throw from the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

TestEngine::TestEngine(float frameSeconds, std::filesystem::path assetsDir) {
  auto manual = std::make_unique<ManualClock>(frameSeconds);
  // Taken before the move below empties manual.
  clock = manual.get();
  EngineConfig config;
  config.assetsDir = std::move(assetsDir);
  config.dataDir = dataDir.Path();
  config.clock = std::move(manual);
  engine = std::make_unique<Engine>(std::move(config));
}

}  // namespace rl::test
