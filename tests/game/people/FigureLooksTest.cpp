// Figures that are not people to save are told from them by their shape, not their colour: the
// blue stick figures are sticks with a round head, the falling dummy is built of blocks, and the
// enemy capsules have eyes and horns (no hydrant of the street looks like one any more).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/RegisterGame.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestEngine.h"

namespace rl::test {
namespace {

struct Figure {
  explicit Figure(const char* prefab) {
    game::RegisterGameBehaviours(t.engine->Registry());
    Scene& scene = t.NewScene();
    root = &scene.Instantiate(t.engine->GetResources().Load(prefab)->Root());
    meshes = root->GetComponentsInChildren<MeshRenderer>();
  }
  /// The thickness across of each limb drawn as a capsule, in scene units.
  std::vector<float> CapsuleWidths() const {
    std::vector<float> widths;
    for (const MeshRenderer* m : meshes) {
      if (m->primitive != MeshPrimitive::Capsule || &m->Owner() == root) continue;
      const Vec3 s = m->GetTransform().LossyScale();
      widths.push_back(std::max(s.x, s.z));
    }
    return widths;
  }
  int Count(MeshPrimitive primitive) const {
    return static_cast<int>(std::count_if(meshes.begin(), meshes.end(), [&](const MeshRenderer* m) {
      return m->primitive == primitive;
    }));
  }
  TestEngine t;
  SceneObject* root = nullptr;
  std::vector<MeshRenderer*> meshes;
};

TEST(FigureLooks, StickFiguresAreSticksBesideThePeople) {
  const Figure person("prefabs/people/Ally");
  const Figure stick("prefabs/people/StickmanBlue");
  const std::vector<float> people = person.CapsuleWidths();
  const std::vector<float> sticks = stick.CapsuleWidths();
  ASSERT_FALSE(people.empty());
  ASSERT_FALSE(sticks.empty());
  EXPECT_LT(*std::max_element(sticks.begin(), sticks.end()),
            0.6f * *std::min_element(people.begin(), people.end()))
      << "every limb of a stick figure is far thinner than any of a person's";
  EXPECT_EQ(stick.Count(MeshPrimitive::RoundedBox), 0) << "no body block, a stick";
}

TEST(FigureLooks, TheDummyIsBlocksAndTheEnemiesHaveFaces) {
  const Figure dummy("prefabs/people/CrashDummyRig");
  EXPECT_EQ(dummy.Count(MeshPrimitive::Capsule), 0);
  EXPECT_EQ(dummy.Count(MeshPrimitive::Sphere), 0);
  EXPECT_GT(dummy.Count(MeshPrimitive::Box), 10);
  const Figure person("prefabs/people/Ally");
  EXPECT_GT(person.Count(MeshPrimitive::Capsule), 4) << "people have round limbs";

  for (const char* enemy : {"prefabs/obstacles/EnemyOrange", "prefabs/obstacles/EnemyRed"}) {
    SCOPED_TRACE(enemy);
    const Figure capsule(enemy);
    int eyes = 0;
    for (const MeshRenderer* m : capsule.meshes) {
      if (m->Owner().Name().rfind("Eye", 0) == 0 && m->GetMainColor().r > 0.9f) ++eyes;
    }
    EXPECT_EQ(eyes, 2);
    EXPECT_EQ(capsule.Count(MeshPrimitive::Mesh), 2) << "two horns";
  }
}

}  // namespace
}  // namespace rl::test
