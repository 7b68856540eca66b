#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "LevelSignature.h"
#include "platform/host/InputScript.h"

namespace rl::solve {

/// The search's result for one level.
struct LevelSolution {
  int level = 0;
  std::string kind;  ///< the accident and what else the level holds
  int people = 0;    ///< allies to save
  int runs = 0;      ///< runs the recorded win needs (1 or 2); 0 when none was found
  /// Bends and release times tried, and of those the ones that saved everyone: in a return
  /// trip, of the second runs after the best first run.
  int tried = 0;
  int won = 0;
  double decisionSeconds = 0;  ///< from the line becoming bendable to the hit when nobody acts
  /// In a return trip, from the line becoming bendable again to the hit after the first run.
  double secondDecisionSeconds = 0;
  LevelSignature signature;
  /// The grid the signature was read from, as `GridPicture` draws it.
  std::vector<std::string> grid;
  float fullBendPixels = 0;  ///< the drag, on a 540 x 960 screen, of the grid's strongest bend
  InputScript win;           ///< a verified winning script
  InputScript idle;          ///< a tap, then nothing: verified to lose
  std::string problem;       ///< why the level is not proven, when it is not
  bool Proven() const { return problem.empty() && runs > 0; }
  double Window() const { return tried > 0 ? double(won) / tried : 0.0; }
};

/// Plays the level from scripts: first with nobody acting, to learn when the line can be bent and
/// when the accident hits; then a grid of drag amounts (both ways, up to the line's full bend) and
/// release times over that span; where no single run wins, second runs after the best first ones.
/// The signature is read from the grid that decides the level.
/// The winning script chosen is the one with the most winning neighbours in the grid, checked
/// once more in the real game with drawing, as a replay would play it.
LevelSolution SolveLevel(const std::filesystem::path& assetsDir, int level);

}  // namespace rl::solve
