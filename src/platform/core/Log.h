#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rl {

/// The debug log: one plain line per call, with no level or timestamp, copied to every sink.
class Log {
 public:
  using Sink = std::function<void(std::string_view line)>;
  using SinkId = std::uint64_t;

  void Write(std::string_view line);
  SinkId AddSink(Sink sink);
  void RemoveSink(SinkId id);

  /// Writes each line to standard output.
  SinkId AddStandardOutput();
  /// Appends each line to a file, flushed per line so a crash loses nothing; false if the file
  /// cannot be opened.
  bool AddFile(const std::filesystem::path& path);

 private:
  struct Entry {
    SinkId id;
    Sink sink;
  };
  std::vector<Entry> sinks_;
  std::vector<std::unique_ptr<std::ofstream>> files_;
  SinkId nextId_ = 1;
};

/// Collects the lines written while it lives; tests read `lines`.
class LogCapture {
 public:
  explicit LogCapture(Log& log);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines;
  /// How many captured lines equal `line` exactly.
  std::size_t Count(std::string_view line) const;
  /// How many captured lines start with `prefix`.
  std::size_t CountPrefix(std::string_view prefix) const;

 private:
  Log& log_;
  Log::SinkId id_;
};

}  // namespace rl
