// The single-file tools of the command line: a level file played alone, checked alone, and the
// registry described for the editor.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "GameApp.h"
#include "Options.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TestEngine.h"

namespace rl::test {
namespace {

namespace fs = std::filesystem;
using app::Options;
using app::ParseOptions;

// Checks option parsing directly, then drives whole headless runs and asset checks in-process and
// judges them by exit code, error text and captured output. The run tests share one helper that
// fixes the screen and collects log lines; the check test captures what the checker prints. Files
// a test makes go into temporary folders, so the shipped levels are only read or copied.
const fs::path kShippedLevels = fs::path(RL_ASSETS_DIR) / "levels";
const fs::path kLevelScripts = fs::path(RL_ASSETS_DIR) / ".." / "tests" / "levels";

TEST(LevelFileOptions, NameTheFileOrSayWhatIsWrong) {
  EXPECT_EQ(*ParseOptions({"--level-file", "mine.json"}).levelFile, "mine.json");
  const Options check = ParseOptions({"--check-assets", "mine.json", "--assets-dir", "a"});
  EXPECT_TRUE(check.checkAssets);
  EXPECT_EQ(*check.checkFile, "mine.json");
  // A word that is itself an option is not taken as the file to check, so checkFile stays empty
  // here.
  EXPECT_FALSE(ParseOptions({"--check-assets", "--assets-dir", "a"}).checkFile);
  EXPECT_TRUE(ParseOptions({"--describe-fields"}).describeFields);
  // The first list spells out its type because the loop deduces its element type from it; the bare
  // braces after it could not supply one.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--level-file"},
                                               {"--level-file", ""},
                                               {"--level-file", "a.json", "--scene", "Main"}}) {
    try {
      ParseOptions(args);
      ADD_FAILURE() << "expected an error";
    } catch (const std::invalid_argument& e) {
      // rfind with position 0 can only match at the start, so this requires the message to begin
      // with the option's name.
      EXPECT_EQ(std::string(e.what()).rfind("--level-file", 0), 0u) << e.what();
    }
  }
}

// Takes the options by value and overrides the screen, headless and level-file fields, so a caller
// sets only what its case needs. The log must be non-null, as each line is appended through it
// during the run.
app::RunResult RunLevelFile(const fs::path& level, Options options, std::vector<std::string>* log) {
  options.headless = true;
  options.width = 108;
  options.height = 192;
  options.levelFile = level;
  app::RunHooks hooks;
  hooks.printToStandardOutput = false;
  hooks.logLine = [&](std::string_view line) { log->emplace_back(line); };
  return app::RunGame(options, hooks);
}

// Level 7's winning script wins the level file of level 7 played alone, as the game's first level
// and on a data folder of its own.
TEST(LevelFileRun, PlaysTheFileAloneAndItsWinningScriptWins) {
  TempDir dir;
  const fs::path level = dir.Path() / "Mine.json";
  // The copy gets another name, so the run cannot lean on the file being called
  // AccidentLevel7.json.
  fs::copy_file(kShippedLevels / "AccidentLevel7.json", level);
  Options options;
  options.replay = kLevelScripts / "AccidentLevel7.win.json";
  std::vector<std::string> log;
  const app::RunResult result = RunLevelFile(level, options, &log);
  ASSERT_EQ(result.exitCode, 0) << result.error;
  // Compares whole lines, so "EventLogger.level_start=1" is not satisfied by a line ending in
  // "=10".
  const auto has = [&](const std::string& line) {
    return std::find(log.begin(), log.end(), line) != log.end();
  };
  EXPECT_TRUE(has("EventLogger.level_start=1"));
  EXPECT_TRUE(has("EventLogger.level_complete=2"));
  EXPECT_FALSE(has("PlayerDie"));
}

// A damaged or hostile file stops the run before anything is made: the data folder given stays
// empty, and the error names the file and what is wrong.
TEST(LevelFileRun, ADamagedFileIsRefusedNamingItAndChangesNothing) {
  TempDir dir;
  struct Case {
    const char* name;
    const char* text;
    const char* says;
  };
  const Case cases[] = {
      {"Missing.json", nullptr, "no such file"},
      {"Cut.json", R"({"objects": [{"name": "L", "children": [)", "not valid JSON"},
      {"NoAccident.json", R"({"objects": [{"name": "L"}]})", "no accident"},
      {"Escape.json", R"({"objects": [{"template": "../secret"}]})", "leave the assets folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path level = dir.Path() / c.name;
    // A null text leaves the file unmade, which is the missing-file case. The temporary stream
    // closes at the end of the statement, so the text is written out before the run reads it.
    if (c.text != nullptr) std::ofstream(level) << c.text;
    // Kept apart from the folder holding the level; otherwise the emptiness check below would find
    // the level file itself.
    TempDir data;
    Options options;
    options.dataDir = data.Path();
    options.frames = 5;
    std::vector<std::string> log;
    const app::RunResult result = RunLevelFile(level, options, &log);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.error.find(level.string()), std::string::npos) << result.error;
    EXPECT_NE(result.error.find(c.says), std::string::npos) << result.error;
    EXPECT_TRUE(fs::is_empty(data.Path()));
  }
}

// Returns what the checker prints and hands back its exit code through the reference. The rewind
// is needed between writing and reading the same stream.
std::string CheckOutput(const Options& options, int& code) {
  std::FILE* out = std::tmpfile();
  code = app::CheckAssets(options, out);
  std::rewind(out);
  std::string text;
  // The character is held as an int so that EOF stays distinct from a 0xFF byte.
  for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
  std::fclose(out);
  return text;
}

TEST(LevelFileCheck, ChecksTheFileAloneAndNamesItInEveryProblem) {
  TempDir dir;
  const fs::path broken = dir.Path() / "Broken.json";
  // A level whose line cannot bend and whose accident starts from nowhere.
  std::string text = ReadText(kShippedLevels / "AccidentLevel1.json");
  const std::size_t at = text.find("\"maxCurveDistance\"");
  ASSERT_NE(at, std::string::npos);
  // Replaces from the key's opening quote up to, but not including, the next comma or brace, so
  // the JSON stays well formed: "maxCurveDistance": 5, becomes "maxCurveDistance": 0, with its
  // comma kept.
  text.replace(at, text.find_first_of(",}", at) - at, "\"maxCurveDistance\": 0");
  std::ofstream(broken) << text;

  Options options;
  options.checkAssets = true;
  int code = 0;
  // The unedited level is checked first, so the problem found later can only come from the edit.
  options.checkFile = kShippedLevels / "AccidentLevel1.json";
  const std::string sound = CheckOutput(options, code);
  EXPECT_EQ(code, 0) << sound;
  EXPECT_NE(sound.find("1 files checked, 0 problems"), std::string::npos) << sound;

  options.checkFile = broken;
  const std::string found = CheckOutput(options, code);
  EXPECT_EQ(code, 1);
  // The part after the path comes from the file's content, since the file itself is named
  // Broken.json.
  EXPECT_NE(found.find(broken.string() + ": AccidentLevel1/"), std::string::npos) << found;
  EXPECT_NE(found.find("CurvePathController.maxCurveDistance: must be above 0"), std::string::npos)
      << found;
}

}  // namespace
}  // namespace rl::test
