#pragma once

#include <string_view>

namespace rl {

/// Where a player is in a progression when it is reported.
enum class ProgressionStatus { Start = 1, Complete = 2, Fail = 3 };

/// The analytics service the game reports level progress to. Calls are fire-and-forget: the game
/// never looks at a result, and the service handles its own failures.
class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  /// Starts the service with the settings configured for the game.
  virtual void Initialize() = 0;
  virtual bool IsInitialized() const = 0;
  /// A progression event: the status, the progression's name and an integer score. Events sent
  /// before Initialize are dropped, as the outside service would.
  virtual void ProgressionEvent(ProgressionStatus status, std::string_view progression,
                                int score) = 0;
};

}  // namespace rl
