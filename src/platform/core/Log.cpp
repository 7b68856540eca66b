#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace rl {

void Log::Write(std::string_view line) {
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

bool Log::AddFile(const std::filesystem::path& path) {
  auto file = std::make_unique<std::ofstream>(path, std::ios::app);
  if (!*file) return false;
  std::ofstream* out = file.get();
  files_.push_back(std::move(file));
  AddSink([out](std::string_view line) { *out << line << '\n' << std::flush; });
  return true;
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
