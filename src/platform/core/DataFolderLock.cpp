/*
 * Holds one flock on the open folder through fd_, from a successful Take until the destructor
 * closes it. The constructor and TryTake both go through Take, which sets held_ and problem_
 * afresh.
 */
#include "platform/core/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace rl {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) : folder_(folder) {
  if (!folder_.empty()) Take();
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the folder releases the lock
}

bool DataFolderLock::Held() const {
  return held_;
}

bool DataFolderLock::TryTake() {
  // Take overwrites fd_, so it runs only while held_ is false, when fd_ is already -1.
  if (!held_) Take();
  return held_;
}

bool DataFolderLock::BetweenBrowserTabs() {
  return false;
}

void DataFolderLock::Take() {
  // Only EWOULDBLOCK below turns this to false; other failures leave it true with a note in
  // problem_.
  held_ = true;
  problem_.clear();
  fd_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) {
    problem_ = std::string("cannot open the data folder to lock it: ") + std::strerror(errno);
    return;
  }
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) {
      held_ = false;
      problem_ = "the data folder is in use by another copy of the game";
    } else {
      problem_ = std::string("cannot lock the data folder: ") + std::strerror(errno);
    }
    ::close(fd_);
    fd_ = -1;
    return;
  }
}

}  // namespace rl
