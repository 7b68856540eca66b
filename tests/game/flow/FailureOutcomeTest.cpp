// A failure says what happened and leaves the crash in sight: the restart panel opens in the
// frame of the hit, with "Too late!" when the hero had not set off, "Missed!" when he had and a
// person was hit anyway, "Watch out!" when the hero himself was hit; its card slides in from the
// edge away from the crash and never covers it.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/accidents/AccidentController.h"
#include "game/flow/CrashClearPanel.h"
#include "game/hero/PlayerController.h"
#include "platform/ui/Text.h"
#include "tests/support/ShippedGame.h"

namespace rl::test {
namespace {

struct Failure {
  const char* what;
  std::function<void(ShippedLevel&)> play;  ///< after the first touch, until the hit
  const char* word;
};

TEST(FailureOutcome, ThePanelOpensAtTheHitWithItsWordAndKeepsClearOfTheCrash) {
  const Failure cases[] = {
      {"nobody ran", [](ShippedLevel&) {}, "Too late!"},
      {"a run away from the people",
       [](ShippedLevel& g) {
         g.RunUntil(8.0f, [] { return ShippedLevel::Game().floatingJoystick->Enabled(); });
         g.BendAndRun(-g.BendThroughAllies());
       },
       "Missed!"},
      {"the hero in the ball's way",
       [](ShippedLevel& g) {
         g.RunUntil(8.0f, [&] { return g.fired.has_value(); });
         SceneObject& ball = *g.levels->CurrentAccidentController()->accidentObject;
         game::PlayerController::Instance->GetTransform().SetPosition(
             ball.GetTransform().Position());
       },
       "Watch out!"},
  };
  for (const Failure& c : cases) {
    SCOPED_TRACE(c.what);
    ShippedLevel game(1);
    game.Start();
    c.play(game);
    bool shownAtTheHit = false;
    for (int frame = 0; frame < 1200 && !game.died; ++frame) {
      game.Frame();
      if (game.died) shownAtTheHit = game.Shown("Overlay/RestartPanel");
    }
    ASSERT_TRUE(game.died.has_value()) << "the level did not fail";
    EXPECT_TRUE(shownAtTheHit) << "the panel opens in the frame of the hit";
    Scene& scene = game.t.CurrentScene();
    EXPECT_EQ(scene.Find("Overlay/RestartPanel/Card/Reason")->GetComponent<Text>()->GetText(),
              c.word);

    Vec3 crash;
    ASSERT_TRUE(game::CrashClearPanel::CrashPoint(crash));
    const Vec2 seen = game.OnScreen(crash);
    const auto* card = scene.Find("Overlay/RestartPanel/Card")->GetComponent<RectTransform>();
    for (int frame = 0; frame < 30; ++frame) {
      EXPECT_FALSE(card->ScreenRect().Contains(seen)) << "frame " << frame << " of the slide";
      game.Frame();
    }
    const Rect rest = card->ScreenRect();
    const Vec2 screen = game.ScreenSize();
    EXPECT_GE(rest.min.y, 0.0f) << "the card has come in whole";
    EXPECT_LE(rest.max.y, screen.y);
    EXPECT_LT(rest.Size().y, 0.3f * screen.y) << "and covers less than a third of the screen";
    EXPECT_LT((rest.Center().y - 0.5f * screen.y) * (seen.y - 0.5f * screen.y), 0.0f)
        << "in the half of the screen away from the crash";
  }
}

}  // namespace
}  // namespace rl::test
