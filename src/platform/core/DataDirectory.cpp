/*
 * Takes the first location that is set, tries to create it with its parents, and returns the path
 * even if that fails.
 */
#include "platform/core/DataDirectory.h"

#include <cstdlib>

namespace rl {

std::filesystem::path ResolveDataDirectory(const std::optional<std::filesystem::path>& option) {
  std::filesystem::path dir;
  if (option) {
    // A given option wins even when empty; environment variables count only when non-empty.
    dir = *option;
  } else if (const char* env = std::getenv("RESCUE_LINE_DATA_DIR"); env && *env) {
    dir = env;
  } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    dir = std::filesystem::path(xdg) / "rescue-line";
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    dir = std::filesystem::path(home) / ".local" / "share" / "rescue-line";
  } else {
    dir = "rescue-line-data";
  }
  std::error_code ignored;
  std::filesystem::create_directories(dir, ignored);
  return dir;
}

}  // namespace rl
