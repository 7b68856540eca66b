/*
 * Passes start, stop and radius queries on to the enemy list held by the object pool. The list is
 * looked up again on each of these calls, so until the pool has filled itself they do nothing or
 * return an empty result. The only state kept here is the current manager's pointer and the death
 * count, which the dying routine of an enemy raises.
 */
#include "game/people/EnemiesManager.h"

#include "game/obstacles/ObjectPooler.h"
#include "game/people/EnemyCapsule.h"
#include "platform/core/FieldTraits.h"

namespace rl::game {

namespace {
EnemiesManager* instance = nullptr;

/// The registry of the scene's pool, or null before the pool has filled itself.
const std::vector<std::pair<Ref<SceneObject>, Ref<EnemyCapsule>>>* Registry() {
  ObjectPooler* pool = ObjectPooler::SharedInstance();
  return pool != nullptr && pool->filled ? &pool->enemies : nullptr;
}
}  // namespace

RL_DEFINE_BEHAVIOUR(EnemiesManager)

void EnemiesManager::Describe(FieldList<EnemiesManager>& /*f*/) {}

EnemiesManager* EnemiesManager::Instance() {
  return instance;
}

void EnemiesManager::OnCreate() {
  instance = this;
}

void EnemiesManager::OnDestroy() {
  // A newer manager may already have taken the slot, and it must stay reachable.
  if (instance == this) instance = nullptr;
}

void EnemiesManager::StartAll() {
  const auto* registry = Registry();
  if (registry == nullptr) return;
  for (const auto& [object, enemy] : *registry) {
    if (object && enemy && object->ActiveInHierarchy()) enemy->StartMovement();
  }
}

void EnemiesManager::StopAll() {
  const auto* registry = Registry();
  if (registry == nullptr) return;
  for (const auto& [object, enemy] : *registry) {
    if (object && enemy && object->ActiveInHierarchy()) enemy->StopMovement();
  }
}

std::vector<EnemyCapsule*> EnemiesManager::GetEnemiesWithinRadius(Vec3 pos, float radius) const {
  std::vector<EnemyCapsule*> found;
  const auto* registry = Registry();
  if (registry == nullptr) return found;
  const float limit = radius * radius;
  for (const auto& [object, enemy] : *registry) {
    // Death is not tested: an enemy still lying in play after a blast is returned too.
    if (!object || !enemy || !object->ActiveInHierarchy()) continue;
    const Vec3 d = object->GetTransform().Position() - pos;
    // Squares are compared, height included: with radius 3 the limit is 9, so an enemy exactly 3
    // away is left out.
    if (glm::dot(d, d) < limit) found.push_back(enemy.Get());
  }
  return found;
}

}  // namespace rl::game
