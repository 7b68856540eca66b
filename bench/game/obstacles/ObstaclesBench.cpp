#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "game/RegisterGame.h"
#include "game/obstacles/ExplosiveObstacleController.h"
#include "game/obstacles/ObjectPooler.h"
#include "game/obstacles/ObstacleController.h"
#include "game/obstacles/ObstacleManager.h"
#include "game/people/EnemiesManager.h"
#include "game/people/EnemyCapsule.h"
#include "platform/core/Engine.h"
#include "platform/core/TemplateRef.h"

namespace rl {
namespace {

std::unique_ptr<Engine> MakeEngine() {
  EngineConfig config;
  config.assetsDir = RL_ASSETS_DIR;
  auto engine = std::make_unique<Engine>(std::move(config));
  game::RegisterGameBehaviours(engine->Registry());
  return engine;
}

/// A bare enemy template: the registry walk only needs the object and its behaviour.
TemplateRef EnemyTemplate(const char* tag) {
  auto asset = std::make_shared<Template>();
  asset->name = tag;
  auto root = std::make_unique<SceneObject>(tag);
  root->SetTag(tag);
  root->AddComponent<game::PatrolEnemyCapsule>();
  asset->roots.push_back(std::move(root));
  return TemplateRef{tag, asset};
}

/// The enemy radius query of a detonation over a registry of N enemies, half of them in play on
/// a 1-unit grid, radius 5 (about 40 found).
void BM_EnemiesWithinRadius(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  auto engine = MakeEngine();
  Scene& scene = engine->CreateScene("Bench");
  SceneObject& holder = scene.CreateObject("Pool");
  auto& manager = holder.AddComponent<game::EnemiesManager>();
  auto& pool = holder.AddComponent<game::ObjectPooler>();
  pool.itemsToPool.push_back(game::ObjectPoolItem{EnemyTemplate("EnemyRed"), count, false});
  engine->RunFrame();
  int side = 1;
  while (side * side < count) ++side;
  for (int i = 0; i < count; i += 2) {
    SceneObject& o = *pool.pooledObjects[static_cast<std::size_t>(i)];
    o.GetTransform().SetPosition(Vec3(static_cast<float>(i % side) - side / 2.0f, 1.0f,
                                      static_cast<float>(i / side) - side / 2.0f));
    o.SetActive(true);
  }
  std::size_t found = 0;
  for (auto _ : state) {
    auto list = manager.GetEnemiesWithinRadius(Vec3(0.0f, 1.0f, 0.0f), 5.0f);
    found = list.size();
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_EnemiesWithinRadius)->Arg(100)->Arg(1000);

/// The obstacle radius query with a class filter over 200 listed obstacles, half of them
/// explosive.
void BM_ObstaclesWithinRadius(benchmark::State& state) {
  auto engine = MakeEngine();
  Scene& scene = engine->CreateScene("Bench");
  SceneObject& field = scene.CreateObject("Field");
  field.SetActive(false);
  auto& manager = field.AddComponent<game::ObstacleManager>();
  for (int i = 0; i < 200; ++i) {
    SceneObject& o = scene.CreateObject("Obstacle" + std::to_string(i), &field);
    o.GetTransform().SetPosition(
        Vec3(static_cast<float>(i % 20), 0.5f, static_cast<float>(i / 20)));
    if (i % 2 == 0) {
      o.AddComponent<game::ExplosiveObstacleController>();
    } else {
      o.AddComponent<game::ObstacleController>();
    }
  }
  field.SetActive(true);
  const TypeInfo& type = game::ExplosiveObstacleController::StaticType();
  for (auto _ : state) {
    auto list = manager.GetObstaclesWithinRadius(type, Vec3(10.0f, 0.5f, 5.0f), 4.0f);
    benchmark::DoNotOptimize(list.data());
  }
}
BENCHMARK(BM_ObstaclesWithinRadius);

/// A chain of 50 explosive obstacles one unit apart (radius 1.5, no enemies, no effect), set off
/// from one end, plus the reset that stands them up again.
void BM_DetonationChainOf50(benchmark::State& state) {
  auto engine = MakeEngine();
  Scene& scene = engine->CreateScene("Bench");
  SceneObject& field = scene.CreateObject("Field");
  field.SetActive(false);
  auto& manager = field.AddComponent<game::ObstacleManager>();
  game::ExplosiveObstacleController* first = nullptr;
  for (int i = 0; i < 50; ++i) {
    SceneObject& o = scene.CreateObject("Barrel" + std::to_string(i), &field);
    o.GetTransform().SetPosition(Vec3(static_cast<float>(i), 0.5f, 0.0f));
    auto& barrel = o.AddComponent<game::ExplosiveObstacleController>();
    barrel.explosionRadius = 1.5f;
    if (first == nullptr) first = &barrel;
  }
  field.SetActive(true);
  for (auto _ : state) {
    first->Detonate();
    manager.ResetPositions();
  }
}
BENCHMARK(BM_DetonationChainOf50);

/// Taking an object from a pool of 1,000 copies of one tag whose only idle copy is the last
/// (the worst case of the linear walk).
void BM_GetPooledObjectWorstCase(benchmark::State& state) {
  auto engine = MakeEngine();
  Scene& scene = engine->CreateScene("Bench");
  auto& pool = scene.CreateObject("Pool").AddComponent<game::ObjectPooler>();
  pool.itemsToPool.push_back(game::ObjectPoolItem{EnemyTemplate("EnemyOrange"), 1000, false});
  engine->RunFrame();
  for (std::size_t i = 0; i + 1 < pool.pooledObjects.size(); ++i) {
    pool.pooledObjects[i]->SetActive(true);
  }
  for (auto _ : state) benchmark::DoNotOptimize(pool.GetPooledObject("EnemyOrange"));
}
BENCHMARK(BM_GetPooledObjectWorstCase);

}  // namespace
}  // namespace rl
BENCHMARK_MAIN();
