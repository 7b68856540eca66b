#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace rl::game {

class EnemyCapsule;

/// The front of the enemy registry kept by the object pool: radius queries, starting and
/// stopping every enemy in play, and the count of deaths.
class EnemiesManager : public Behaviour {
  RL_BEHAVIOUR(EnemiesManager, Behaviour)
 public:
  static void Describe(FieldList<EnemiesManager>& f);

  /// The manager of the current scene; null when there is none (cleared when it is destroyed).
  static EnemiesManager* Instance();

  /// Enemy deaths that were not mega strikes.
  std::int32_t DiedEnemies() const { return diedEnemies; }
  void SetDiedEnemies(std::int32_t value) { diedEnemies = value; }

  void ResetValues() { diedEnemies = 0; }
  /// StartMovement / StopMovement on every registered enemy that is in play, in registry order.
  void StartAll();
  void StopAll();
  /// The registered enemies in play whose position is strictly within `radius` scene units of
  /// `pos`, in registry order.
  std::vector<EnemyCapsule*> GetEnemiesWithinRadius(Vec3 pos, float radius) const;

  void OnCreate() override;
  void OnDestroy() override;

  std::int32_t diedEnemies = 0;
};

}  // namespace rl::game
