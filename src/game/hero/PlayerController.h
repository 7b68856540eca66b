#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/FieldTraits.h"

namespace rl::game {

/// The hero at one end of the rescue line. The runs along the line arrive with the hero's own
/// work; what is here is his place in the level and the reset the game controller calls.
class PlayerController : public Behaviour {
  RL_BEHAVIOUR(PlayerController, Behaviour)
 public:
  /// An end of the rescue line.
  enum class PlayerPosition : std::int32_t { Point1 = 0, Point3 = 1 };

  static void Describe(FieldList<PlayerController>& f);

  static inline PlayerController* Instance = nullptr;

  Ref<SceneObject> allyParent;
  std::vector<Ref<SceneObject>> currentHeldEnemies;  ///< held in this run, in the order grabbed
  bool isRunning = false;
  PlayerPosition currentPlayerPosition = PlayerPosition::Point1;
  float pathDuration = 0.0f;  ///< seconds of real time per run

  /// Puts the hero back at the start of the current level: at the line's point1, not running,
  /// holding nobody, facing along the line.
  virtual void ResetToDefault();
  /// Turns the hero to face the end of the line he is not at.
  void LookAtLineDirection();

  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace rl::game
