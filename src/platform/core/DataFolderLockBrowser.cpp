#include <emscripten.h>

#include "platform/core/DataFolderLock.h"

namespace rl {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) : folder_(folder) {
  if (!folder_.empty()) Take();
}

DataFolderLock::~DataFolderLock() = default;  // the page lets the lock go with the tab

bool DataFolderLock::TryTake() {
  if (!held_) Take();
  return held_;
}

bool DataFolderLock::BetweenBrowserTabs() {
  return true;
}

void DataFolderLock::Take() {
  // The page takes the lock before the game starts, and when another tab lets it go it reads the
  // stored folder back before it says the lock is this tab's. A page without that code has only
  // one tab's worth of storage.
  held_ = EM_ASM_INT({ return !Module.rlStorage || Module.rlStorage.held ? 1 : 0; }) != 0;
  problem_ = held_ ? "" : "the progress is kept by another tab of the game";
}

}  // namespace rl
