// On a win the saved people are seen dancing: they line up side by side on the safe zone in
// front of the far end's camera, whole on the screen, clear of the level-complete card and of
// one another, instead of bunching behind the hero and the goal's flag.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/people/VictoryRow.h"
#include "platform/animation/Animator.h"
#include "support/ShippedGame.h"

namespace rl::test {
namespace {

TEST(WinLineUp, TheSavedPeopleDanceInARowInViewOfTheCamera) {
  for (const int level : {1, 3}) {
    SCOPED_TRACE("level " + std::to_string(level));
    ShippedLevel game(level);
    ASSERT_TRUE(game.Win());
    game.Wait(2.0f);  // the walk to the row and the panel's delay are over
    ASSERT_TRUE(game.Shown("Overlay/EndLevelPanel"));
    const Rect card = game.t.CurrentScene()
                          .Find("Overlay/EndLevelPanel/Card")
                          ->GetComponent<RectTransform>()
                          ->ScreenRect();
    const Vec2 screen = game.ScreenSize();
    const std::vector<game::AllyController*> people = game.Allies();
    for (std::size_t i = 0; i < people.size(); ++i) {
      const Vec3 feet = people[i]->GetTransform().Position();
      EXPECT_TRUE(people[i]->GetComponent<Animator>()->GetBool("IsDance"));
      for (const Vec3& p : {feet, feet + Vec3(0, 1.8f, 0)}) {
        const Vec2 seen = game.OnScreen(p);
        EXPECT_TRUE((Rect{Vec2(0), screen}.Contains(seen))) << people[i]->Owner().Name();
        EXPECT_FALSE(card.Contains(seen)) << people[i]->Owner().Name() << " under the card";
      }
      for (std::size_t j = 0; j < i; ++j) {
        const Vec3 apart = feet - people[j]->GetTransform().Position();
        EXPECT_GT(glm::length(Vec3(apart.x, 0, apart.z)), 0.9f) << "bunched up";
      }
    }
  }
}

TEST(WinLineUp, TheRowRunsAcrossTheLineAndLeavesTheMiddleToTheHero) {
  const std::vector<Vec3> row = game::VictoryRow(Vec3(0, 0, 6), Vec3(0, 0, -6), 4, -1.0f, 1.0f);
  ASSERT_EQ(row.size(), 4u);
  for (const Vec3& spot : row) EXPECT_NEAR(spot.z, 7.0f, 1e-5f) << "beyond the hero";
  EXPECT_NEAR(row[0].x, -row[1].x, 1e-5f);
  EXPECT_NEAR(std::abs(row[0].x), 0.5f, 1e-5f);
  EXPECT_NEAR(std::abs(row[2].x), 1.5f, 1e-5f);
}

}  // namespace
}  // namespace rl::test
