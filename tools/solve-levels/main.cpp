// Proves every level winnable: plays it from input scripts with the game's own engine, records
// a winning script and an idle one (a tap, then nothing) that loses, and writes the table of
// winning windows. Usage:
//   solve-levels [-j JOBS] [--assets-dir DIR] [--scripts DIR] [--table FILE] [LEVEL...]
// Levels are solved in parallel child processes (5 by default); without LEVEL, all of them.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "LevelSolver.h"

namespace {

namespace fs = std::filesystem;
using rl::solve::LevelSolution;

struct Args {
  int jobs = 5;
  fs::path assets = RL_SOURCE_DIR "/assets";
  fs::path scripts = RL_SOURCE_DIR "/tests/levels";
  fs::path table = RL_SOURCE_DIR "/docs/levels.md";
  std::vector<int> levels;
};

// Reads the options in any order; whatever is not a known option is taken as a level number. Bad
// numbers and missing values throw, which main reports before any level is started.
Args Parse(int argc, char** argv) {
  Args a;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Advances the loop's own index, so the value is not read again as an argument.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::invalid_argument(arg + ": needs a value");
      return argv[++i];
    };
    if (arg == "-j") {
      // Zero or a negative count becomes one job; with none, main would wait for children before
      // starting any.
      a.jobs = std::max(1, std::stoi(value()));
    } else if (arg == "--assets-dir") {
      a.assets = value();
    } else if (arg == "--scripts") {
      a.scripts = value();
    } else if (arg == "--table") {
      a.table = value();
    } else {
      a.levels.push_back(std::stoi(arg));
    }
  }
  // Counts up from 1 and stops at the first missing file, so with levels 1, 2 and 4 present only 1
  // and 2 are solved.
  if (a.levels.empty()) {
    for (int n = 1;
         fs::exists(a.assets / "levels" / ("AccidentLevel" + std::to_string(n) + ".json")); ++n) {
      a.levels.push_back(n);
    }
  }
  return a;
}

// The row a child hands to the parent. WriteTable reads these same keys, so the two must change
// together.
nlohmann::json ToJson(const LevelSolution& s) {
  return {{"level", s.level},
          {"kind", s.kind},
          {"people", s.people},
          {"runs", s.runs},
          {"tried", s.tried},
          {"won", s.won},
          {"decision", s.decisionSeconds},
          {"problem", s.problem}};
}

/// Solves one level in this (child) process: writes its scripts and its row.
int SolveOne(const Args& a, int level, const fs::path& row) {
  const LevelSolution s = rl::solve::SolveLevel(a.assets, level);
  const std::string base = "AccidentLevel" + std::to_string(level);
  // Scripts are written only for a proven level; otherwise those already on disk stay as they are.
  if (s.Proven()) {
    s.win.Save(a.scripts / (base + ".win.json"));
    s.idle.Save(a.scripts / (base + ".idle.json"));
  }
  // The row is written even when the level is not proven, so the table can show the reason. The
  // temporary stream closes at the end of this statement, which puts the data on disk before the
  // process exits.
  std::ofstream(row) << ToJson(s).dump();
  std::printf("%s: %s, window %d/%d, decision %.1f s%s%s\n", base.c_str(),
              s.Proven() ? "proven" : "NOT proven", s.won, s.tried, s.decisionSeconds,
              s.problem.empty() ? "" : ": ", s.problem.c_str());
  std::fflush(stdout);
  return s.Proven() ? 0 : 1;
}

