#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rl::game {

/// The player's switches, kept across launches beside the progress file.
struct PlayerSettings {
  bool sound = true;      ///< sounds are heard
  bool vibration = true;  ///< the phone buzzes on a crash and a win

  bool operator==(const PlayerSettings&) const = default;
};

/// The settings file's text: {"sound": true, "vibration": true}. Whatever is damaged keeps its
/// default and adds a line to `problems` naming the field (or the whole text) and what was
/// wrong; a missing switch (an older file) and unknown fields (a newer one) are no problem.
PlayerSettings ParseSettings(std::string_view text, std::vector<std::string>& problems);
std::string FormatSettings(const PlayerSettings& settings);

}  // namespace rl::game
