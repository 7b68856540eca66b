/*
 * Implements the save system's file steps with POSIX calls, reporting failures as text rather than
 * exceptions. Disk is the implementation behind DiskFileOps; its reads go through Read, which
 * accepts regular files only. A safe save takes two calls in order: WriteFile creates and flushes
 * a new file, then Replace renames it over the old one and syncs the folder. KeepCopy tries a hard
 * link first and falls back on Read and WriteFile.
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

namespace rl::game {

namespace {

// Reads errno, so it has to run right after the failed call, before a close or another call can
// change it.
std::string Why(const char* step) {
  return std::string(step) + ": " + std::strerror(errno);
}

// A single write may take fewer bytes than asked, so this continues from where the last one
// stopped. An interrupted call is repeated; one that writes nothing counts as failure, or the loop
// could spin forever.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes, std::string& error) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? Why("cannot write the file") : "cannot write the file: no progress";
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  return true;
}

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "something else";
}

FileRead Read(const std::filesystem::path& path, std::uintmax_t limit) {
  FileRead out;
  struct stat info {};
  // This look comes before the open so that a folder or pipe is turned away unopened. It follows
  // symbolic links, so a link to a regular file is read.
  if (::stat(path.c_str(), &info) != 0) {
    out.missing = errno == ENOENT;
    out.problem = std::strerror(errno);
    return out;
  }
  if (!S_ISREG(info.st_mode)) {
    out.problem = std::string("it is ") + KindOf(info.st_mode) + ", not a regular file";
    return out;
  }
  // Non-blocking, so a pipe put in the file's place between the two looks cannot hang the game.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    out.missing = errno == ENOENT;
    out.problem = std::strerror(errno);
    return out;
  }
  // The name may have come to mean another file since the first look; this one examines what was
  // actually opened.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    out.problem = "it is not a regular file";
    ::close(fd);
    return out;
  }
  out.size = static_cast<std::uintmax_t>(info.st_size);
  std::uint8_t buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      out.problem = std::strerror(errno);
      ::close(fd);
      return out;
    }
    if (n == 0) break;
    // The block that would cross the limit is dropped whole, so bytes may hold less than the
    // limit. Size is raised to at least limit + 1, which lets the caller detect the excess even if
    // the file grew after fstat.
    if (out.bytes.size() + static_cast<std::size_t>(n) > limit) {
      out.size = std::max<std::uintmax_t>(out.size, limit + 1);
      break;  // too large: what is read already shows it is no progress record
    }
    out.bytes.insert(out.bytes.end(), buffer, buffer + n);
  }
  ::close(fd);
  out.size = std::max<std::uintmax_t>(out.size, out.bytes.size());
  return out;
}

class Disk final : public SaveFileOps {
 public:
  FileRead ReadFile(const std::filesystem::path& path, std::uintmax_t limit) override {
    return Read(path, limit);
  }

  bool WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                 std::string& error, bool* exists) override {
    // O_EXCL makes creation fail on a name already in use instead of opening that file; 0600 gives
    // access to the owner alone.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (exists != nullptr) *exists = errno == EEXIST;
      error = Why("cannot create the file");
      return false;
    }
    if (!WriteAll(fd, bytes, error)) {
      ::close(fd);
      return false;
    }
    // Has to succeed before the caller renames the file into place, or a power cut could leave the
    // new name on incomplete data.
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
      // A failed write can leave a partial copy, which is removed. When the name was already
      // taken, the file there belongs to someone else and stays.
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

 private:
  // Makes a new name in the folder durable; the file itself is already complete, so a failure
  // here loses nothing that was saved before.
  static void SyncFolderOf(const std::filesystem::path& file) {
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
  static Disk disk;
  return disk;
}

}  // namespace rl::game
