/*
 * Checks how the levels table is written and merged into a document, on text built in memory
 * without playing a level. One helper makes a solution with fixed figures, another puts a
 * three-row table between paragraphs, and the tests compare what WithRows returns. Together they
 * pin the row format, the count line, the order of the rows, the text around the table and the
 * refusal to mix old and new columns.
 */
#include "LevelTable.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace rl::solve {
namespace {

// The figures are fixed so the expected text can be worked out: 35 wins of 140 print as 25 %. The
// first drag is set to the right, so two runs decided by a left drag read "return, other way".
LevelSolution Solved(int level, Way way, int runs = 1) {
  LevelSolution s;
  s.level = level;
  s.kind = "AccidentMovingObject";
  s.people = 3;
  s.runs = runs;
  s.tried = 140;
  s.won = 35;
  s.decisionSeconds = 6.6;
  s.secondDecisionSeconds = 2.0;
  s.signature = LevelSignature{runs, {way, false, false, true}, Way::Right};
  return s;
}

/// A document with writing before and after a table of levels 1 to 3.
std::string Document() {
  std::string table = TableHeader() + "\n";
  for (int level = 1; level <= 3; ++level) table += TableRow(Solved(level, Way::Right)) + "\n";
  return "# Levels\n\nWords before.\n\n" + WithRows(table, {}) + "\n## After\n\nWords after.\n";
}

TEST(LevelTable, ARowSaysTheSignatureAndWhereTheWindowWasMeasured) {
  EXPECT_EQ(
      TableRow(Solved(7, Way::Right)),
      "| 7 | AccidentMovingObject | 3 | right | no | no | yes | one | 25 % (35/140) | 6.6 s |");
  EXPECT_EQ(TableRow(Solved(16, Way::Left, 2)),
            "| 16 | AccidentMovingObject | 3 | left | no | no | yes | return, other way | "
            "25 % (35/140) of second runs | 6.6 s, back 2.0 s |");
  LevelSolution failed = Solved(3, Way::None);
  failed.problem = "no bend and release time tried wins";
  EXPECT_TRUE(TableRow(failed).ends_with("| not proven: no bend and release time tried wins"));
}

TEST(LevelTable, SolvingOneLevelChangesOnlyItsRowAndTheCount) {
  const std::string before = Document();
  const std::string after = WithRows(before, {{2, TableRow(Solved(2, Way::Left))}});
  std::string expected = before;
  const std::string oldRow = TableRow(Solved(2, Way::Right));
  expected.replace(expected.find(oldRow), oldRow.size(), TableRow(Solved(2, Way::Left)));
  // Levels 1 to 3 win to the right with equal signature cells, so they count as one signature
  // before the change.
  const std::string oldCount =
      "runs): 1 among 3 levels; 1 when a level and its mirror image count as one.";
  expected.replace(expected.find(oldCount), oldCount.size(),
                   "runs): 2 among 3 levels; 1 when a level and its mirror image count as one.");
  // Level 2 now wins the other way: a new signature, yet the mirror image of the others.
  EXPECT_EQ(after, expected);
  // The old count line and the empty line above it are taken out along with the table, so a second
  // pass does not stack another.
  EXPECT_EQ(WithRows(after, {}), after) << "writing the table again changes nothing";
}

TEST(LevelTable, ANewLevelsRowGoesInLevelOrder) {
  // Rows are ordered by number, not by text: sorted as text, 10 would come before 3.
  const std::string after = WithRows(Document(), {{10, TableRow(Solved(10, Way::Right))}});
  EXPECT_LT(after.find("| 3 |"), after.find("| 10 |"));
  EXPECT_LT(after.find("| 10 |"), after.find("Distinct signatures"));
  EXPECT_NE(
      after.find("runs): 1 among 4 levels; 1 when a level and its mirror image count as one."),
      std::string::npos);
}

TEST(LevelTable, ADocumentWithoutTheTableGetsItAtItsEnd) {
  const std::string after = WithRows("# Levels\n\nWords.\n", {{1, TableRow(Solved(1, Way::Both))}});
  EXPECT_TRUE(after.starts_with("# Levels\n\nWords.\n\n" + TableHeader()));
  EXPECT_TRUE(after.ends_with(
      "runs): 1 among 1 levels; 1 when a level and its mirror image count as one.\n"));
}

TEST(LevelTable, AnOlderSolversColumnsAreRewrittenOnlyWhenEveryRowIsSolvedAgain) {
  const std::string old =
      "Words.\n\n| Level | Accident and parts | People | Runs | Window | Decision time |\n"
      "|---:|---|---:|---:|---:|---:|\n"
      "| 1 | AccidentMovingObject | 3 | 1 | 38 % (48/128) | 7.2 s |\n"
      "| 2 | AccidentTwoObjects | 2 | 1 | 34 % (43/128) | 8.4 s |\n";
  try {
    // Level 1 gets a new row, but level 2 would have to keep its six old cells under ten new
    // columns, so the call throws.
    WithRows(old, {{1, TableRow(Solved(1, Way::Right))}});
    ADD_FAILURE() << "a half-old table was written";
  } catch (const std::invalid_argument& e) {
    // The header is the third line, after the words and an empty line; the message counts lines
    // from 1.
    EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("2 was not"), std::string::npos) << e.what();
  }
  const std::string renewed =
      WithRows(old, {{1, TableRow(Solved(1, Way::Right))}, {2, TableRow(Solved(2, Way::Right))}});
  EXPECT_TRUE(renewed.starts_with("Words.\n\n" + TableHeader()));
  EXPECT_EQ(renewed.find("38 %"), std::string::npos);
}

}  // namespace
}  // namespace rl::solve
