#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace rl::game {

/// The file operations a save is made of. The real ones go to the disk; tests put in a set that
/// fails at a chosen step, since permissions cannot make a write fail for every user.
class SaveFileOps {
 public:
  virtual ~SaveFileOps() = default;
  /// Creates or truncates `path`, writes all of `bytes`, flushes them to the disk and closes the
  /// file. On failure returns false and says why in `error`.
  virtual bool WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         std::string& error) = 0;
  /// Puts `from` in the place of `to` in one step, so that `to` is either the old file or the new.
  virtual bool Replace(const std::filesystem::path& from, const std::filesystem::path& to,
                       std::string& error) = 0;
  /// Removes a file; a missing file is no error.
  virtual void Remove(const std::filesystem::path& path) = 0;
};

/// The operations on the real file system (POSIX: fsync before the rename, then of the folder).
SaveFileOps& DiskFileOps();

}  // namespace rl::game
