// The solver itself, on the real engine: a small fixture level whose answer is known, and a
// shipped level, each played over the whole grid and checked in the drawn game.

#include "LevelSolver.h"

#include "LevelFileAssets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "tests/support/TestEngine.h"

namespace rl::solve {
namespace {

namespace fs = std::filesystem;

}  // namespace

void PrintTo(const LevelSignature& s, std::ostream* out) {
  const RunSignature& r = s.decisive;
  *out << RunsName(s) << " run(s), first " << WayName(s.firstWay) << "; wins " << WayName(r.wins)
       << (r.overshoot ? ", overshoot" : "") << (r.mustWait ? ", must wait" : "")
       << (r.mustHurry ? ", must hurry" : "");
}

namespace {

/// The shipped assets with the fixture as their only level, as `solve-levels --level-file` makes
/// them.
struct FixtureAssets {
  LevelFileAssets dir{fs::path(RL_SOLVER_FIXTURE_DIR) / "AccidentLevel1.json", RL_ASSETS_DIR};
};

// One person beside the line's middle, on the side the ball comes from; the line bends 5.5
// units, further than half the screen's width of drag.
TEST(LevelSolver, TheFixtureLevelIsWonByABendTowardsThePersonOverTheWholeBend) {
  const FixtureAssets assets;
  const LevelSolution s = SolveLevel(assets.dir.Path(), LevelFileAssets::kLevel);
  ASSERT_TRUE(s.Proven()) << s.problem;
  EXPECT_EQ(s.people, 1);
  EXPECT_EQ(s.runs, 1);
  EXPECT_GT(s.fullBendPixels, 270.0f) << "the grid reaches the line's own full bend";
  // Towards the person, whose side the ball comes from; released at once, even the full bend
  // reaches them in time.
  EXPECT_EQ(s.signature, (LevelSignature{1, {Way::Right, false, false, false}, Way::None}));
  EXPECT_GT(s.won, 0);
  EXPECT_LT(s.won, s.tried);
  // Every share both ways at ten release times, less those that come before a strong drag is
  // done.
  EXPECT_GT(s.tried, 100);
  EXPECT_LE(s.tried, 2 * 7 * 10);
}

TEST(LevelSolver, AShippedLevelIsProvenAndItsSignatureSaysAWayWins) {
  const LevelSolution s = SolveLevel(RL_ASSETS_DIR, 24);
  ASSERT_TRUE(s.Proven()) << s.problem;
  EXPECT_NE(s.signature.decisive.wins, Way::None);
  EXPECT_EQ(s.signature.runs, s.runs);
  EXPECT_GT(s.won, 0);
  EXPECT_LT(s.won, s.tried);
}

}  // namespace
}  // namespace rl::solve
