#pragma once

#include <filesystem>
#include <string>

namespace rl::game {

/// Every type the game registers, with its fields, and the prefabs under `assetsDir`, as JSON
/// text (`DescribeRegistry`): what the level editor offers, from the game's own registry.
std::string DescribeGameFields(const std::filesystem::path& assetsDir);

}  // namespace rl::game
