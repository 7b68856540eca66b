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
  /// cannot be opened. The file grows to at most `capBytes`: the line that would pass it is
  /// replaced by one saying that the rest of the run is not kept there (standard output and the
  /// other sinks still get every line).
  bool AddFile(const std::filesystem::path& path, std::uintmax_t capBytes = kFileCapBytes);
  /// Moves the file aside to "<file>.1", replacing the one before it, so the folder keeps the
  /// file that is written and the one before it (for the log: this run's and the previous
  /// run's). A missing file is no error.
  static void RotateFile(const std::filesystem::path& path);
  /// Where `RotateFile` moves `path`: "<file>.1".
  static std::filesystem::path RotatedPath(const std::filesystem::path& path);

  static constexpr std::uintmax_t kFileCapBytes = 1024 * 1024;

 private:
  struct Entry {
    SinkId id;
    Sink sink;
  };
  std::vector<Entry> sinks_;
  struct File {
    std::ofstream out;
    std::uintmax_t size = 0;  ///< bytes in the file, counting what was there before this run
    std::uintmax_t cap = 0;
    bool full = false;
  };
  std::vector<std::unique_ptr<File>> files_;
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
