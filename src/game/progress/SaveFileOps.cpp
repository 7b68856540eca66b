#include "game/progress/SaveFileOps.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace rl::game {

namespace {

std::string Why(const char* step) {
  return std::string(step) + ": " + std::strerror(errno);
}

class Disk final : public SaveFileOps {
 public:
  bool WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                 std::string& error) override {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
      error = Why("cannot create the file");
      return false;
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
      const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        error = n < 0 ? Why("cannot write the file") : "cannot write the file: no progress";
        ::close(fd);
        return false;
      }
      written += static_cast<std::size_t>(n);
    }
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
    // Makes the rename itself durable; the new file is already complete, so a failure here
    // loses nothing that was saved before.
    const std::filesystem::path folder = to.has_parent_path() ? to.parent_path() : ".";
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
    return true;
  }

  void Remove(const std::filesystem::path& path) override {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
};

}  // namespace

SaveFileOps& DiskFileOps() {
  static Disk disk;
  return disk;
}

}  // namespace rl::game
