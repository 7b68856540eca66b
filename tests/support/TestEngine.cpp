#include "tests/support/TestEngine.h"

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

namespace {

void Layer(const std::filesystem::path& from, const std::filesystem::path& into);

/// `folder`, a link to a folder of the first layer so far, made a real folder of links, so
/// that the next layer can add to it.
const std::filesystem::path& Unshared(const std::filesystem::path& folder) {
  if (std::filesystem::is_symlink(folder)) {
    const std::filesystem::path shared = std::filesystem::read_symlink(folder);
    std::filesystem::remove(folder);
    std::filesystem::create_directory(folder);
    Layer(shared, folder);
  }
  return folder;
}

/// Links every entry of `from` that `into` lacks; folders both hold are merged entry by entry.
void Layer(const std::filesystem::path& from, const std::filesystem::path& into) {
  for (const auto& entry : std::filesystem::directory_iterator(from)) {
    const std::filesystem::path target = into / entry.path().filename();
    if (!std::filesystem::exists(std::filesystem::symlink_status(target))) {
      std::filesystem::create_symlink(std::filesystem::absolute(entry.path()), target);
    } else if (entry.is_directory() && std::filesystem::is_directory(target)) {
      Layer(entry.path(), Unshared(target));
    }
  }
}

}  // namespace

LayeredAssets::LayeredAssets(const std::filesystem::path& own) {
  const std::filesystem::path shipped = RL_TEST_ASSETS_DIR;
  if (std::filesystem::equivalent(own, shipped)) {
    path_ = shipped;
    return;
  }
  layers_.emplace();
  path_ = layers_->Path();
  Layer(own, path_);  // first, so that the test's own files win
  for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
    // A test's levels are the whole game it plays: the shipped ones stay out of it.
    const std::filesystem::path target = path_ / entry.path().filename();
    if (entry.path().filename() == "levels" && std::filesystem::exists(target)) continue;
    if (!std::filesystem::exists(std::filesystem::symlink_status(target))) {
      std::filesystem::create_symlink(entry.path(), target);
    } else if (entry.is_directory()) {
      Layer(entry.path(), Unshared(target));
    }
  }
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
