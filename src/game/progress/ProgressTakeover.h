#pragma once

#include "game/common/PlayerData.h"

namespace rl {
class Engine;
}

namespace rl::game {

/// The record that is further on: the higher `currentLevel`; then the earlier registration (one
/// never registered counts as the later); then the higher session count. `a` on a tie.
const PlayerData& FurtherRecord(const PlayerData& a, const PlayerData& b);

/// For a copy of the game that has just taken the data folder from another one: the other copy
/// may have saved progress of its own meanwhile, and this one played on without saving. Reads
/// the stored record, keeps the further of it and `played`, saves that and returns it.
PlayerData TakeOverProgress(Engine& engine, const PlayerData& played);

}  // namespace rl::game
