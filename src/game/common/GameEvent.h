#pragma once

#include <cstdint>

namespace rl::game {

/// What the game event bus (GameController::OnGameEvent) carries. Only LevelCompleted and
/// PlayerDie have raisers and a handler; the others keep their values for bindings.
enum class GameEvent : std::int32_t {
  InitPlayer = 0,
  LevelStarted = 1,
  PlayerPassFinishLine = 2,
  LevelCompleted = 3,
  PlayerDie = 4,
};

/// The value's name, as the failure reason in the analytics lines uses it.
const char* ToString(GameEvent gameEvent);

}  // namespace rl::game
