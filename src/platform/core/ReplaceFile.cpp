#include "platform/core/ReplaceFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rl {

namespace {

/// The hops a chain of links may take, as the kernel allows when it follows one.
constexpr int kMaxLinkHops = 40;

std::string Why(const std::string& what, const std::filesystem::path& file) {
  return "cannot " + what + " " + file.string() + ": " + std::strerror(errno);
}

/// Creates `partial` for writing, refusing to follow a link; a leftover under the name (a file,
/// a link or a pipe; never a folder) is removed once. -1 with `error` set when it cannot.
int CreatePartial(const std::filesystem::path& partial, std::string& error) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int fd =
        ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) return fd;
    if (errno != EEXIST || attempt > 0 || ::unlink(partial.c_str()) != 0) break;
  }
  error = Why("create", partial);
  return -1;
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

/// Creates the partial file beside the written one, lets `fill` write it and renames it over.
bool Replace(const std::filesystem::path& file, const std::function<bool(int fd)>& fill,
             const std::function<bool(const std::filesystem::path&)>& write, std::string* error) {
  std::string problem;
  const std::optional<std::filesystem::path> target = LinkTarget(file, problem);
  if (!target) {
    if (error) *error = "cannot write " + file.string() + ": " + problem;
    return false;
  }
  const std::filesystem::path partial = target->string() + ".part";
  const int fd = CreatePartial(partial, problem);
  if (fd < 0) {
    if (error) *error = problem;
    return false;
  }
  bool written = fill(fd);
  if (::close(fd) != 0) written = false;
  if (written && write) written = write(partial);
  std::error_code ec;
  if (!written) {
    if (error) *error = "cannot write " + partial.string();
    std::filesystem::remove(partial, ec);
    return false;
  }
  std::filesystem::rename(partial, *target, ec);
  if (ec) {
    if (error) *error = "cannot write " + target->string() + ": " + ec.message();
    std::filesystem::remove(partial, ec);
    return false;
  }
  return true;
}

}  // namespace

std::optional<std::filesystem::path> LinkTarget(const std::filesystem::path& file,
                                                std::string& problem) {
  std::filesystem::path at = file;
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(at, ec))) return at;
    const std::filesystem::path next = std::filesystem::read_symlink(at, ec);
    if (ec) {
      problem = "cannot read the link " + at.string() + ": " + ec.message();
      return std::nullopt;
    }
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  problem = "its symbolic links lead more than " + std::to_string(kMaxLinkHops) +
            " deep, or round in a circle";
  return std::nullopt;
}

bool ReplaceFile(const std::filesystem::path& file,
                 const std::function<bool(const std::filesystem::path& partial)>& write,
                 std::string* error) {
  return Replace(
      file, [](int) { return true; }, write, error);
}

bool ReplaceFileWith(const std::filesystem::path& file, const std::string& bytes,
                     std::string* error) {
  return Replace(
      file, [&](int fd) { return WriteAll(fd, bytes) && ::fsync(fd) == 0; }, nullptr, error);
}

}  // namespace rl
