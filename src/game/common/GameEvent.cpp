/*
 * Maps an event to a string literal, so the returned pointer never needs freeing; a value outside
 * the enumerators gives "Unknown".
 */
#include "game/common/GameEvent.h"

namespace rl::game {

const char* ToString(GameEvent gameEvent) {
  switch (gameEvent) {
    case GameEvent::InitPlayer:
      return "InitPlayer";
    case GameEvent::LevelStarted:
      return "LevelStarted";
    case GameEvent::PlayerPassFinishLine:
      return "PlayerPassFinishLine";
    case GameEvent::LevelCompleted:
      return "LevelCompleted";
    case GameEvent::PlayerDie:
      return "PlayerDie";
  }
  return "Unknown";
}

}  // namespace rl::game
