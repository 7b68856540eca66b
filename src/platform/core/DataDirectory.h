#pragma once

#include <filesystem>
#include <optional>

namespace rl {

/// The game's persistent per-user data folder, chosen in this order: the command-line option,
/// the RESCUE_LINE_DATA_DIR environment variable, $XDG_DATA_HOME/rescue-line,
/// $HOME/.local/share/rescue-line, and finally ./rescue-line-data. The folder is created.
std::filesystem::path ResolveDataDirectory(const std::optional<std::filesystem::path>& option);

}  // namespace rl
