/*
 * Hands each log line to a list of callbacks in the order they were added; standard output, log
 * files and LogCapture are all such callbacks. A file callback writes through a File that the log
 * owns in files_, and keeps a running size to stop at its cap. RotateFile works on the path alone
 * and leaves open descriptors as they are, so it has to run before AddFile for a run to start with
 * a fresh file.
 */
#include "platform/core/Log.h"

#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/core/RegularFile.h"

namespace rl {

void Log::Write(std::string_view line) {
  // A sink must not add or remove sinks from inside its call, since that would change the vector
  // being walked here.
  for (const Entry& e : sinks_) e.sink(line);
}

Log::SinkId Log::AddSink(Sink sink) {
  sinks_.push_back(Entry{nextId_, std::move(sink)});
  // Ids only count up, so the id of a removed sink is not handed out again.
  return nextId_++;
}

void Log::RemoveSink(SinkId id) {
  std::erase_if(sinks_, [id](const Entry& e) { return e.id == id; });
}

Log::SinkId Log::AddStandardOutput() {
  return AddSink([](std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  });
}

Log::File::~File() {
  if (fd >= 0) ::close(fd);
}

void Log::File::AppendLine(std::string_view line) const {
  // The line and its end in one write: a second copy of the game appending to the same file
  // cannot come between them. A failed write loses the line and nothing else.
  char end = '\n';
  iovec parts[2] = {{const_cast<char*>(line.data()), line.size()}, {&end, 1}};
  std::size_t left = line.size() + 1;
  int first = 0;
  // A write may take only part of the bytes. With a 10-byte line, 11 bytes are due: if 4 go out,
  // the first part shrinks to its last 6, and once those are gone `first` moves on to the newline.
  while (left > 0) {
    const ssize_t n = ::writev(fd, parts + first, 2 - first);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    left -= static_cast<std::size_t>(n);
    for (std::size_t done = static_cast<std::size_t>(n); done > 0 && first < 2;) {
      const std::size_t used = std::min(done, parts[first].iov_len);
      parts[first].iov_base = static_cast<char*>(parts[first].iov_base) + used;
      parts[first].iov_len -= used;
      done -= used;
      if (parts[first].iov_len == 0) ++first;
    }
  }
}

bool Log::AddFile(const std::filesystem::path& path, std::uintmax_t capBytes,
                  std::string* problem) {
  auto file = std::make_unique<File>();
  std::string why;
  file->fd = OpenToAppend(path, why);
  if (file->fd < 0) {
    if (problem != nullptr) *problem = why;
    return false;
  }
  std::error_code error;
  const std::uintmax_t existing = std::filesystem::file_size(path, error);
  file->size = error ? 0 : existing;
  file->cap = capBytes;
  // The plain pointer stays good when files_ grows, because the vector moves the owning pointers
  // and not the File itself.
  File* f = file.get();
  files_.push_back(std::move(file));
  AddSink([f](std::string_view line) {
    if (f->full) return;
    static constexpr std::string_view kFull =
        "(the log file is full: the rest of this run is not kept in it)";
    // Room for the closing notice is kept back, each +1 being a newline. The notice takes 63
    // bytes, so with a cap of 1000 and 900 used, a 36-byte line still fits and a 37-byte one ends
    // the file.
    if (f->size + line.size() + 1 + kFull.size() + 1 > f->cap) {
      f->full = true;
      if (f->size + kFull.size() + 1 <= f->cap) f->AppendLine(kFull);
      return;
    }
    f->AppendLine(line);
    f->size += line.size() + 1;
  });
  return true;
}

bool Log::RotateFile(const std::filesystem::path& path, std::string* problem) {
  std::error_code error;
  // Looks at a symbolic link itself instead of its target, so a link is refused below as no
  // regular file.
  const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
  if (!std::filesystem::exists(status)) return true;
  if (!std::filesystem::is_regular_file(status)) {
    // A folder or a pipe of that name is not the game's to move; the file it stands for is
    // refused when it is opened.
    if (problem != nullptr) *problem = "it is not a regular file";
    return false;
  }
  std::filesystem::rename(path, RotatedPath(path), error);
  if (error && problem != nullptr) *problem = error.message();
  return !error;
}

std::filesystem::path Log::RotatedPath(const std::filesystem::path& path) {
  std::filesystem::path rotated = path;
  rotated += ".1";
  return rotated;
}

// The sink holds `this`, which is why a capture cannot be copied and must be destroyed before its
// log.
LogCapture::LogCapture(Log& log)
    : log_(log), id_(log.AddSink([this](std::string_view line) { lines.emplace_back(line); })) {}

LogCapture::~LogCapture() {
  log_.RemoveSink(id_);
}

std::size_t LogCapture::Count(std::string_view line) const {
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

std::size_t LogCapture::CountPrefix(std::string_view prefix) const {
  return static_cast<std::size_t>(
      std::count_if(lines.begin(), lines.end(),
                    [prefix](const std::string& l) { return l.starts_with(prefix); }));
}

}  // namespace rl
