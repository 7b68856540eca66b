/*
 * Carries out the file steps of saving on POSIX calls: reading, writing a new file, renaming it
 * over the old one, keeping a copy and comparing two files. WriteFile flushes the contents to the
 * disk before it reports success, so a caller should call Replace only after that, and the final
 * name then goes from one complete file to another. Failed steps come back as false with a text.
 */
#include "game/progress/SaveFileOps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/core/RegularFile.h"

namespace rl::game {

namespace {

// Call it straight after the failed step: a close in between could overwrite errno.
std::string Why(const char* step) {
  return std::string(step) + ": " + std::strerror(errno);
}

// A single write may take only part of the data: if 100 of 174 bytes go out, the next turn starts
// at byte 100 with 74 left. A call interrupted by a signal is repeated.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes, std::string& error) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    // Zero counts as a failure too, or the loop could turn forever.
    if (n <= 0) {
      error = n < 0 ? Why("cannot write the file") : "cannot write the file: no progress";
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  return true;
}

FileRead Read(const std::filesystem::path& path, std::uintmax_t limit) {
  FileContents file = ReadRegularFile(path, limit);
  FileRead out;
  out.bytes.assign(file.bytes.begin(), file.bytes.end());
  out.size = file.size;
  out.problem = std::move(file.problem);
  out.missing = file.missing;
  return out;
}

/// Reads up to `size` bytes, fewer only at the end of the file; -1 on failure.
ssize_t ReadPiece(int fd, std::uint8_t* into, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, into + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

class Disk final : public SaveFileOps {
 public:
  FileRead ReadFile(const std::filesystem::path& path, std::uintmax_t limit) override {
    return Read(path, limit);
  }

  bool WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                 std::string& error, bool* exists) override {
    // O_EXCL makes the call fail if the name is taken, so an existing file is never overwritten.
    // Mode 0600 leaves access to the owner alone.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      // Written only when the open fails; otherwise the caller's value stays, so it should start
      // as false.
      if (exists != nullptr) *exists = errno == EEXIST;
      error = Why("cannot create the file");
      return false;
    }
    if (!WriteAll(fd, bytes, error)) {
      ::close(fd);
      return false;
    }
    // A finished write may still sit in the system's cache. On failure here the new file stays
    // behind for the caller to remove.
    if (::fsync(fd) != 0) {
      error = Why("cannot flush the file to the disk");
      ::close(fd);
      return false;
    }
    if (::close(fd) != 0) {
      error = Why("cannot close the file");
      return false;
    }
    return true;
  }

  bool Replace(const std::filesystem::path& from, const std::filesystem::path& to,
               std::string& error) override {
    // The rename swaps the name in one step, so a reader finds either the old file or the new one.
    // Both paths must be on the same file system.
    if (::rename(from.c_str(), to.c_str()) != 0) {
      error = Why("cannot rename the new file over the old one");
      return false;
    }
    SyncFolderOf(to);
    return true;
  }

  bool KeepCopy(const std::filesystem::path& from, const std::filesystem::path& to,
                std::string& error, bool& exists) override {
    exists = false;
    // A hard link is a second name for the same data. It serves as a copy because Replace gives
    // the old name to another file instead of writing into this one.
    if (::link(from.c_str(), to.c_str()) == 0) {
      SyncFolderOf(to);
      return true;
    }
    if (errno == EEXIST) {
      exists = true;
      error = Why("cannot keep a copy");
      return false;
    }
    // File systems without hard links get a real copy, created exclusively all the same.
    const FileRead copied = Read(from, std::numeric_limits<std::uintmax_t>::max());
    if (!copied.problem.empty()) {
      error = "cannot read the file to copy it: " + copied.problem;
      return false;
    }
    if (!WriteFile(to, copied.bytes, error, &exists)) {
      // Clears away a half-written copy, but not a file that already held the name.
      if (!exists) Remove(to);
      return false;
    }
    SyncFolderOf(to);
    return true;
  }

  void Remove(const std::filesystem::path& path) override {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }

  // False also covers files that cannot be read or are not regular, so only true is a firm answer.
  bool SameBytes(const std::filesystem::path& a, const std::filesystem::path& b) override {
    struct stat infoA {
    }, infoB{};
    if (::stat(a.c_str(), &infoA) != 0 || ::stat(b.c_str(), &infoB) != 0) return false;
    if (!S_ISREG(infoA.st_mode) || !S_ISREG(infoB.st_mode)) return false;
    // Two names of one file, as KeepCopy makes by linking, need no reading.
    if (infoA.st_dev == infoB.st_dev && infoA.st_ino == infoB.st_ino) return true;
    if (infoA.st_size != infoB.st_size) return false;
    // In pieces: a damaged file may be of any size, and only its equal is wanted.
    const int fdA = ::open(a.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const int fdB = ::open(b.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    bool same = fdA >= 0 && fdB >= 0;
    std::uint8_t pieceA[8192], pieceB[8192];
    while (same) {
      const ssize_t n = ReadPiece(fdA, pieceA, sizeof pieceA);
      // The second file is asked for just as many bytes as the first gave. At the end both give 0,
      // which compares equal and leaves the loop; a read error makes the result false.
      same = n >= 0 && ReadPiece(fdB, pieceB, static_cast<std::size_t>(n)) == n &&
             std::memcmp(pieceA, pieceB, static_cast<std::size_t>(n)) == 0;
      if (n == 0) break;
    }
    if (fdA >= 0) ::close(fdA);
    if (fdB >= 0) ::close(fdB);
    return same;
  }

 private:
  // Makes a new name in the folder durable; the file itself is already complete, so a failure
  // here loses nothing that was saved before.
  static void SyncFolderOf(const std::filesystem::path& file) {
    // A bare file name has no parent path and lies in the current folder.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }
};

}  // namespace

SaveFileOps& DiskFileOps() {
  // Created on the first call and shared from then on; it has no fields, so calls leave nothing
  // behind in it.
  static Disk disk;
  return disk;
}

}  // namespace rl::game
