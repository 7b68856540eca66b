/*
 * Takes the first source that is set, creates that folder and returns its path, reading the
 * environment afresh on each call.
 */
#include "platform/core/DataDirectory.h"

#include <cstdlib>

namespace rl {

std::filesystem::path ResolveDataDirectory(const DataFolderName& name,
                                           const std::optional<std::filesystem::path>& option) {
  std::filesystem::path dir;
  if (option) {
    dir = *option;
  } else if (const char* env = std::getenv(name.environment.c_str()); env && *env) {
    // A variable set to an empty string counts as unset and the search goes on.
    dir = env;
  } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    dir = std::filesystem::path(xdg) / name.folder;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    dir = std::filesystem::path(home) / ".local" / "share" / name.folder;
  } else {
    dir = name.folder + "-data";
  }
  std::error_code ignored;
  // Failure is dropped, so the returned folder may not exist.
  std::filesystem::create_directories(dir, ignored);
  return dir;
}

}  // namespace rl
