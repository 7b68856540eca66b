/*
 * Converts between the settings and their JSON text. Parsing starts from the defaults and limits
 * the damage: text that is nested too deep, invalid or not an object leaves them all in place,
 * while a bad switch leaves only itself at its default. Problems are collected for the caller
 * instead of thrown.
 */
#include "game/progress/SettingsFormat.h"

#include <nlohmann/json.hpp>

#include "platform/core/JsonText.h"

namespace rl::game {

namespace {

// On entry `out` holds the default, and it is assigned only from a real boolean. "sound": 1
// therefore leaves it true and reports "not number 1".
void ReadSwitch(const nlohmann::json& document, const char* field, bool& out,
                std::vector<std::string>& problems) {
  const auto it = document.find(field);
  if (it == document.end()) return;
  if (!it->is_boolean()) {
    problems.push_back("field \"" + std::string(field) + "\" should be true or false, not " +
                       std::string(it->type_name()) + " " + it->dump(-1, ' ', true) +
                       "; using the default (" + (out ? "true" : "false") + ")");
    return;
  }
  out = it->get<bool>();
}

}  // namespace

PlayerSettings ParseSettings(std::string_view text, std::vector<std::string>& problems) {
  PlayerSettings settings;
  if (const auto at = FindTooDeepNesting(text, kMaxJsonDepth)) {
    problems.push_back("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels at byte " +
                       std::to_string(*at) + "; using the default settings");
    return settings;
  }
  // The last argument turns exceptions off: invalid text comes back as a discarded value, tested
  // next.
  const nlohmann::json document = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (document.is_discarded()) {
    problems.emplace_back("not valid JSON; using the default settings");
    return settings;
  }
  if (!document.is_object()) {
    problems.push_back("should hold an object like {\"sound\": true, \"vibration\": true}, not " +
                       std::string(document.type_name()) + "; using the default settings");
    return settings;
  }
  ReadSwitch(document, "sound", settings.sound, problems);
  ReadSwitch(document, "vibration", settings.vibration, problems);
  return settings;
}

std::string FormatSettings(const PlayerSettings& settings) {
  const nlohmann::json document = {{"sound", settings.sound}, {"vibration", settings.vibration}};
  return document.dump(2) + "\n";
}

}  // namespace rl::game
