#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/services/AnalyticsService.h"
#include "platform/services/JsonLine.h"
#include "platform/services/SocialService.h"

namespace rl {

class Log;

/// Appends one JSON object per line to a file, opening and closing it for every line so that a
/// crash loses nothing and no handle stays open; each line goes out in one write, and appending
/// allocates nothing. A failed append is reported to the log once. A line that would take the
/// file past `capBytes` first moves it to "<file>.1" (replacing the one before), so the events of
/// a device take at most twice the cap.
class JsonLinesFile {
 public:
  static constexpr std::uintmax_t kCapBytes = 256 * 1024;
  JsonLinesFile(std::filesystem::path path, Log* log, std::uintmax_t capBytes = kCapBytes);
  /// `json` is one serialised object without a line break.
  bool Append(std::string_view json);
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;  ///< where the file moves at its cap
  Log* log_;
  std::uintmax_t capBytes_;
  std::string line_;  ///< the line and its break, kept for the next one
  bool failureReported_ = false;
};

/// Length of "yyyy-MM-ddTHH:mm:ssZ".
inline constexpr std::size_t kUtcTimestampLength = 20;
/// The current UTC time as "yyyy-MM-ddTHH:mm:ssZ".
std::string UtcTimestamp();
/// The same into `text`, with its terminating zero; returns its length.
std::size_t UtcTimestamp(char (&text)[kUtcTimestampLength + 1]);

/// The analytics back-end that keeps its events on this device: one JSON line per event in a file
/// of the data directory, e.g.
/// {"event":"progression","status":"start","progression":"0.1.0","score":7,"utc":"..."}.
class LocalAnalytics final : public AnalyticsService {
 public:
  LocalAnalytics(std::filesystem::path file, Log* log) : file_(std::move(file), log) {}
  void Initialize() override;
  bool IsInitialized() const override { return initialized_; }
  void ProgressionEvent(ProgressionStatus status, std::string_view progression, int score) override;
  const std::filesystem::path& File() const { return file_.Path(); }

 private:
  JsonLinesFile file_;
  JsonLine line_;
  bool initialized_ = false;
};

/// The social back-end that keeps its reports on this device: {"event":"initialize",...} and
/// {"event":"activate_app",...} lines. It needs no network, so initialisation completes at once.
class LocalSocial final : public SocialService {
 public:
  LocalSocial(std::filesystem::path file, Log* log) : file_(std::move(file), log) {}
  void Initialize(std::function<void()> onInitialized) override;
  bool IsInitialized() const override { return initialized_; }
  void ActivateApp() override;
  const std::filesystem::path& File() const { return file_.Path(); }

 private:
  JsonLinesFile file_;
  bool initialized_ = false;
};

const char* ToString(ProgressionStatus status);

}  // namespace rl
