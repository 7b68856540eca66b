// Proves every level winnable: plays it from input scripts with the game's own engine, records
// a winning script and an idle one (a tap, then nothing) that loses, prints each level's row of
// the table (its signature and winning window) and puts the rows into the table. Usage:
//   solve-levels [-j JOBS] [--assets-dir DIR] [--scripts DIR] [--table FILE] [--grid] [LEVEL...]
// Levels are solved in parallel child processes (4 by default); without LEVEL, all of them.
// --grid prints under each row the grid its signature was read from, one line per bend from the
// full bend left to the full bend right, one character per release time ('W' won, 'L' lost,
// '.' not playable), to see which drags and times a layout lets win.
// Only the solved levels' rows of the table change, and nothing else in its file.
//   solve-levels --progress LEVEL DIR
// writes a progress file naming LEVEL into the data folder DIR, to replay a level's scripts:
//   rescue-line --headless --replay tests/levels/AccidentLevelN.win.json --data-dir DIR
//   solve-levels [--assets-dir DIR] --level-file FILE
// solves the level file FILE alone (a level from anywhere, checked first) and prints its row and
// its verdict; neither the table nor any recorded script is touched.
//   solve-levels --moments LEVEL SCRIPT
// plays a recorded script and prints on one line the frames a contact sheet shows: when the
// line becomes bendable (again after a run), each release, and the end with its outcome.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "LevelFileAssets.h"
#include "LevelSolver.h"
#include "LevelTable.h"
#include "LevelTrial.h"
#include "ScriptMoments.h"

namespace {

namespace fs = std::filesystem;
using rl::solve::LevelSolution;

struct Args {
  int jobs = 4;
  fs::path assets = RL_SOURCE_DIR "/assets";
  fs::path scripts = RL_SOURCE_DIR "/tests/levels";
  fs::path table = RL_SOURCE_DIR "/docs/levels.md";
  std::vector<int> levels;
  std::optional<fs::path> levelFile;
  bool grid = false;
};

/// A whole number from the command line, at least `least`; `what` names it in the error.
int Number(const std::string& text, const std::string& what, int least) {
  std::size_t used = 0;
  int n = 0;
  try {
    n = std::stoi(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != text.size() || n < least) {
    throw std::invalid_argument(what + ": \"" + text + "\" is not a whole number from " +
                                std::to_string(least));
  }
  return n;
}

Args Parse(int argc, char** argv) {
  Args a;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::invalid_argument(arg + ": needs a value");
      return argv[++i];
    };
    if (arg == "-j") {
      a.jobs = Number(value(), "-j", 1);
    } else if (arg == "--assets-dir") {
      a.assets = value();
    } else if (arg == "--scripts") {
      a.scripts = value();
    } else if (arg == "--table") {
      a.table = value();
    } else if (arg == "--level-file") {
      a.levelFile = value();
    } else if (arg == "--grid") {
      a.grid = true;
    } else {
      a.levels.push_back(Number(arg, "level", 1));
    }
  }
  if (a.levelFile && !a.levels.empty()) {
    throw std::invalid_argument("--level-file: solves that file alone; give no LEVEL with it");
  }
  if (a.levels.empty() && !a.levelFile) {
    for (int n = 1;
         fs::exists(a.assets / "levels" / ("AccidentLevel" + std::to_string(n) + ".json")); ++n) {
      a.levels.push_back(n);
    }
  }
  return a;
}

/// Solves one level in this (child) process: writes its scripts and its row, and prints the row.
int SolveOne(const Args& a, int level, const fs::path& row) {
  const LevelSolution s = rl::solve::SolveLevel(a.assets, level);
  const std::string base = "AccidentLevel" + std::to_string(level);
  if (s.Proven()) {
    s.win.Save(a.scripts / (base + ".win.json"));
    s.idle.Save(a.scripts / (base + ".idle.json"));
  }
  const std::string line = rl::solve::TableRow(s);
  std::ofstream(row) << line;
  std::string printed = line + "\n";
  if (a.grid) {
    for (const std::string& bend : s.grid) printed += "    " + bend + "\n";
  }
  // One write, so the rows of levels solved side by side do not interleave.
  std::fputs(printed.c_str(), stdout);
  std::fflush(stdout);
  return s.Proven() ? 0 : 1;
}

