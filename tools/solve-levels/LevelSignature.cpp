#include "LevelSignature.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>

namespace rl::solve {

namespace {

/// The grid's cells by (share, release), and which of them a neighbour agrees with.
class ReadGrid {
 public:
  explicit ReadGrid(const OutcomeGrid& grid) {
    for (const GridCell& c : grid.cells) cells_[{c.share, c.release}] = c.won;
  }

  bool Won(int share, int release) const { return Agreed(share, release, true); }
  bool Lost(int share, int release) const { return Agreed(share, release, false); }

  const std::map<std::pair<int, int>, bool>& Cells() const { return cells_; }

 private:
  /// The cell was played with `outcome` and so was a neighbour: the next bend the same way or
  /// the next release time. A drag to the left and one to the right are never neighbours.
  bool Agreed(int share, int release, bool outcome) const {
    if (!Is(share, release, outcome)) return false;
    const int sign = share > 0 ? 1 : -1;
    return Is(share + sign, release, outcome) ||
           (std::abs(share) > 1 && Is(share - sign, release, outcome)) ||
           Is(share, release - 1, outcome) || Is(share, release + 1, outcome);
  }
  bool Is(int share, int release, bool outcome) const {
    const auto it = cells_.find({share, release});
    return it != cells_.end() && it->second == outcome;
  }

  std::map<std::pair<int, int>, bool> cells_;
};

bool WinsWay(const ReadGrid& g, int sign) {
  for (const auto& [at, won] : g.Cells()) {
    if (at.first * sign > 0 && g.Won(at.first, at.second)) return true;
  }
  return false;
}

/// The full bend `sign` never wins, and somewhere it loses where a weaker bend that way wins at
/// the same release time: a player who bends as far as the line goes loses.
bool Overshoots(const ReadGrid& g, int sign, int shares) {
  bool losesWhereWeakerWins = false;
  for (const auto& [at, won] : g.Cells()) {
    const auto [share, release] = at;
    if (share == sign * shares && g.Won(share, release)) return false;
    if (share * sign > 0 && std::abs(share) < shares && g.Won(share, release) &&
        g.Lost(sign * shares, release))
      losesWhereWeakerWins = true;
  }
  return losesWhereWeakerWins;
}

}  // namespace

RunSignature SignatureOf(const OutcomeGrid& grid) {
  const ReadGrid g(grid);
  RunSignature s;
  const bool left = WinsWay(g, -1), right = WinsWay(g, 1);
  s.wins = left && right ? Way::Both : left ? Way::Left : right ? Way::Right : Way::None;
  if (s.wins == Way::None) return s;

  s.overshoot =
      (!left || Overshoots(g, -1, grid.shares)) && (!right || Overshoots(g, 1, grid.shares));

  std::map<int, int> earliest;  // share -> its first playable release
  int latestWin = -1;
  for (const auto& [at, won] : g.Cells()) {
    const auto [share, release] = at;
    const auto it = earliest.find(share);
    if (it == earliest.end() || release < it->second) earliest[share] = release;
    if (g.Won(share, release)) latestWin = std::max(latestWin, release);
  }
  s.mustWait = true;
  for (const auto& [at, won] : g.Cells()) {
    if (g.Won(at.first, at.second) && !g.Lost(at.first, earliest[at.first])) s.mustWait = false;
  }
  s.mustHurry = latestWin >= 0 && latestWin < int(grid.releaseShare.size()) &&
                grid.releaseShare[latestWin] < 0.5;
  return s;
}

std::vector<std::string> GridPicture(const OutcomeGrid& grid) {
  const std::size_t steps = grid.releaseShare.size();
  std::vector<std::string> lines(2 * std::size_t(grid.shares), std::string(steps, '.'));
  for (const GridCell& c : grid.cells) {
    if (c.share == 0 || std::abs(c.share) > grid.shares || c.release < 0 ||
        std::size_t(c.release) >= steps)
      continue;
    const int row = c.share < 0 ? c.share + grid.shares : c.share + grid.shares - 1;
    lines[std::size_t(row)][std::size_t(c.release)] = c.won ? 'W' : 'L';
  }
  return lines;
}

std::string WayName(Way way) {
  switch (way) {
    case Way::Left:
      return "left";
    case Way::Right:
      return "right";
    case Way::Both:
      return "both";
    case Way::None:
      break;
  }
  return "none";
}

std::string RunsName(const LevelSignature& s) {
  if (s.runs < 2) return "one";
  const Way back = s.decisive.wins;
  if (back == Way::Both) return "return, either way";
  if (back == Way::None || s.firstWay == Way::None) return "return";
  return back == s.firstWay ? "return, same way" : "return, other way";
}

}  // namespace rl::solve
