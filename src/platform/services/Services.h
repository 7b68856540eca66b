#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/FrameSystem.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/SocialService.h"

namespace rl {

class Engine;
class Log;

/// A deployment setting and where it came from, so an error can name its source without ever
/// showing the value.
struct ServiceSetting {
  std::string value;
  std::string source;  ///< "environment variable NAME" or the settings file's path
};

/// The outside services of one run, reached engine-wide with Services::Of(engine). The default
/// back-ends are the local ones, writing JSON lines into the data directory; tests and other
/// deployments put their own in with SetAnalytics / SetSocial.
class Services final : public FrameSystem {
 public:
  Services(std::filesystem::path dataDir, Log& log);

  static Services& Of(Engine& engine);

  AnalyticsService& Analytics();
  SocialService& Social();
  void SetAnalytics(std::unique_ptr<AnalyticsService> analytics);
  void SetSocial(std::unique_ptr<SocialService> social);

  /// A deployment setting: the environment variable `name` when it is set and not empty, else
  /// the string member `name` of the settings file in the data directory, else nothing. A
  /// settings file that cannot be read is reported to the log by its path; values never are.
  std::optional<ServiceSetting> Setting(std::string_view name) const;

  static constexpr const char* kSettingsFile = "services.json";
  static constexpr const char* kAnalyticsFile = "analytics.jsonl";
  static constexpr const char* kSocialFile = "social.jsonl";
  /// A settings file larger than this is refused unread: it holds a few keys.
  static constexpr std::uintmax_t kMaxSettingsBytes = 64 * 1024;

 private:
  std::filesystem::path dataDir_;
  Log& log_;
  std::unique_ptr<AnalyticsService> analytics_;
  std::unique_ptr<SocialService> social_;
};

}  // namespace rl
