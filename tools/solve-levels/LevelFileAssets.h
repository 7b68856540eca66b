#pragma once

#include <filesystem>

namespace rl::solve {

/// An assets folder that holds one level file alone, as level 1: every entry of the real assets
/// folder but its levels is linked in, so the solver, its replays and the game all see the
/// level exactly as `rescue-line --level-file` plays it. The file is read and checked as every
/// outside file is (a regular file of a bounded size, then the asset checker): a damaged or
/// hostile one throws std::runtime_error naming the file and each problem, and nothing is made.
/// The folder is removed with the object.
class LevelFileAssets {
 public:
  LevelFileAssets(const std::filesystem::path& levelFile, const std::filesystem::path& assetsDir);
  ~LevelFileAssets();
  LevelFileAssets(const LevelFileAssets&) = delete;
  LevelFileAssets& operator=(const LevelFileAssets&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  /// The number the level has there.
  static constexpr int kLevel = 1;

 private:
  std::filesystem::path path_;
};

}  // namespace rl::solve
