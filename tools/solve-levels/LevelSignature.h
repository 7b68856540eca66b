#pragma once

#include <string>
#include <vector>

namespace rl::solve {

/// One tried bend and release: `share` is the bend's step on the grid, signed (-n..-1 a drag to
/// the left, 1..n to the right, n the line's full bend), `release` the release time's step.
struct GridCell {
  int share = 0;
  int release = 0;
  bool won = false;
};

/// The outcomes of one run's grid. Cells a finger cannot play (a release before the drag is
/// done) are simply absent.
struct OutcomeGrid {
  int shares = 0;  ///< steps each way; `shares` is the full bend
  /// For each release step, how far into the decision time it lies (0 the line becoming
  /// bendable, 1 the hit when nobody acts).
  std::vector<double> releaseShare;
  std::vector<GridCell> cells;
};

enum class Way { None, Left, Right, Both };

/// What one run's grid asks of a player. Every property rests on a cell that agrees with a
/// neighbouring cell (the next bend that way or the next release time): a lone cell, such as one
/// at the grid's edge, decides nothing.
struct RunSignature {
  Way wins = Way::None;
  /// On each way that wins, the full bend never wins and loses where a weaker bend wins.
  bool overshoot = false;
  bool mustWait = false;   ///< every bend that wins loses when released as soon as it can be
  bool mustHurry = false;  ///< the latest winning release lies before half the decision time
  bool operator==(const RunSignature&) const = default;
};

RunSignature SignatureOf(const OutcomeGrid& grid);

/// The grid as a designer reads it: one line per bend, from the full bend to the left down to
/// the full bend to the right, one character per release step: 'W' won, 'L' lost, '.' not
/// playable (the drag could not be done by then).
std::vector<std::string> GridPicture(const OutcomeGrid& grid);

/// What a level asks: one run, or a return trip whose second run is read from the grid after
/// the best first run.
struct LevelSignature {
  int runs = 1;
  RunSignature decisive;     ///< the only run, or the return trip's second run
  Way firstWay = Way::None;  ///< the return trip's first drag (left or right)
  bool operator==(const LevelSignature&) const = default;
};

/// The table's words for each part of a signature.
std::string WayName(Way way);
std::string RunsName(const LevelSignature& s);

}  // namespace rl::solve
