#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace rl::game {

/// A level held as text (a file from elsewhere, the editor's level) read with the game's types
/// over the assets in `assetsDir` and written back in the assets' format, includes kept: what
/// `assets/levels/AccidentLevelN.json` holds. Throws AssetError naming `file`, the object and the
/// field when the text cannot be read or written.
std::string RewriteLevel(std::string_view text, const std::string& file,
                         const std::filesystem::path& assetsDir);

}  // namespace rl::game
