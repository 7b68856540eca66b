#pragma once

#include <cstdint>
#include <filesystem>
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
  /// other sinks still get every line). A folder or a pipe in the file's place is refused, and
  /// `problem` (when given) says why the file cannot be had.
  bool AddFile(const std::filesystem::path& path, std::uintmax_t capBytes = kFileCapBytes,
               std::string* problem = nullptr);
  /// Moves the file aside to "<file>.1", replacing the one before it, so the folder keeps the
  /// file that is written and the one before it (for the log: this run's and the previous
  /// run's). A missing file is no error; false, with `problem` when given, when the file stays
  /// (it is no regular file, or the rotated name is taken by a folder).
  static bool RotateFile(const std::filesystem::path& path, std::string* problem = nullptr);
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
    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();
    void AppendLine(std::string_view line) const;
    int fd = -1;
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
