/*
 * Loads a scene in the background while another stays active, and checks that the switch waits for
 * permission and that references survive it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "Probe.h"
#include "tests/support/TestEngine.h"

namespace rl::test {
namespace {

TEST(SceneLoad, ABackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  TestEngine t(1.0f / 60.0f, RL_TEST_DATA_DIR);
  // The level holds Probe components, so the type is registered before loading starts.
  t.engine->Registry().Register<Probe>();
  t.NewScene("Boot");
  auto operation = t.engine->LoadSceneAsync("Level");
  operation->SetAllowActivation(false);
  EXPECT_EQ(operation->Progress(), 0.0f);
  t.Frames(3);
  // More frames do not help: progress stays here, with the old scene active, until activation is
  // allowed.
  EXPECT_FLOAT_EQ(operation->Progress(), 0.9f);
  EXPECT_FALSE(operation->IsDone());
  EXPECT_EQ(t.engine->ActiveScene()->Name(), "Boot");

  operation->SetAllowActivation(true);
  t.Frames(1);
  EXPECT_TRUE(operation->IsDone());
  EXPECT_EQ(operation->Progress(), 1.0f);
  Scene& scene = *t.engine->ActiveScene();
  EXPECT_EQ(scene.Name(), "Level");
  // References across the scene's top-level objects hold in the live copy.
  SceneObject* pointer = scene.Find("Pointer");
  ASSERT_NE(pointer, nullptr);
  EXPECT_EQ(pointer->GetComponent<Probe>()->target.Get(), scene.Find("Target/Child"));
}

}  // namespace
}  // namespace rl::test
