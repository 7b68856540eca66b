#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace rl::game {

/// Where a level puts one pooled enemy: once the scene's pool has filled, it takes an idle copy
/// with its tag, stands it on this object's pose and brings it to life; when the spawn point goes
/// with its level, the enemy goes back to the pool.
class EnemySpawnPoint : public Behaviour {
  RL_BEHAVIOUR(EnemySpawnPoint, Behaviour)
 public:
  static void Describe(FieldList<EnemySpawnPoint>& f);

  std::string enemyTag = "EnemyOrange";
  bool startMoving = false;  ///< whether the enemy starts walking as soon as it stands there

  Ref<SceneObject> spawned;  ///< the copy taken from the pool, or none
  bool tried = false;        ///< the pool has been asked (at most once)

  /// Stands the enemy it took back on this object's pose, alive, as it was first placed; a level
  /// cues it on every reset.
  void Respawn();

  void Update() override;
  void OnDestroy() override;

 private:
  void Place(SceneObject& copy);
};

}  // namespace rl::game
