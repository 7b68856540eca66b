/*
 * Connects three behaviours to the engine-wide services. One starts analytics on its first frame;
 * another initialises the social service or reports an activation, both on creation and on resume;
 * the last reads a key from the settings on creation and keeps it only if it is well formed.
 */
#include "game/progress/ServiceManagers.h"

#include "platform/core/Engine.h"
#include "platform/services/Services.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(GAManager)
RL_DEFINE_BEHAVIOUR(FacebookManager)
RL_DEFINE_BEHAVIOUR(AmplitudeManager)

void GAManager::OnFirstFrame() {
  Services::Of(GetEngine()).Analytics().Initialize();
}

void FacebookManager::OnCreate() {
  InitializeOrActivate();
}

// Only a resume matters here; going into the pause does nothing.
void FacebookManager::OnApplicationPause(bool paused) {
  if (!paused) InitializeOrActivate();
}

void FacebookManager::InitializeOrActivate() {
  Services& services = Services::Of(GetEngine());
  SocialService& social = services.Social();
  if (social.IsInitialized()) {
    social.ActivateApp();
    return;
  }
  // The completion may come after this behaviour is gone: it holds the engine-wide services only.
  Services* owner = &services;
  social.Initialize([owner] { owner->Social().ActivateApp(); });
}

// Upper-case A to F fails as well: the key is not normalised first.
bool AmplitudeManager::IsWellFormedKey(const std::string& key) {
  if (key.size() != 32) return false;
  for (char c : key) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// With no setting, or a malformed one, the field keeps its empty default.
void AmplitudeManager::OnCreate() {
  std::optional<ServiceSetting> setting = Services::Of(GetEngine()).Setting(kSettingName);
  if (!setting) return;
  if (!IsWellFormedKey(setting->value)) {
    // Names where the value came from, never the value.
    GetEngine().GetLog().Write(setting->source + ": field \"" + kSettingName +
                               "\": expected 32 lower-case hexadecimal characters; the key is "
                               "ignored");
    return;
  }
  AMPLITUDE_API_KEY = std::move(setting->value);
}

}  // namespace rl::game
