#include "platform/services/LocalServices.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace rl {

bool JsonLinesFile::Append(const std::string& json) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path_, error);
  if (!error && size + json.size() + 1 > capBytes_) Log::RotateFile(path_);
  std::ofstream out(path_, std::ios::app | std::ios::binary);
  if (out) {
    out << json << '\n';
    out.flush();
  }
  if (out) return true;
  if (log_ != nullptr && !failureReported_) {
    failureReported_ = true;
    log_->Write(path_.string() + ": cannot append to the file; later events are lost");
  }
  return false;
}

std::string UtcTimestamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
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
  nlohmann::json line;
  line["event"] = "progression";
  line["status"] = ToString(status);
  line["progression"] = std::string(progression);
  line["score"] = score;
  line["utc"] = UtcTimestamp();
  // A stray invalid byte in the name must not throw out of a fire-and-forget call.
  file_.Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void LocalSocial::Initialize(std::function<void()> onInitialized) {
  if (!initialized_) {
    initialized_ = true;
    file_.Append(nlohmann::json{{"event", "initialize"}, {"utc", UtcTimestamp()}}.dump());
  }
  if (onInitialized) onInitialized();
}

void LocalSocial::ActivateApp() {
  if (!initialized_) return;
  file_.Append(nlohmann::json{{"event", "activate_app"}, {"utc", UtcTimestamp()}}.dump());
}

}  // namespace rl
