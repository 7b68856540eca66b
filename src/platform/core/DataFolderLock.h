#pragma once

#include <filesystem>
#include <string>

namespace rl {

/// An advisory lock on the data folder, held while the object lives, so that two copies of the
/// game never write the same progress file. The lock is taken on the folder itself (flock on the
/// open folder), which leaves no lock file behind and is released by the kernel when the
/// process ends, however it ends.
class DataFolderLock {
 public:
  /// Tries once, without waiting. An empty path locks nothing and counts as held.
  explicit DataFolderLock(const std::filesystem::path& folder);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  /// False only when another process (or another lock in this one) holds the folder. A folder
  /// whose file system cannot lock counts as held: nothing could tell two copies apart there,
  /// and refusing every save would lose more than it protects.
  bool Held() const { return held_; }
  /// Why the lock is not held, or a note on why it could not be taken; empty when all went well.
  const std::string& Problem() const { return problem_; }

 private:
  int fd_ = -1;
  bool held_ = true;
  std::string problem_;
};

}  // namespace rl
