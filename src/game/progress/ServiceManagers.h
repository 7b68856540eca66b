#pragma once

#include <string>

#include "platform/core/Behaviour.h"

namespace rl::game {

/// Starts the analytics service on its first frame; progression events are sent from then on.
class GAManager : public Behaviour {
  RL_BEHAVIOUR(GAManager, Behaviour)
 public:
  void OnFirstFrame() override;
};

/// Starts the social service on creation and reports each app activation to it: at once when the
/// service is ready, else when its initialisation completes. Every resume reports again.
class FacebookManager : public Behaviour {
  RL_BEHAVIOUR(FacebookManager, Behaviour)
 public:
  void OnCreate() override;
  void OnApplicationPause(bool paused) override;

 private:
  void InitializeOrActivate();
};

/// Holds the API key of the further analytics project, read from the deployment's configuration
/// (the AMPLITUDE_API_KEY environment variable, or the data directory's settings file). The key
/// is never logged and never stored by the game; the game does not contact that service.
class AmplitudeManager : public Behaviour {
  RL_BEHAVIOUR(AmplitudeManager, Behaviour)
 public:
  static constexpr const char* kSettingName = "AMPLITUDE_API_KEY";

  /// 32 lower-case hexadecimal characters, or empty when none is configured or it is malformed.
  std::string AMPLITUDE_API_KEY;

  static bool IsWellFormedKey(const std::string& key);

  void OnCreate() override;
};

}  // namespace rl::game
