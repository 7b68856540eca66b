// Whole runs of the game with a named pipe, /dev/zero or a folder in the place of each kind of
// file it opens. None may hang (the test's timeout would end it) or read without end; each ends
// with the file named, in an error or in the log, or with the game's own file put back in place.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "GameApp.h"
#include "platform/core/DataFolderLock.h"
#include "tests/support/TestEngine.h"

namespace rl::test {
namespace {

using app::Options;

struct Special {
  const char* name;
  std::function<void(const std::filesystem::path&)> make;
};

const Special kSpecials[] = {
    {"pipe", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
    {"devzero", [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); }},
    {"folder", [](const auto& p) { std::filesystem::create_directory(p); }},
};

enum class Where { Assets, DataFolder, Script };

/// A kind of file the game opens, and how a run treats damage there.
struct Kind {
  const char* name;
  Where where;
  const char* file;  ///< relative to its folder
  /// The game puts a regular file of its own in the place (a leftover it may replace).
  bool mayReplace = false;
  /// Another copy of the game holds the data folder during the run.
  bool folderHeld = false;
  /// A file removed before the special one is made.
  const char* missing = nullptr;
  /// A file of the previous run's, there before the special one is made.
  const char* previous = nullptr;
};

const Kind kKinds[] = {
    {"level", Where::Assets, "levels/AccidentLevel1.json"},
    {"animation", Where::Assets, "animations/Run.json"},
    {"mesh", Where::Assets, "meshes/Pennant.obj"},
    {"font", Where::Assets, "fonts/DejaVuSans-Bold.ttf"},
    {"replay", Where::Script, "script.json"},
    {"progress", Where::DataFolder, "appdata.save"},
    {"settings", Where::DataFolder, "settings.json"},
    {"settingsPart", Where::DataFolder, "settings.json.part", true, false, "settings.json"},
    {"services", Where::DataFolder, "services.json"},
    {"analytics", Where::DataFolder, "analytics.jsonl"},
    {"social", Where::DataFolder, "social.jsonl"},
    {"log", Where::DataFolder, "debug.log", false, true},
    {"rotatedLog", Where::DataFolder, "debug.log.1", true, false, nullptr, "debug.log"},
};

struct Case {
  const Kind* kind;
  const Special* special;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.special->name << " as " << c.kind->file;
}

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (const Kind& kind : kKinds) {
    for (const Special& special : kSpecials) cases.push_back({&kind, &special});
  }
  return cases;
}

class SpecialFileRun : public ::testing::TestWithParam<Case> {
 protected:
  // A regression would read /dev/zero until the memory ran out: the address space is capped
  // well above a run's needs. The address sanitizer reserves more than any cap allows.
  static void SetUpTestSuite() {
#if !defined(__SANITIZE_ADDRESS__)
    const rlimit cap{kAddressSpaceCap, kAddressSpaceCap};
    setrlimit(RLIMIT_AS, &cap);
#endif
  }
  static constexpr rlim_t kAddressSpaceCap = rlim_t{6} << 30;
};

TEST_P(SpecialFileRun, EndsWithTheFileNamed) {
  const Kind& kind = *GetParam().kind;
  TempDir data, assets, scripts;
  Options options;
  options.headless = true;
  options.width = 36;
  options.height = 64;
  options.frames = 12;
  options.scene = "MainScene";
  options.dataDir = data.Path();
  std::filesystem::path place;
  switch (kind.where) {
    case Where::Assets:
      std::filesystem::copy(RL_ASSETS_DIR, assets.Path(), std::filesystem::copy_options::recursive);
      options.assetsDir = assets.Path();
      place = assets.Path() / kind.file;
      std::filesystem::remove(place);
      break;
    case Where::DataFolder:
      place = data.Path() / kind.file;
      break;
    case Where::Script:
      place = scripts.Path() / kind.file;
      options.replay = place;
      break;
  }
  if (kind.missing != nullptr) std::filesystem::remove(data.Path() / kind.missing);
  if (kind.previous != nullptr) std::ofstream(data.Path() / kind.previous) << "previous run\n";
  GetParam().special->make(place);
  std::optional<DataFolderLock> otherCopy;
  if (kind.folderHeld) otherCopy.emplace(data.Path());

  std::vector<std::string> log;
  app::RunHooks hooks;
  hooks.printToStandardOutput = false;
  hooks.logLine = [&](std::string_view line) { log.emplace_back(line); };
  const app::RunResult result = app::RunGame(options, hooks);

  const std::string name = place.string();
  const bool inError = result.error.find(name) != std::string::npos;
  const bool inLog = std::any_of(log.begin(), log.end(), [&](const std::string& line) {
    return line.find(kind.where == Where::Assets ? std::string(kind.file) : name) !=
           std::string::npos;
  });
  std::error_code ignored;
  const auto status = std::filesystem::symlink_status(place, ignored);
  const bool replaced = kind.mayReplace && (std::filesystem::is_regular_file(status) ||
                                            !std::filesystem::exists(status));
  EXPECT_TRUE(inError || inLog || replaced)
      << "exit " << result.exitCode << ": " << result.error << "\n"
      << (log.empty() ? std::string("no log") : log.back());
  EXPECT_EQ(result.error.find("bad_alloc"), std::string::npos) << result.error;
  if (kind.where == Where::DataFolder || kind.where == Where::Assets) {
    // Damage to the player's files never stops the game; a level is skipped, an animation left
    // in its rest pose. What the screen cannot do without stops the run with its name.
    const bool fatal = std::string(kind.file).starts_with("meshes/") ||
                       std::string(kind.file).starts_with("fonts/");
    EXPECT_EQ(result.exitCode, fatal ? 1 : 0) << result.error;
  } else {
    EXPECT_EQ(result.exitCode, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, SpecialFileRun, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<Case>& param) {
                           return std::string(param.param.kind->name) + "_" +
                                  param.param.special->name;
                         });

}  // namespace
}  // namespace rl::test
