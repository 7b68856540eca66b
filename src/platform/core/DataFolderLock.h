#pragma once

#include <filesystem>
#include <string>

namespace rl {

/// An advisory lock on the data folder, held while the object lives, so that two copies of the
/// game never write the same progress file. On the desktop the lock is taken on the folder itself
/// (flock on the open folder), which leaves no lock file behind and is released by the kernel
/// when the process ends, however it ends. In the browser every tab of the site shares one
/// folder, and the page holds the lock between its tabs: this object reports the page's answer.
class DataFolderLock {
 public:
  /// Tries once, without waiting. An empty path locks nothing and counts as held.
  explicit DataFolderLock(const std::filesystem::path& folder);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  /// False only when another process (or another lock in this one, or another tab) holds the
  /// folder. A folder whose file system cannot lock counts as held: nothing could tell two
  /// copies apart there, and refusing every save would lose more than it protects. In the
  /// browser a tab whose lease ran out has lost it, from that moment on.
  bool Held() const;
  /// Tries again, without waiting, while another copy holds the folder; whether it is held now.
  /// The copy that held it may have quit since.
  bool TryTake();
  /// Why the lock is not held, or a note on why it could not be taken; empty when all went well
  /// (in the browser, where a tab can lose the lock, always the reason it would not be held).
  const std::string& Problem() const { return problem_; }
  /// Whether the copies that share the folder are the tabs of one browser.
  static bool BetweenBrowserTabs();

 private:
  void Take();

  std::filesystem::path folder_;
#ifndef __EMSCRIPTEN__
  int fd_ = -1;  ///< the open folder, whose closing releases the lock
#endif
  mutable bool held_ = true;  ///< the browser's Held() notes a lease lost meanwhile
  std::string problem_;
};

}  // namespace rl
