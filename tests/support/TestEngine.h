#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/core/Engine.h"

namespace rl::test {

/// A fresh temporary folder, removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

/// An assets folder of a test's own files over the shipped ones: `own` (a test folder's data,
/// with levels or prefabs of its own) where it has a file, the shipped assets elsewhere. For the
/// shipped assets themselves it is just their folder.
class LayeredAssets {
 public:
  explicit LayeredAssets(const std::filesystem::path& own);
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::optional<TempDir> layers_;
  std::filesystem::path path_;
};

/// An engine stepped with a fixed frame time, with its own data folder, reading assets from
/// `assetsDir` (the project's assets by default).
struct TestEngine {
  explicit TestEngine(float frameSeconds = 1.0f / 60.0f,
                      std::filesystem::path assetsDir = RL_TEST_ASSETS_DIR);

  TempDir dataDir;
  ManualClock* clock = nullptr;  ///< owned by the engine
  std::unique_ptr<Engine> engine;

  Scene& NewScene(const char* name = "Test") { return engine->CreateScene(name); }
  Scene& CurrentScene() { return *engine->ActiveScene(); }
  void Frames(int count) { engine->RunFrames(count); }
};

}  // namespace rl::test
