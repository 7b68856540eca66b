#include "game/obstacles/EnemySpawnPoint.h"

#include "game/obstacles/ObjectPooler.h"
#include "game/people/EnemyCapsule.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(EnemySpawnPoint)

void EnemySpawnPoint::Describe(FieldList<EnemySpawnPoint>& f) {
  f.Field("enemyTag", &EnemySpawnPoint::enemyTag)
      .Field("startMoving", &EnemySpawnPoint::startMoving);
}

void EnemySpawnPoint::Update() {
  // The pool fills on its own first frame, which may come after this one's: wait for it.
  ObjectPooler* pool = ObjectPooler::SharedInstance();
  if (tried || pool == nullptr || !pool->filled) return;
  tried = true;
  SceneObject* copy = pool->GetPooledObject(enemyTag);
  if (copy == nullptr) {
    GetEngine().GetLog().Write(Owner().Name() + ": EnemySpawnPoint: no idle \"" + enemyTag +
                               "\" left in the pool");
    return;
  }
  spawned = copy;
  Place(*copy);
}

void EnemySpawnPoint::Respawn() {
  if (SceneObject* copy = spawned.Get(); copy != nullptr && !copy->IsDestroyPending()) Place(*copy);
}

void EnemySpawnPoint::Place(SceneObject& copy) {
  copy.GetTransform().SetPositionAndRotation(GetTransform().Position(), GetTransform().Rotation());
  if (Rigidbody* body = copy.GetComponent<Rigidbody>()) {
    // A blast may have thrown it: it comes back standing still.
    body->SetPosition(GetTransform().Position());
    body->SetRotation(GetTransform().Rotation());
    body->SetVelocity(Vec3(0.0f));
    body->SetAngularVelocity(Vec3(0.0f));
  }
  if (EnemyCapsule* enemy = copy.GetComponent<EnemyCapsule>()) {
    enemy->Revive(startMoving);  // also clears what an earlier life left behind
  }
  copy.SetActive(true);
}

void EnemySpawnPoint::OnDestroy() {
  if (SceneObject* copy = spawned.Get(); copy != nullptr && !copy->IsDestroyPending()) {
    copy->SetActive(false);
  }
}

}  // namespace rl::game
