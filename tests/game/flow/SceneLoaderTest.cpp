#include <gtest/gtest.h>

#include "game/RegisterGame.h"
#include "game/flow/SceneLoader.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Text.h"
#include "tests/support/TestEngine.h"

namespace rl::game {
namespace {

TEST(SceneLoader, PercentagesRoundHalfToEven) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {{0.0f, "0%"},    {0.5f, "50%"},   {0.025f, "2%"}, {0.035f, "4%"},
                        {0.0251f, "3%"}, {0.125f, "12%"}, {1.0f, "100%"}};
  for (const Case& c : cases) EXPECT_EQ(SceneLoader::PercentText(c.value), c.text) << c.value;
}

// The boot fixture loads its "MainScene" in one step, so the loading screen waits out the
// minimum time of 2 s with a full bar. The loader counts game time: with frames of a quarter
// second at a time scale of 2 each frame adds 0.5 s, so the fifth frame after the load began
// (2.5 s) allows the switch and the fourth (2.0 s) does not.
TEST(SceneLoader, TheGameSceneTakesOverOnlyAfterTheMinimumTime) {
  struct Case {
    float timeScale;
    int switchFrame;
  };
  for (const Case c : {Case{2.0f, 5}, Case{1.0f, 9}}) {
    SCOPED_TRACE(c.timeScale);
    test::TestEngine t{0.25f, RL_TEST_DATA_DIR "/menus"};
    RegisterGameBehaviours(t.engine->Registry());
    t.engine->GetTime().SetTimeScale(c.timeScale);
    t.engine->LoadScene("Boot");
    Scene& boot = t.CurrentScene();
    auto* loader = boot.FindObjectOfType<SceneLoader>();
    LogCapture log(t.engine->GetLog());

    t.Frames(1);  // the load starts at the end of this frame
    EXPECT_TRUE(loader->loadStarted);
    EXPECT_EQ(loader->curLoadTime, 0.0f);
    EXPECT_EQ(loader->loadingText->GetText(), "0%");
    for (int frame = 1; frame < c.switchFrame; ++frame) {
      t.Frames(1);
      ASSERT_EQ(t.engine->ActiveScene(), &boot) << "frame " << frame;
    }
    EXPECT_FLOAT_EQ(loader->curLoadTime, 2.0f);  // not more than the minimum yet
    EXPECT_EQ(log.Count("CAN BE LOADED"), 0u);
    EXPECT_FLOAT_EQ(loader->loadingBar->Value(), 1.0f);  // progress 0.9 reads as full
    EXPECT_EQ(loader->loadingText->GetText(), "100%");
    t.Frames(1);
    EXPECT_EQ(log.Count("CAN BE LOADED"), 1u);
    EXPECT_EQ(t.engine->ActiveScene()->Name(), "MainScene");
    EXPECT_NE(t.engine->ActiveScene()->Find("Loaded"), nullptr);
  }
}

}  // namespace
}  // namespace rl::game
