// Every shipped level restarts to the state it began in: what the accident moved, the people it
// threw, the obstacles it pushed or set off and the enemies it killed are all back in place.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/core/Scene.h"
#include "tests/support/ShippedGame.h"

namespace rl::test {
namespace {

using game::LevelManager;

struct Fnv {
  std::uint64_t h = 1469598103934665603ull;
  void Bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  }
};

/// Name, active flag and local pose (to a thousandth of a unit: a crate at rest on the ground
/// creeps by a millionth while it settles) of an object and its descendants. Below an animated
/// body only the body's own pose counts: its bones follow the animation clock, which a restart
/// rightly does not rewind.
void Hash(const SceneObject& object, Fnv& fnv) {
  fnv.Bytes(object.Name().data(), object.Name().size());
  const unsigned char active = object.ActiveSelf() ? 1 : 0;
  fnv.Bytes(&active, 1);
  const Transform& t = object.GetTransform();
  const Quat& q = t.LocalRotation();
  for (float v :
       {t.LocalPosition().x, t.LocalPosition().y, t.LocalPosition().z, q.w, q.x, q.y, q.z}) {
    const auto thousandths = static_cast<std::int64_t>(std::lround(v * 1000.0f));
    fnv.Bytes(&thousandths, sizeof thousandths);
  }
  if (object.GetComponent<Animator>() != nullptr) return;
  for (const auto& child : object.Children()) Hash(*child, fnv);
}

/// The live level and the pooled enemies, which live at the scene's root.
std::uint64_t LevelHash(Scene& scene) {
  Fnv fnv;
  Hash(*LevelManager::Instance->CurrentLevelInstance(), fnv);
  for (const auto& root : scene.Roots()) {
    if (root->CompareTag("EnemyOrange") || root->CompareTag("EnemyRed")) Hash(*root, fnv);
  }
  return fnv.h;
}

class ShippedLevelReset : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevelReset, AFailedTryAndARestartGiveBackTheLevelAsItWasLoaded) {
  const int level = GetParam();
  ShippedLevel f(level);
  // Long enough for the people's delayed reset, a thrown body's blend back and the pool.
  constexpr int kSettle = 90;
  f.t.Frames(kSettle);
  const std::uint64_t loaded = LevelHash(f.t.CurrentScene());

  f.Start();
  ASSERT_TRUE(f.RunUntil(60.0f, [&] { return f.died.has_value(); }))
      << "nobody acted, yet nobody was hit";
  f.t.Frames(120);  // the accident plays on after the hit

  ShippedLevel::Game().RestartButtonMenu();
  f.t.Frames(kSettle);
  EXPECT_EQ(LevelHash(f.t.CurrentScene()), loaded);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedLevelReset, ::testing::ValuesIn(ShippedLevelNumbers()),
                         LevelCaseName);

}  // namespace
}  // namespace rl::test
