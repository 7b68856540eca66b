/*
 * Checks how a grid of won and lost runs is reduced to a signature, and how signatures are named.
 * Drawn turns each case's text into an OutcomeGrid, which SignatureOf must reduce to the expected
 * signature. GridPicture must turn the same grid back into its text, so one table serves both
 * tests.
 */
#include "LevelSignature.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace rl::solve {

// Stays outside the unnamed namespace, since GoogleTest finds it by argument-dependent lookup in
// the namespace of RunSignature.
void PrintTo(const RunSignature& s, std::ostream* out) {
  *out << "wins " << WayName(s.wins) << (s.overshoot ? ", overshoot" : "")
       << (s.mustWait ? ", must wait" : "") << (s.mustHurry ? ", must hurry" : "");
}

namespace {

/// A grid drawn as text: one line per bend, from the full bend to the left down to the full bend
/// to the right, one character per release step ('W' won, 'L' lost, '.' not playable). Release
/// steps lie evenly over the decision time.
OutcomeGrid Drawn(const std::vector<std::string>& lines) {
  OutcomeGrid grid;
  // Needs an even count of lines, at least two; with an odd one the last row's share would exceed
  // this.
  grid.shares = int(lines.size()) / 2;
  const int steps = int(lines.front().size());
  for (int k = 0; k < steps; ++k) grid.releaseShare.push_back(double(k) / steps);
  for (int row = 0; row < int(lines.size()); ++row) {
    // No row stands for an unbent line, so share 0 is skipped: six lines give -3, -2, -1, 1, 2, 3.
    const int share = row < grid.shares ? row - grid.shares : row - grid.shares + 1;
    for (int k = 0; k < steps; ++k) {
      // An unplayable step gets no cell, which keeps it distinct from a loss. Every line must be
      // as long as the first.
      if (lines[row][k] != '.') grid.cells.push_back({share, k, lines[row][k] == 'W'});
    }
  }
  return grid;
}

struct Case {
  const char* what;
  std::vector<std::string> grid;
  // FullBendOvershoots loses all of share -3 but wins steps 1 and 2 at shares -2 and -1, hence
  // Left with overshoot.
  RunSignature expected;
};

class SignatureOfGrid : public testing::TestWithParam<Case> {};

TEST_P(SignatureOfGrid, ReadsWhatTheLevelAsks) {
  EXPECT_EQ(SignatureOf(Drawn(GetParam().grid)), GetParam().expected);
}

// What --grid prints is the grid as drawn here, unplayable cells and all.
TEST_P(SignatureOfGrid, PicturesTheGridAsDrawn) {
  // NothingPlayed has no cells, yet its two empty lines must come back, so the row count has to
  // follow from shares.
  EXPECT_EQ(GridPicture(Drawn(GetParam().grid)), GetParam().grid);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Grids, SignatureOfGrid,
    testing::Values(
        Case{"FullBendRightAtOnce",
             {"..LLLL",
              ".LLLLL",
              "LLLLLL",
              "LLLLLL",
              ".WWLLL",
              "..WLLL"},
             {Way::Right, false, false, true}},
        Case{"LoneWinAtTheEdgeDecidesNothing",
             {"LLLLLL",
              "LLLLLL",
              "LLLLLL",
              "LLLLLW"},
             {Way::None, false, false, false}},
        Case{"BothWaysLate",
             {"LLLLWW",
              "LLLLLW",
              "LLLLLW",
              "LLLLWW"},
             {Way::Both, false, true, false}},
        Case{"FullBendOvershoots",
             {"LLLLLL",
              "LWWLLL",
              "LWWLLL",
              "LLLLLL",
              "LLLLLL",
              "LLLLLL"},
             {Way::Left, true, true, true}},
        Case{"FullBendThatWinsEarlyIsNoOvershoot",
             {"LLLLLL",
              "LLLLLL",
              "WWWLLL",
              "WWLLLL"},
             {Way::Right, false, false, true}},
        Case{"LoneLossOfTheFullBendIsNoOvershoot",
             {"LLLLLL",
              "LLLLLL",
              "WWWWWW",
              "WLWWWW"},
             {Way::Right, false, false, false}},
        Case{"OvershootOnlyOneWayOfTwoIsNone",
             {"LLWWLL",
              "LLWWLL",
              "LLWWLL",
              "LLLLLL"},
             {Way::Both, false, true, false}},
        Case{"LoneLossAtTheEarliestReleaseIsNoWait",
             {"LLLLLL",
              "LLLLLL",
              "LWWWWW",
              "WWWWWW"},
             {Way::Right, false, false, false}},
        Case{"NothingPlayed", {"", ""}, {Way::None, false, false, false}}),
    [](const testing::TestParamInfo<Case>& param) { return param.param.what; });
// clang-format on

TEST(LevelSignatureNames, SayHowTheReturnTripBends) {
  const RunSignature right{Way::Right, false, false, false};
  const RunSignature both{Way::Both, false, false, false};
  EXPECT_EQ(RunsName({1, right, Way::None}), "one");
  EXPECT_EQ(RunsName({2, right, Way::Left}), "return, other way");
  EXPECT_EQ(RunsName({2, right, Way::Right}), "return, same way");
  // When the decisive run is won both ways, the first way does not make it "same" or "other".
  EXPECT_EQ(RunsName({2, both, Way::Left}), "return, either way");
  EXPECT_EQ(WayName(Way::Both), "both");
}

}  // namespace
}  // namespace rl::solve
