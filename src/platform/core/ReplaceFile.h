#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace rl {

/// Writes a file so that a failure never destroys the one it replaces: `write` fills
/// "<file>.part" beside it (returning false on failure), which is then renamed over `file`.
/// On failure the partial file is removed and `error` (when given) says what went wrong.
bool ReplaceFile(const std::filesystem::path& file,
                 const std::function<bool(const std::filesystem::path& partial)>& write,
                 std::string* error = nullptr);

/// The same for bytes already in memory.
bool ReplaceFileWith(const std::filesystem::path& file, const std::string& bytes,
                     std::string* error = nullptr);

}  // namespace rl
