/*
 * Settles which of two progress records survives when a copy of the game takes over the data
 * folder, then logs and saves the choice.
 */
#include "game/progress/ProgressTakeover.h"

#include <string>

#include "game/progress/SaveSystem.h"
#include "platform/core/Engine.h"

namespace rl::game {

namespace {
// Zero means never registered and sorts last: (5, 0) is true, (0, 5) and (0, 0) are false.
bool RegisteredEarlier(std::int64_t a, std::int64_t b) {
  if (a == 0 || b == 0) return a != 0 && b == 0;
  return a < b;
}
}  // namespace

// Returns a reference to one of its arguments, so both must outlive its use.
const PlayerData& FurtherRecord(const PlayerData& a, const PlayerData& b) {
  if (a.currentLevel != b.currentLevel) return a.currentLevel > b.currentLevel ? a : b;
  if (a.regDate != b.regDate) return RegisteredEarlier(b.regDate, a.regDate) ? b : a;
  return b.sessionCount > a.sessionCount ? b : a;
}

PlayerData TakeOverProgress(Engine& engine, const PlayerData& played) {
  const std::optional<PlayerData> stored = SaveSystem::LoadPlayerData(engine);
  // Without a stored record, the played one is kept.
  const PlayerData kept = stored ? FurtherRecord(*stored, played) : played;
  engine.GetLog().Write(engine.DataDir().string() + ": this copy now holds the data folder and " +
                        "keeps the progress of level " + std::to_string(kept.currentLevel) +
                        (stored && kept == *stored ? " (as stored)" : " (as played here)"));
  SaveSystem::SavePlayerData(engine, kept);
  return kept;
}

}  // namespace rl::game
