#pragma once

#include "platform/core/DataDirectory.h"

namespace rl::app {

/// What the game calls itself where a player meets it: the window's title, and the folder that
/// keeps their progress (a change of folder would leave every player's progress behind).
inline constexpr const char* kGameTitle = "Rescue Line";
inline const DataFolderName kGameDataFolder{"rescue-line", "RESCUE_LINE_DATA_DIR"};

}  // namespace rl::app
