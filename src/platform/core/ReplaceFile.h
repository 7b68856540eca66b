#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace rl {

/// Writes a file so that a failure never destroys the one it replaces: `write` fills
/// "<file>.part" beside it (returning false on failure), which is then renamed over `file`.
/// On failure the partial file is removed and `error` (when given) says what went wrong.
///
/// The partial file is created afresh, exclusively and never through a link, so a link or a pipe
/// planted under its name can neither send the bytes elsewhere nor hang the write; one left by a
/// write cut short is removed first. A symbolic link in the place of `file` stays a link: the
/// file it leads to is the one replaced, with its partial file beside it.
bool ReplaceFile(const std::filesystem::path& file,
                 const std::function<bool(const std::filesystem::path& partial)>& write,
                 std::string* error = nullptr);

/// The same for bytes already in memory, flushed to the disk before the rename.
bool ReplaceFileWith(const std::filesystem::path& file, const std::string& bytes,
                     std::string* error = nullptr);

/// The file a write to `file` replaces: `file` itself, or the end of the chain of symbolic links
/// that starts there (which need not exist yet). None, with `problem` set, for a chain that loops.
std::optional<std::filesystem::path> LinkTarget(const std::filesystem::path& file,
                                                std::string& problem);

}  // namespace rl
