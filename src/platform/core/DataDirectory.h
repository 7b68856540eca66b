#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace rl {

/// How an application names its data folder; the application gives it, the engine only looks.
struct DataFolderName {
  std::string folder;       ///< the folder's name under the user's data home, e.g. "my-game"
  std::string environment;  ///< the variable that names the folder outright, e.g. "MY_GAME_DIR"
};

/// The application's persistent per-user data folder, chosen in this order: the command-line
/// option, the `name.environment` variable, $XDG_DATA_HOME/`name.folder`,
/// $HOME/.local/share/`name.folder`, and finally ./`name.folder`-data. The folder is created.
std::filesystem::path ResolveDataDirectory(const DataFolderName& name,
                                           const std::optional<std::filesystem::path>& option);

}  // namespace rl