void WriteTable(const fs::path& file, const std::vector<nlohmann::json>& rows) {
  std::ofstream out(file);
  out << "# Levels\n\n"
         "Every level is proven winnable by `tools/solve-levels`, which plays it with the game's "
         "own engine from input scripts: once with nobody acting (which must lose), then over a "
         "grid of drag amounts (seven shares of the line's limit, both ways) and ten release "
         "times spread from the moment the line can be bent to the hit, and where no single run "
         "wins, second runs after the four first runs that kept everyone alive longest. The "
         "winning script it records (`tests/levels/AccidentLevelN.win.json`) is the win with "
         "the most winning neighbours in the grid, checked again in the drawn game.\n\n"
         "*Window* is the share of tried drags and release times that win; *decision time* the "
         "seconds from the line becoming bendable to the hit when nobody acts.\n\n"
         "| Level | Accident and parts | People | Runs | Window | Decision time |\n"
         "|---:|---|---:|---:|---:|---:|\n";
  for (const auto& r : rows) {
    const int tried = r["tried"].get<int>();
    const int won = r["won"].get<int>();
    char window[64];
    // The share is worked out from the counts: 21 wins in 140 tries print as "15 % (21/140)". With
    // nothing tried it prints 0 instead of dividing by zero.
    std::snprintf(window, sizeof window, "%.0f %% (%d/%d)", tried > 0 ? 100.0 * won / tried : 0.0,
                  won, tried);
    char decision[32];
    std::snprintf(decision, sizeof decision, "%.1f s", r["decision"].get<double>());
    out << "| " << r["level"].get<int>() << " | " << r["kind"].get<std::string>() << " | "
        << r["people"].get<int>() << " | " << r["runs"].get<int>() << " | " << window << " | "
        << decision << " |";
    if (!r["problem"].get<std::string>().empty())
      out << " not proven: " << r["problem"].get<std::string>();
    out << "\n";
  }
}

}  // namespace

// Runs one child process per level, at most a.jobs at a time. Children share no memory with the
// parent: details come back as one JSON file per level, success or failure as the exit status.
// Returns 0 when all levels are proven, 1 when some are not, and 2 when setup fails.
int main(int argc, char** argv) {
  Args a;
  try {
    a = Parse(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "solve-levels: %s\n", e.what());
    return 2;
  }
  // An array rather than a pointer to a literal, since mkdtemp writes the final name into it.
  char tmpl[] = "/tmp/solve-levels-rows-XXXXXX";
  if (mkdtemp(tmpl) == nullptr) return 2;
  const fs::path rows = tmpl;
  std::map<pid_t, int> running;
  int failed = 0;
  // Blocks until some child ends, whichever is first, and frees its slot. A child killed by a
  // signal counts as failed, just like one with a nonzero exit status.
  auto reap = [&] {
    int status = 0;
    const pid_t pid = wait(&status);
    if (pid > 0) {
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
      running.erase(pid);
    }
  };
  for (int level : a.levels) {
    while (int(running.size()) >= a.jobs) reap();
    // Text still buffered at the fork would be copied into the child and printed twice.
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
      // Stays 1 when SolveOne throws, so the parent counts the level as failed.
      int code = 1;
      try {
        code = SolveOne(a, level, rows / (std::to_string(level) + ".json"));
      } catch (const std::exception& e) {
        std::fprintf(stderr, "AccidentLevel%d: %s\n", level, e.what());
      }
      // _exit does not flush stdio buffers, so it is done by hand. It also keeps the child from
      // returning into the loop and forking levels itself.
      std::fflush(stdout);
      _exit(code);
    }
    running[pid] = level;
  }
  while (!running.empty()) reap();
  std::vector<nlohmann::json> table;
  // Follows the requested order, not the order in which children finished. A child that threw
  // before writing its row has no file and gets no line in the table, but is still counted in
  // failed.
  for (int level : a.levels) {
    std::ifstream in(rows / (std::to_string(level) + ".json"));
    if (in) table.push_back(nlohmann::json::parse(in));
  }
  // The rows are all in memory by now, so their folder can go.
  fs::remove_all(rows);
  WriteTable(a.table, table);
  std::printf("%zu levels, %d not proven; table in %s\n", a.levels.size(), failed,
              a.table.string().c_str());
  return failed == 0 ? 0 : 1;
}
