#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/RegisterGame.h"
#include "game/flow/UIManager.h"
#include "game/levels/LevelManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/TestEngine.h"

namespace rl::game {
namespace {

// Frames of 1/8 s keep every sum of frame times exact.
struct Menus : ::testing::Test {
  test::TestEngine t{0.125f, RL_TEST_DATA_DIR "/menus"};
  UIManager* ui = nullptr;

  void SetUp() override {
    RegisterGameBehaviours(t.engine->Registry());
    t.engine->LoadScene("Menus");
    ui = UIManager::Instance;
    ASSERT_NE(ui, nullptr);
    t.Frames(1);
  }
  bool Shown(const char* name) {
    return t.CurrentScene().Find(std::string("Canvas/") + name)->ActiveSelf();
  }
  std::vector<std::string> Visible() {
    std::vector<std::string> names;
    for (const char* n : {"EndLevel", "Settings", "Restart", "SwipeHelp", "SaveThemAll"}) {
      if (Shown(n)) names.push_back(n);
    }
    return names;
  }
  float HandX() { return ui->handCursor->AnchoredPosition().x; }
  float TextScale() { return ui->saveThemAllText->Owner().GetTransform().LocalScale().x; }
};

TEST_F(Menus, HidingAllBeforeAnyPromptWasShownBuildsNothing) {
  ui->HideAllMenus();
  EXPECT_TRUE(Visible().empty());
  EXPECT_TRUE(Shown("LevelText"));
  EXPECT_FALSE(ui->swipeHelpPanelSequence.IsActive());
  EXPECT_FALSE(ui->saveThemAllSequence.IsActive());
}

TEST_F(Menus, TheHomeScreenSweepsTheHandAndPulsesTheTextFromTheirBeginnings) {
  ui->ShowHomeScreen();
  EXPECT_EQ(Visible(), (std::vector<std::string>{"SwipeHelp", "SaveThemAll"}));
  const auto handKey = ui->swipeHelpPanelSequence.Key();
  const auto pulseKey = ui->saveThemAllSequence.Key();
  t.Frames(2);  // 0.25 s: a quarter of the way from -100 to 100; the pulse half way up
  EXPECT_FLOAT_EQ(HandX(), -50.0f);
  EXPECT_FLOAT_EQ(TextScale(), 1.1f);
  t.Frames(2);
  EXPECT_FLOAT_EQ(HandX(), 0.0f);
  EXPECT_FLOAT_EQ(TextScale(), 1.2f);
  t.Frames(8);  // 1.5 s: the hand on its way back, the pulse at rest again
  EXPECT_FLOAT_EQ(HandX(), 0.0f);
  EXPECT_FLOAT_EQ(TextScale(), 1.0f);

  ui->ShowHomeScreen();
  EXPECT_EQ(ui->swipeHelpPanelSequence.Key().index, handKey.index);
  EXPECT_EQ(ui->swipeHelpPanelSequence.Key().generation, handKey.generation);
  EXPECT_EQ(ui->saveThemAllSequence.Key().index, pulseKey.index);
  t.Frames(2);
  EXPECT_FLOAT_EQ(HandX(), -50.0f);  // restarted from where the hand first started
  EXPECT_FLOAT_EQ(TextScale(), 1.1f);

  // Two full loops later the hand sweeps the same way: loops restart.
  t.Frames(16);
  EXPECT_FLOAT_EQ(HandX(), -50.0f);

  ui->HideSwipeHelpPanel();
  t.Frames(3);
  EXPECT_FLOAT_EQ(HandX(), -50.0f);  // paused while hidden
  EXPECT_FALSE(Shown("SwipeHelp"));
}

TEST_F(Menus, TheDelayedPanelWaitsOnGameTimeWhileTheHandKeepsRealTime) {
  t.engine->GetTime().SetTimeScale(0.25f);
  ui->ShowLevelCompletedMenu(1.0f);
  ui->ShowSwipeHelpPanel();
  t.Frames(4);  // half a real second
  EXPECT_FLOAT_EQ(HandX(), 0.0f);
  t.Frames(27);  // 3.875 real seconds in all
  EXPECT_FALSE(Shown("EndLevel"));
  t.Frames(1);  // 4 real seconds: one second of game time
  EXPECT_TRUE(Shown("EndLevel"));
  EXPECT_TRUE(Shown("SwipeHelp"));  // shown without hiding anything
}

TEST_F(Menus, EachMenuLeavesOnlyItsOwnPanelVisible) {
  ui->ShowSettingsMenu();
  EXPECT_EQ(Visible(), (std::vector<std::string>{"Settings"}));
  ui->ShowRestartLevelMenu();
  EXPECT_EQ(Visible(), (std::vector<std::string>{"Restart"}));
  ui->ShowHomeScreen();
  ui->ShowLevelCompletedMenu(0.5f);
  EXPECT_TRUE(Visible().empty());
  t.Frames(4);
  EXPECT_EQ(Visible(), (std::vector<std::string>{"EndLevel"}));
}

TEST_F(Menus, TheLevelLabelReadsLevelAndTheNumber) {
  EXPECT_EQ(ui->currentLevelText->GetText(), "LEVEL 1");  // set on the first frame
  LevelManager::Instance->CurrentLevel(7);
  ui->UpdateCurrentLevelText();
  EXPECT_EQ(ui->currentLevelText->GetText(), "LEVEL 7");
}

TEST(MenusLifetime, TheInstanceIsClearedWithItsScene) {
  test::TestEngine t{0.125f, RL_TEST_DATA_DIR "/menus"};
  RegisterGameBehaviours(t.engine->Registry());
  t.engine->LoadScene("Menus");
  UIManager::Instance->ShowHomeScreen();
  t.Frames(2);
  t.NewScene("Empty");
  EXPECT_EQ(UIManager::Instance, nullptr);
  t.Frames(2);  // the tweens of the old scene are gone with it
}

}  // namespace
}  // namespace rl::game
