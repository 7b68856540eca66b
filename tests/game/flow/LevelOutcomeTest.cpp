// The outcome of a level in the shipped game: completed at most once per start, and once failed,
// settled until the next restart.

#include <gtest/gtest.h>

#include "game/flow/UIManager.h"
#include "game/hero/PlayerController.h"
#include "game/people/RagdollSwitch.h"
#include "game/progress/SaveSystem.h"
#include "platform/ui/Text.h"
#include "tests/support/ShippedGame.h"

namespace rl::test {
namespace {

using game::GameController;

// A win, then pause within the second before the level-complete panel and one of the settings
// panel's buttons. Restart: the reset level gets no second completion and no late panel; the next
// win is its own. Resume: the panel comes, and NEXT opens the template after the won one.
TEST(LevelOutcome, AWinCompletesTheLevelOnceWhateverIsPressedBeforeItsPanel) {
  struct Case {
    const char* button;
    bool restarts;
  };
  for (const Case c : {Case{"RestartButton", true}, Case{"PlayButton", false}}) {
    SCOPED_TRACE(c.button);
    ShippedLevel l(1);
    ASSERT_EQ(GameController::PlayerData->currentLevel, 1);
    ASSERT_TRUE(l.Win());
    l.Wait(0.3f);
    l.Press("SettingsButton");
    ASSERT_TRUE(l.Shown("Overlay/SettingsPanel"));
    ASSERT_FALSE(l.Shown("Overlay/EndLevelPanel")) << "pressed within the second";
    l.Press(c.button);
    l.Wait(3.0f);

    EXPECT_EQ(l.log->CountPrefix("EventLogger.level_complete="), 1u);
    EXPECT_EQ(l.log->Count("EventLogger.level_complete=2"), 1u);
    EXPECT_EQ(GameController::PlayerData->currentLevel, 2);
    EXPECT_EQ(game::SaveSystem::LoadPlayerData(*l.t.engine)->currentLevel, 2) << "in the file";
    EXPECT_EQ(l.levels->CurrentLevel(), 2);
    EXPECT_EQ(game::UIManager::Instance->currentLevelText->GetText(),
              c.restarts ? "LEVEL 2" : "LEVEL 1");
    if (c.restarts) {
      EXPECT_FALSE(ShippedLevel::Game().IsLevelCompleted());
      EXPECT_FALSE(ShippedLevel::Game().IsLevelStarted());
      EXPECT_FALSE(l.Shown("Overlay/EndLevelPanel")) << "the panel came over the reset level";
      EXPECT_TRUE(l.Shown("Overlay/SwipeHelpPanel")) << "the home screen";
      for (auto* ally : l.Allies()) EXPECT_FALSE(ally->Saved());
      // The replay is a start of its own: its win counts once more, and only once.
      l.completed.reset();
      ASSERT_TRUE(l.Win());
      l.Wait(2.0f);
      EXPECT_EQ(l.log->CountPrefix("EventLogger.level_complete="), 2u);
      EXPECT_EQ(GameController::PlayerData->currentLevel, 3);
      EXPECT_TRUE(l.Shown("Overlay/EndLevelPanel"));
    } else {
      EXPECT_TRUE(ShippedLevel::Game().IsLevelCompleted());
      ASSERT_TRUE(l.Shown("Overlay/EndLevelPanel"));
      l.Press("NextButton");
      EXPECT_EQ(l.levels->CurrentLevelInstance()->Name(), "AccidentLevel2");
      EXPECT_EQ(game::UIManager::Instance->currentLevelText->GetText(), "LEVEL 2");
      l.Wait(1.0f);
      EXPECT_EQ(l.log->CountPrefix("EventLogger.level_complete="), 1u);
      EXPECT_FALSE(l.Shown("Overlay/EndLevelPanel"));
    }
  }
}

// The line bent through the people early, the hero let go late: he reaches them as the wreck
// does (level 1's ball, level 9's bowl), and it hits one of them. The failure stands: nobody hit
// is carried or counts as saved, nothing completes, the stored level stays. The restart is a
// fresh start that can be won.
TEST(LevelOutcome, APersonHitOnTheWayFailsTheLevelForGoodUntilARestart) {
  struct Case {
    int level;
    float releaseAt;  ///< real seconds after the first touch
  };
  for (const Case c : {Case{1, 8.9f}, Case{9, 11.2f}}) {
    SCOPED_TRACE("AccidentLevel" + std::to_string(c.level));
    ShippedLevel l(c.level);
    l.Start();
    ASSERT_TRUE(l.RunUntil(8.0f, [] { return ShippedLevel::Game().floatingJoystick->Enabled(); }));
    const float offset = l.BendThroughAllies();
    const Vec3 rest = l.Handle();
    while (std::abs(glm::dot(l.Handle() - rest, l.Line().relativeRight)) <
               std::abs(offset) - 0.15f &&
           l.now < c.releaseAt) {
      ShippedLevel::Drag(offset > 0 ? 1.0f : -1.0f);
      l.Frame();
    }
    ASSERT_LT(l.now, c.releaseAt) << "still bending";
    l.Wait(c.releaseAt - l.now);
    ASSERT_FALSE(l.died.has_value());
    game::FloatingJoystick::IsDragging.Raise(true);
    l.Frame();
    game::FloatingJoystick::IsDragging.Raise(false);
    l.Wait(8.0f);

    ASSERT_TRUE(l.died.has_value());
    EXPECT_EQ(l.log->CountPrefix("EventLogger.level_fail="), 1u);
    EXPECT_EQ(l.log->CountPrefix("EventLogger.level_complete="), 0u);
    EXPECT_FALSE(l.completed.has_value()) << "won " << *l.completed - *l.died << " s after failing";
    EXPECT_FALSE(ShippedLevel::Game().IsLevelCompleted());
    EXPECT_EQ(GameController::PlayerData->currentLevel, 1);
    EXPECT_TRUE(l.Shown("Overlay/RestartPanel"));
    EXPECT_FALSE(l.Shown("Overlay/EndLevelPanel"));
    int hit = 0;
    for (auto* ally : l.Allies()) {
      // Limp: the accident hit this one.
      if (ally->ragdollHelper == nullptr || !ally->ragdollHelper->Ragdolled()) continue;
      ++hit;
      EXPECT_FALSE(ally->Saved()) << ally->Owner().Name() << " was hit and still saved";
      EXPECT_NE(ally->Owner().Parent(), &game::PlayerController::Instance->Owner());
    }
    EXPECT_GE(hit, 1);

    l.Press("RestartButton");
    EXPECT_FALSE(l.Shown("Overlay/RestartPanel"));
    l.died.reset();
    l.completed.reset();
    l.Wait(0.5f);
    ASSERT_TRUE(l.Win()) << "the restart is a start of its own";
    EXPECT_EQ(l.log->CountPrefix("EventLogger.level_complete="), 1u);
    EXPECT_EQ(GameController::PlayerData->currentLevel, 2);
  }
}

}  // namespace
}  // namespace rl::test
