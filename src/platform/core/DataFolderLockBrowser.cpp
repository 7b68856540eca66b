#include <emscripten.h>

#include "platform/core/DataFolderLock.h"

namespace rl {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) : folder_(folder) {
  if (!folder_.empty()) Take();
}

DataFolderLock::~DataFolderLock() = default;  // the page lets the lock go with the tab

namespace {
bool PageHoldsTheStorage() {
  return EM_ASM_INT({ return !Module.rlStorage || Module.rlStorage.held ? 1 : 0; }) != 0;
}
}  // namespace

bool DataFolderLock::Held() const {
  // Lost at once, but taken back only through TryTake: the copy that takes the folder over
  // merges the progress first (ProgressNotice), so nothing saved in between rolls it back.
  if (held_ && !folder_.empty() && !PageHoldsTheStorage()) held_ = false;
  return held_;
}

bool DataFolderLock::TryTake() {
  Take();
  return held_;
}

bool DataFolderLock::BetweenBrowserTabs() {
  return true;
}

void DataFolderLock::Take() {
  // The page takes the lock before the game starts, and when another tab lets it go it reads the
  // stored folder back before it says the lock is this tab's. A page without that code has only
  // one tab's worth of storage.
  held_ = PageHoldsTheStorage();
  // Kept while the lock is held too: a tab can lose it at any moment, and callers read this
  // once Held() says no.
  problem_ = "the progress is kept by another tab of the game";
}

}  // namespace rl
