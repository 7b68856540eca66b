#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace rl::game {

/// A file's bytes as read, or why they cannot be had.
struct FileRead {
  std::vector<std::uint8_t> bytes;
  std::uintmax_t size = 0;  ///< the file's whole size, even when it was too large to read
  std::string problem;      ///< empty when the bytes were read
  bool missing = false;     ///< no file of that name: the one case where nothing is at stake
};

/// The file operations a save is made of. The real ones go to the disk; tests put in a set that
/// fails at a chosen step, since permissions cannot make a write fail for every user.
class SaveFileOps {
 public:
  virtual ~SaveFileOps() = default;
  /// Reads a regular file of at most `limit` bytes; a larger one is left unread, `size` saying
  /// how large it is.
  /// Anything else in its place (a folder, a pipe) is refused unopened.
  virtual FileRead ReadFile(const std::filesystem::path& path, std::uintmax_t limit) = 0;
  /// Creates `path`, which must not exist yet (two writers never share a file), writes all of
  /// `bytes`, flushes them to the disk and closes the file. On failure returns false and says why
  /// in `error`; `exists` tells a name already taken from other failures.
  virtual bool WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         std::string& error, bool* exists = nullptr) = 0;
  /// Puts `from` in the place of `to` in one step, so that `to` is either the old file or the new.
  virtual bool Replace(const std::filesystem::path& from, const std::filesystem::path& to,
                       std::string& error) = 0;
  /// Gives the file `from` the further name `to` without touching `from` (a hard link, else a
  /// copy), never replacing an existing `to`. Returns false with `exists` set when `to` is taken.
  virtual bool KeepCopy(const std::filesystem::path& from, const std::filesystem::path& to,
                        std::string& error, bool& exists) = 0;
  /// Removes a file; a missing file is no error.
  virtual void Remove(const std::filesystem::path& path) = 0;
  /// Whether two regular files hold the same bytes: one file under two names, or two equal
  /// byte for byte. False when either cannot be read.
  virtual bool SameBytes(const std::filesystem::path& a, const std::filesystem::path& b) = 0;
};

/// The operations on the real file system (POSIX: fsync before the rename, then of the folder).
SaveFileOps& DiskFileOps();

}  // namespace rl::game
