/*
 * Copies each line to the sinks in the order they were added. Standard output, files and
 * LogCapture are all sinks registered through AddSink; LogCapture takes itself off again when
 * destroyed, so the log must outlive it. Rotation stands apart: RotateFile has to come before
 * AddFile on the same path, or the new run is appended to the old file.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace rl {

void Log::Write(std::string_view line) {
  // A sink must not add or remove sinks, since that changes the vector being walked here.
  for (const Entry& e : sinks_) e.sink(line);
}

Log::SinkId Log::AddSink(Sink sink) {
  sinks_.push_back(Entry{nextId_, std::move(sink)});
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

bool Log::AddFile(const std::filesystem::path& path, std::uintmax_t capBytes) {
  auto file = std::make_unique<File>();
  // Binary mode keeps each newline one byte, so the size counted below matches the file.
  file->out.open(path, std::ios::app | std::ios::binary);
  if (!file->out) return false;
  std::error_code error;
  const std::uintmax_t existing = std::filesystem::file_size(path, error);
  file->size = error ? 0 : existing;
  file->cap = capBytes;
  // The sink holds a plain pointer because std::function needs a copyable callable; files_ owns
  // the File, whose address stays put when the vector grows.
  File* f = file.get();
  files_.push_back(std::move(file));
  AddSink([f](std::string_view line) {
    if (f->full) return;
    static constexpr std::string_view kFull =
        "(the log file is full: the rest of this run is not kept in it)";
    // Room for the 62-character notice and its newline is always held back. With a cap of 1000 and
    // 900 bytes used, a 36-character line still fits (900 + 37 + 63 = 1000), while one of 37
    // closes the file.
    if (f->size + line.size() + 1 + kFull.size() + 1 > f->cap) {
      f->full = true;
      // A file that was already nearly full before this run may have no room even for the notice.
      if (f->size + kFull.size() + 1 <= f->cap) f->out << kFull << '\n' << std::flush;
      return;
    }
    f->out << line << '\n' << std::flush;
    f->size += line.size() + 1;
  });
  return true;
}

void Log::RotateFile(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return;
  std::filesystem::rename(path, RotatedPath(path), error);
}

std::filesystem::path Log::RotatedPath(const std::filesystem::path& path) {
  std::filesystem::path rotated = path;
  rotated += ".1";
  return rotated;
}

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
