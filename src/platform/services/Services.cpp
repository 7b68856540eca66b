/*
 * Hands out the analytics and social back-ends and looks up deployment settings. Each back-end is
 * created on first request unless one was set before, and is then kept and owned here. Setting
 * tries the environment first and otherwise reads the settings file anew on each call, so nothing
 * is cached between lookups.
 */
#include "platform/services/Services.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/RegularFile.h"
#include "platform/services/LocalServices.h"

namespace rl {

Services::Services(std::filesystem::path dataDir, Log& log)
    : dataDir_(std::move(dataDir)), log_(log) {}

Services& Services::Of(Engine& engine) {
  return engine.GetSystem<Services>(engine.DataDir(), engine.GetLog());
}

AnalyticsService& Services::Analytics() {
  if (!analytics_) analytics_ = std::make_unique<LocalAnalytics>(dataDir_ / kAnalyticsFile, &log_);
  return *analytics_;
}

SocialService& Services::Social() {
  if (!social_) social_ = std::make_unique<LocalSocial>(dataDir_ / kSocialFile, &log_);
  return *social_;
}

void Services::SetAnalytics(std::unique_ptr<AnalyticsService> analytics) {
  // Destroys the back-end held until now, so references taken from Analytics() earlier no longer
  // hold. Passing null makes the next Analytics() build the local one again.
  analytics_ = std::move(analytics);
}

void Services::SetSocial(std::unique_ptr<SocialService> social) {
  social_ = std::move(social);
}

std::optional<ServiceSetting> Services::Setting(std::string_view name) const {
  // getenv needs a terminated string, which a string_view does not promise.
  const std::string key(name);
  if (const char* env = std::getenv(key.c_str()); env != nullptr && *env != '\0') {
    return ServiceSetting{env, "environment variable " + key};
  }
  const std::filesystem::path file = dataDir_ / kSettingsFile;
  const FileContents text = ReadRegularFile(file, kMaxSettingsBytes);
  // Having no settings file is normal and is not logged, unlike an unreadable or oversized one.
  if (text.missing) return std::nullopt;
  if (!text.problem.empty() || text.size > kMaxSettingsBytes) {
    log_.Write(
        file.string() + ": cannot read the settings file: " +
        (text.problem.empty() ? "larger than " + SizeText(kMaxSettingsBytes) : text.problem));
    return std::nullopt;
  }
  // The parser's own messages quote the text around a fault, which could hold a key: say only
  // that the file is not JSON.
  nlohmann::json document = nlohmann::json::parse(text.bytes, nullptr, false);
  // With exceptions turned off, a parse failure comes back as a discarded value.
  if (document.is_discarded()) {
    log_.Write(file.string() + ": not valid JSON");
    return std::nullopt;
  }
  if (!document.is_object()) {
    log_.Write(file.string() + ": expected an object of settings");
    return std::nullopt;
  }
  auto it = document.find(key);
  if (it == document.end()) return std::nullopt;
  if (!it->is_string()) {
    log_.Write(file.string() + ": field \"" + key + "\": expected a string");
    return std::nullopt;
  }
  return ServiceSetting{it->get<std::string>(), file.string()};
}

}  // namespace rl
