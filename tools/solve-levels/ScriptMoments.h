#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "LevelTrial.h"
#include "platform/host/InputScript.h"

namespace rl::solve {

/// The frames at which a recorded script does what a contact sheet shows of it.
struct ScriptMoments {
  TrialOutcome outcome;                     ///< when the line became bendable, and the end
  std::vector<std::int64_t> releaseFrames;  ///< each run's release
};

/// Plays `script` on `level` as the solver does and says when it decides, releases and ends.
ScriptMoments MomentsOf(const std::filesystem::path& assetsDir, int level,
                        const InputScript& script);

}  // namespace rl::solve
