#include "ScriptMoments.h"

#include "SolverScripts.h"

namespace rl::solve {

ScriptMoments MomentsOf(const std::filesystem::path& assetsDir, int level,
                        const InputScript& script) {
  ScriptMoments m;
  std::int64_t last = 0;
  for (const ScriptEvent& e : script.events) {
    last = std::max(last, e.frame);
    // The first press and lift is the tap that starts the level; every later lift sends the hero.
    if (e.type == ScriptEvent::Type::PointerUp && e.frame > kTapFrame + 2)
      m.releaseFrames.push_back(e.frame);
  }
  m.outcome = PlayLevel(assetsDir, level, script, last);
  return m;
}

}  // namespace rl::solve