/// Solves a level file alone in this process: prints its row and verdict, writes nothing.
int SolveFile(const Args& a) {
  try {
    const rl::solve::LevelFileAssets assets(*a.levelFile, a.assets);
    const LevelSolution s = rl::solve::SolveLevel(assets.Path(), assets.kLevel);
    std::printf("%s\n%s: %s\n", rl::solve::TableRow(s).c_str(), a.levelFile->string().c_str(),
                s.Proven() ? "proven winnable" : ("not proven: " + s.problem).c_str());
    return s.Proven() ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "solve-levels: --level-file: %s\n", e.what());
    return 2;
  }
}

/// Puts the rows into the table's file through a temporary file beside it, so a failed write
/// leaves the previous document whole.
bool WriteTable(const fs::path& file, const std::map<int, std::string>& rows) {
  std::string document;
  if (std::ifstream in(file); in) {
    std::ostringstream text;
    text << in.rdbuf();
    document = text.str();
  }
  try {
    document = rl::solve::WithRows(document, rows);
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "solve-levels: %s: %s\n", file.string().c_str(), e.what());
    return false;
  }
  const fs::path temporary = file.string() + ".new";
  std::ofstream out(temporary, std::ios::binary);
  out << document;
  out.close();
  std::error_code error;
  if (!out) {
    fs::remove(temporary, error);
  } else {
    fs::rename(temporary, file, error);
    if (!error) return true;
  }
  std::fprintf(stderr, "solve-levels: %s: cannot write the table\n", file.string().c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--progress") {
    try {
      fs::create_directories(argv[3]);
      rl::solve::WriteProgress(argv[3], std::stoi(argv[2]));
      return 0;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "solve-levels: --progress: %s\n", e.what());
      return 2;
    }
  }
  if (argc == 4 && std::string(argv[1]) == "--moments") {
    try {
      const int level = Number(argv[2], "level", 1);
      const auto m = rl::solve::MomentsOf(Args{}.assets, level, rl::InputScript::Load(argv[3]));
      std::string releases;
      for (const auto frame : m.releaseFrames)
        releases += (releases.empty() ? "" : ",") + std::to_string(frame);
      std::printf("bendable=%lld bendable-again=%lld releases=%s end=%lld outcome=%s\n",
                  static_cast<long long>(m.outcome.bendableFrame),
                  static_cast<long long>(m.outcome.bendableAgainFrame),
                  releases.empty() ? "none" : releases.c_str(),
                  static_cast<long long>(m.outcome.endFrame),
                  m.outcome.won    ? "won"
                  : m.outcome.died ? "lost"
                                   : "open");
      return 0;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "solve-levels: --moments: %s\n", e.what());
      return 2;
    }
  }
  Args a;
  try {
    a = Parse(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "solve-levels: %s\n", e.what());
    return 2;
  }
  if (a.levelFile) return SolveFile(a);
  char tmpl[] = "/tmp/solve-levels-rows-XXXXXX";
  if (mkdtemp(tmpl) == nullptr) return 2;
  const fs::path rows = tmpl;
  std::map<pid_t, int> running;
  int failed = 0;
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
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
      int code = 1;
      try {
        code = SolveOne(a, level, rows / (std::to_string(level) + ".row"));
      } catch (const std::exception& e) {
        std::fprintf(stderr, "AccidentLevel%d: %s\n", level, e.what());
      }
      std::fflush(stdout);
      _exit(code);
    }
    running[pid] = level;
  }
  while (!running.empty()) reap();
  std::map<int, std::string> table;
  for (int level : a.levels) {
    std::ifstream in(rows / (std::to_string(level) + ".row"));
    if (std::string line; std::getline(in, line)) table[level] = line;
  }
  fs::remove_all(rows);
  if (!WriteTable(a.table, table)) return 2;
  std::printf("%zu levels, %d not proven; their rows in %s\n", a.levels.size(), failed,
              a.table.string().c_str());
  return failed == 0 ? 0 : 1;
}
