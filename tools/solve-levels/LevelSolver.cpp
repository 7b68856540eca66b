#include "LevelSolver.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "GameApp.h"
#include "LevelSignature.h"
#include "LevelTrial.h"
#include "SolverScripts.h"
#include "game/RegisterGame.h"
#include "game/accidents/AccidentController.h"
#include "game/path/CurvePathController.h"
#include "game/people/Ally.h"
#include "platform/core/BehaviourRegistry.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"

namespace rl::solve {

namespace {

constexpr int kFps = 60;
/// How long nobody acting may take to lose: slow motion can stretch a level.
constexpr std::int64_t kIdleFrames = kTapFrame + 90 * kFps;
/// After a release, the run and the completion check need less than this.
constexpr std::int64_t kAfterRelease = 6 * kFps;
/// The handle stops short of a step that would reach its limit: the full bend's drag ends just
/// inside it, so its last step is taken.
constexpr float kFullBendReach = 0.995f;
/// Window pixels of the 540 x 960 screen per reference pixel of the bend's measure.
constexpr float kWindowPixelsPerReferencePixel = 0.5f;
/// Shares of the line's limit tried, both ways.
constexpr float kShares[] = {0.1f, 0.25f, 0.4f, 0.55f, 0.7f, 0.85f, 1.0f};
constexpr int kReleaseSteps = 10;

struct LevelFacts {
  std::string kind;
  int people = 0;
  float fullBendPixels = 0.0f;
};

/// Reads the level's template: its accident, its other parts and how far a drag bends its line.
LevelFacts ReadFacts(const std::filesystem::path& assetsDir, int level) {
  BehaviourRegistry registry;
  game::RegisterGameBehaviours(registry);
  Resources resources(assetsDir, registry);
  const auto level_ = resources.Load("levels/AccidentLevel" + std::to_string(level));
  const SceneObject& root = level_->Root();
  LevelFacts facts;
  if (auto* accident = root.GetComponentInChildren<game::AccidentController>())
    facts.kind = accident->GetType().Name();
  facts.people = int(root.GetComponentsInChildren<game::AllyController>().size());
  std::map<std::string, int> extras;
  std::function<void(const SceneObject&)> visit = [&](const SceneObject& o) {
    for (const auto& b : o.Behaviours()) {
      const std::string type = b->GetType().Name();
      for (const char* extra :
           {"NewAccidentObject", "ExplosiveObstacleController", "ObstacleController",
            "EnemySpawnPoint", "StickmanBlue", "HelicopterController", "StairDismount"}) {
        if (type == extra) ++extras[type];
      }
    }
    for (const auto& c : o.Children()) visit(*c);
  };
  visit(root);
  for (const auto& [type, count] : extras) facts.kind += ", " + type + " x" + std::to_string(count);
  if (auto* line = root.GetComponentInChildren<game::CurvePathController>();
      line && line->speed > 0) {
    facts.fullBendPixels = kFullBendReach * line->maxCurveDistance / line->speed *
                           game::CurvePathController::DragReferencePixels *
                           kWindowPixelsPerReferencePixel;
  }
  return facts;
}

bool ReplayLogsAt(const std::filesystem::path& assetsDir, int level, const InputScript& script,
                  const std::string& wanted, const std::string& unwanted, Vec2 size) {
  LevelDataFolder data(level);
  const std::filesystem::path file = data.Path() / "script.json";
  if (!script.Save(file)) return false;
  app::Options options;
  options.headless = true;
  options.width = int(size.x);
  options.height = int(size.y);
  options.assetsDir = assetsDir;
  options.dataDir = data.Path();
  options.replay = file;
  bool found = false, bad = false;
  app::RunHooks hooks;
  hooks.printToStandardOutput = false;
  hooks.logLine = [&](std::string_view line) {
    found = found || line.starts_with(wanted);
    bad = bad || line.starts_with(unwanted);
  };
  const app::RunResult result = app::RunGame(options, hooks);
  return result.exitCode == 0 && found && !bad;
}

/// The real game, drawing, as `rescue-line --headless --replay` plays the script: on the screen it
/// was made for and on the quarter-size one the test suite replays it on.
bool ReplayLogs(const std::filesystem::path& assetsDir, int level, const InputScript& script,
                const std::string& wanted, const std::string& unwanted) {
  for (const Vec2 size : {Vec2(540, 960), Vec2(270, 480)}) {
    if (!ReplayLogsAt(assetsDir, level, script, wanted, unwanted, size)) return false;
  }
  return true;
}

struct GridPoint {
  GridCell cell;
  TrialOutcome outcome;
  Run run;
};

/// One run's grid as played: its points, and the outcomes the signature reads.
struct PlayedGrid {
  std::vector<GridPoint> points;
  OutcomeGrid outcomes;
  int Won() const {
    return int(
        std::count_if(points.begin(), points.end(), [](const GridPoint& p) { return p.cell.won; }));
  }
};

/// When one run may be played: from the line becoming bendable to the hit when nobody acts.
struct Decision {
  std::int64_t bendable = 0;
  std::int64_t hit = 0;
};

/// Plays `before`, then one more run for every share of the full bend both ways and `steps`
/// release times over the decision, where the press can land after the line is bendable and the
/// drag be done by the release.
PlayedGrid PlayGrid(const std::filesystem::path& assetsDir, int level, float fullBendPixels,
                    const std::vector<Run>& before, Decision d, int steps) {
  PlayedGrid grid;
  const int shares = int(std::size(kShares));
  grid.outcomes.shares = shares;
  const std::int64_t from = d.bendable + 6;
  const std::int64_t span = std::max<std::int64_t>(d.hit - from, steps);
  const auto releaseFrame = [&](int k) { return from + span * k / steps; };
  for (int k = 0; k < steps; ++k) {
    grid.outcomes.releaseShare.push_back(double(releaseFrame(k) - d.bendable) /
                                         double(std::max<std::int64_t>(d.hit - d.bendable, 1)));
  }
  for (int side : {-1, 1}) {
    for (int i = 0; i < shares; ++i) {
      const float pixels = side * kShares[i] * fullBendPixels;
      for (int k = 0; k < steps; ++k) {
        const std::int64_t release = releaseFrame(k);
        if (release - DragFrames(pixels) - 1 < d.bendable + 1) continue;
        GridPoint p;
        p.run = Run{pixels, release};
        std::vector<Run> runs = before;
        runs.push_back(p.run);
        p.outcome = PlayLevel(assetsDir, level, BuildScript(runs), release + kAfterRelease);
        p.cell = GridCell{side * (i + 1), k, p.outcome.won};
        grid.outcomes.cells.push_back(p.cell);
        grid.points.push_back(p);
      }
    }
  }
  return grid;
}

/// How many cells next to `p` (the next share that way or the next release time) also won.
int WinningNeighbours(const GridPoint& p, const PlayedGrid& grid) {
  int n = 0;
  for (const GridPoint& q : grid.points) {
    if (q.cell.won && q.cell.share * p.cell.share > 0 &&
        std::abs(q.cell.share - p.cell.share) + std::abs(q.cell.release - p.cell.release) == 1)
      ++n;
  }
  return n;
}

Way WayOf(const Run& run) {
  return run.pixels < 0 ? Way::Left : Way::Right;
}

}  // namespace

LevelSolution SolveLevel(const std::filesystem::path& assetsDir, int level) {
  LevelSolution s;
  s.level = level;
  const LevelFacts facts = ReadFacts(assetsDir, level);
  s.kind = facts.kind;
  s.people = facts.people;
  s.fullBendPixels = facts.fullBendPixels;
  if (facts.fullBendPixels <= 0.0f) {
    s.problem = "the rescue line has no maxCurveDistance and speed to bend by";
    return s;
  }

  const TrialOutcome idle = PlayLevel(assetsDir, level, BuildScript({}), kIdleFrames);
  if (!idle.died) {
    s.problem = "nobody acting does not lose the level";
    return s;
  }
  if (idle.bendableFrame == 0) {
    s.problem = "the line never becomes bendable";
    return s;
  }
  s.decisionSeconds = double(idle.endFrame - idle.bendableFrame) / kFps;
  s.idle = BuildScript({}, "RestartButton", idle.endFrame + 2 * kFps);

  const PlayedGrid grid = PlayGrid(assetsDir, level, facts.fullBendPixels, {},
                                   {idle.bendableFrame, idle.endFrame}, kReleaseSteps);
  s.tried = int(grid.points.size());
  s.won = grid.Won();
  s.signature.decisive = SignatureOf(grid.outcomes);
  s.grid = GridPicture(grid.outcomes);

  std::vector<std::pair<std::vector<Run>, int>> candidates;  // runs, winning neighbours
  for (const GridPoint& p : grid.points) {
    if (p.cell.won) candidates.push_back({{p.run}, WinningNeighbours(p, grid)});
  }
  if (s.signature.decisive.wins == Way::None) {
    // A return trip: second runs after the first runs that kept everyone alive longest. The
    // level is read from the second grid with the most wins, after the best first run.
    std::vector<GridPoint> alive;
    for (const GridPoint& p : grid.points) {
      if (p.outcome.bendableAgainFrame > 0) alive.push_back(p);
    }
    std::sort(alive.begin(), alive.end(), [](const GridPoint& a, const GridPoint& b) {
      return a.outcome.endFrame > b.outcome.endFrame;
    });
    if (alive.size() > 4) alive.resize(4);
    int bestWon = -1;
    for (const GridPoint& firstRun : alive) {
      const Decision back{firstRun.outcome.bendableAgainFrame, firstRun.outcome.endFrame};
      const PlayedGrid second =
          PlayGrid(assetsDir, level, facts.fullBendPixels, {firstRun.run}, back, kReleaseSteps / 2);
      for (const GridPoint& p : second.points) {
        if (p.cell.won) candidates.push_back({{firstRun.run, p.run}, WinningNeighbours(p, second)});
      }
      if (second.Won() > bestWon) {
        bestWon = second.Won();
        s.tried = int(second.points.size());
        s.won = bestWon;
        s.secondDecisionSeconds = double(back.hit - back.bendable) / kFps;
        s.signature = LevelSignature{2, SignatureOf(second.outcomes), WayOf(firstRun.run)};
        s.grid = GridPicture(second.outcomes);
      }
    }
  }
  if (candidates.empty()) {
    s.problem = "no bend and release time tried wins";
    return s;
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  for (std::size_t c = 0; c < candidates.size() && c < 4; ++c) {
    const std::vector<Run>& runs = candidates[c].first;
    const TrialOutcome o =
        PlayLevel(assetsDir, level, BuildScript(runs), runs.back().releaseFrame + kAfterRelease);
    const InputScript win = BuildScript(runs, "NextButton", o.endFrame + 2 * kFps);
    if (ReplayLogs(assetsDir, level, win, "EventLogger.level_complete=", "PlayerDie")) {
      s.win = win;
      s.runs = int(runs.size());
      break;
    }
  }
  if (s.runs == 0) {
    s.problem = "the wins found did not replay as wins in the drawn game";
    return s;
  }
  if (!ReplayLogs(assetsDir, level, s.idle,
                  "EventLogger.level_fail=", "EventLogger.level_complete=")) {
    s.problem = "the idle script did not replay as a loss in the drawn game";
  }
  return s;
}

}  // namespace rl::solve
