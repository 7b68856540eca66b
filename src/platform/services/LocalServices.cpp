/*
 * Writes service events to local files as JSON lines. LocalAnalytics and LocalSocial turn each
 * call into one object stamped with the UTC time and hand it to their own JsonLinesFile, which
 * adds the line break and appends it. Initialize has to come first, since the other reports return
 * early until it has run. Append's result is ignored here, so a failing file never reaches the
 * game.
 */
#include "platform/services/LocalServices.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/RegularFile.h"

namespace rl {

JsonLinesFile::JsonLinesFile(std::filesystem::path path, Log* log, std::uintmax_t capBytes)
    : path_(std::move(path)), previous_(Log::RotatedPath(path_)), log_(log), capBytes_(capBytes) {
  line_.reserve(JsonLine::kTypicalBytes);
}

bool JsonLinesFile::Append(std::string_view json) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path_, error);
  // The 1 counts the line break. With a cap of 262144 and a file of 262100 bytes, 43 bytes of JSON
  // still fit exactly, while 44 move the file first. A missing file sets `error` and skips the
  // move.
  if (!error && size + json.size() + 1 > capBytes_) {
    std::filesystem::rename(path_, previous_, error);
  }
  line_.assign(json);
  line_ += '\n';
  bool written = false;
  std::string problem;
  const int file = OpenToAppend(path_, problem);
  if (file >= 0) {
    std::size_t done = 0;
    while (done < line_.size()) {
      const ssize_t n = ::write(file, line_.data() + done, line_.size() - done);
      // An interrupted call wrote nothing, so it is retried from the same `done`; a short write
      // continues after the bytes already taken.
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    written = done == line_.size();
    if (!written) problem = "cannot write the line";
    // The close always runs, but its failure is only recorded after a full write, so an earlier
    // problem keeps its text.
    if (::close(file) != 0 && written) {
      written = false;
      problem = "cannot close the file";
    }
  }
  if (written) return true;
  if (log_ != nullptr && !failureReported_) {
    // Never reset, so a later success does not allow a second report.
    failureReported_ = true;
    log_->Write(path_.string() + ": cannot append to the file: " + problem +
                "; later events are lost");
  }
  return false;
}

std::size_t UtcTimestamp(char (&text)[kUtcTimestampLength + 1]) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  return std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
}

std::string UtcTimestamp() {
  char text[kUtcTimestampLength + 1];
  return std::string(text, UtcTimestamp(text));
}

const char* ToString(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start:
      return "start";
    case ProgressionStatus::Complete:
      return "complete";
    case ProgressionStatus::Fail:
      return "fail";
  }
  return "unknown";
}

void LocalAnalytics::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  file_.Append(nlohmann::json{{"event", "initialize"}, {"utc", UtcTimestamp()}}.dump());
}

void LocalAnalytics::ProgressionEvent(ProgressionStatus status, std::string_view progression,
                                      int score) {
  if (!initialized_) return;
  char utc[kUtcTimestampLength + 1];
  const std::size_t utcLength = UtcTimestamp(utc);
  // By name, as the lines have always listed their fields. A stray invalid byte in the name is
  // replaced, never thrown out of a fire-and-forget call.
  line_.Begin()
      .Field("event", "progression")
      .Field("progression", progression)
      .Field("score", score)
      .Field("status", ToString(status))
      .Field("utc", std::string_view(utc, utcLength))
      .End();
  file_.Append(line_.Text());
}

void LocalSocial::Initialize(std::function<void()> onInitialized) {
  if (!initialized_) {
    initialized_ = true;
    file_.Append(nlohmann::json{{"event", "initialize"}, {"utc", UtcTimestamp()}}.dump());
  }
  // Runs on repeated calls too, before Initialize returns; an empty function would throw if
  // called.
  if (onInitialized) onInitialized();
}

void LocalSocial::ActivateApp() {
  if (!initialized_) return;
  file_.Append(nlohmann::json{{"event", "activate_app"}, {"utc", UtcTimestamp()}}.dump());
}

}  // namespace rl
