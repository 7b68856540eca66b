/*
 * Opens paths only when they lead to regular files, either to read them whole up to a limit or to
 * append. Both ways check the path before opening and the descriptor afterwards, because the path
 * may come to name something else in between. ReadRegularFile reports trouble in its result,
 * ReadWholeFile turns that into AssetErrors, and OpenToAppend returns a descriptor that the caller
 * must close.
 */
#include "platform/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/core/AssetError.h"

namespace rl {

namespace {

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "something else";
}

std::string NotRegular(mode_t mode) {
  return std::string("it is ") + KindOf(mode) + ", not a regular file";
}

}  // namespace

std::string SizeText(std::uintmax_t bytes) {
  // Uses a larger unit only when it divides evenly: 1048576 gives "1 MiB", 1572864 gives "1536
  // KiB" and 1500 stays "1500 bytes".
  if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0) {
    return std::to_string(bytes / (1024 * 1024)) + " MiB";
  }
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
  return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

// A file over the limit leaves `problem` empty, so callers must also compare `size` with `limit`
// before they use the bytes.
FileContents ReadRegularFile(const std::filesystem::path& path, std::uintmax_t limit) {
  FileContents out;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    // Only an absent path counts as missing; a refused permission, for one, is just a problem.
    out.missing = errno == ENOENT;
    out.problem = std::strerror(errno);
    return out;
  }
  if (!S_ISREG(info.st_mode)) {
    out.problem = NotRegular(info.st_mode);
    return out;
  }
  // Non-blocking, so a pipe put in the file's place between the two looks cannot hang the game.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    out.missing = errno == ENOENT;
    out.problem = std::strerror(errno);
    return out;
  }
  // Asks about the file actually opened, whatever the path names by now.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    out.problem = "it is not a regular file";
    ::close(fd);
    return out;
  }
  out.size = static_cast<std::uintmax_t>(info.st_size);
  if (out.size > limit) {
    ::close(fd);
    return out;  // refused by its size alone, unread
  }
  out.bytes.reserve(static_cast<std::size_t>(std::min(out.size, limit)));
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      out.problem = std::strerror(errno);
      ::close(fd);
      return out;
    }
    if (n == 0) break;
    // The bytes held never pass the limit, so this cannot wrap. With a limit of 100 and 90 held, a
    // read of 20 keeps 10 and sets the size to at least 101, which marks the file as too large.
    const std::size_t room = static_cast<std::size_t>(limit - out.bytes.size());
    if (static_cast<std::size_t>(n) > room) {
      // A file that grows while it is read is cut at the limit like one that was too large.
      out.bytes.append(buffer, room);
      out.size = std::max<std::uintmax_t>(out.size, limit + 1);
      break;
    }
    out.bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  // A file that grew within the limit reports what was read: 60 bytes if it was 50 when opened.
  out.size = std::max<std::uintmax_t>(out.size, out.bytes.size());
  return out;
}

std::string ReadWholeFile(const std::filesystem::path& path, const std::string& label,
                          std::uintmax_t limit, const std::string& missing) {
  FileContents file = ReadRegularFile(path, limit);
  // Tested first, because a missing file has its `problem` set as well.
  if (file.missing) throw AssetError(label, "", "", missing);
  if (!file.problem.empty()) throw AssetError(label, "", "", "cannot be read: " + file.problem);
  if (file.size > limit) {
    throw AssetError(label, "", "",
                     "the file is " + std::to_string(file.size) + " bytes, more than the " +
                         SizeText(limit) + " it may hold");
  }
  return std::move(file.bytes);
}

int OpenToAppend(const std::filesystem::path& path, std::string& problem) {
  struct stat info {};
  // A failed look is no error here, since the open below creates a missing file.
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    problem = NotRegular(info.st_mode);
    return -1;
  }
  // O_APPEND puts each write at the current end of the file, even when another process appends
  // too. O_NONBLOCK makes a pipe without a reader fail instead of waiting for one.
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    problem = std::strerror(errno);
    return -1;
  }
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    problem = "it is not a regular file";
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace rl
