/*
 * Puts broken level files in an assets folder and checks that the loader passes over them to a
 * level that can be played. LevelFolder lays out numbered copies of one good level, and a damage
 * function replaces the chosen ones. Loader then runs a LevelManager over that folder and captures
 * the log, so a test can compare the level that went live with what was reported. The damage has
 * to be done before the Loader is built, and the player's data is static state that Loader clears
 * on both sides of a test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "game/RegisterGame.h"
#include "game/accidents/AccidentController.h"
#include "game/accidents/NewAccidentController.h"
#include "game/flow/GameController.h"
#include "game/levels/AssetChecker.h"
#include "game/levels/LevelManager.h"
#include "support/TestEngine.h"

namespace rl::test {
namespace {

using game::GameController;
using game::LevelManager;

const std::filesystem::path kFixtures = std::filesystem::path(RL_TEST_DATA_DIR) / "damaged-levels";
const std::filesystem::path kGoodLevel =
    std::filesystem::path(RL_TEST_DATA_DIR) / "levels" / "AccidentLevel2.json";

/// An assets folder of `count` good levels, with the fixtures' prefabs beside them.
struct LevelFolder {
  // Copies one good file under each number from 1 to `count`, so the numbers have no gaps and the
  // levels differ only by the damage done later.
  explicit LevelFolder(int count) {
    std::filesystem::create_directories(dir.Path() / "levels");
    std::filesystem::copy(kFixtures / "prefabs", dir.Path() / "prefabs",
                          std::filesystem::copy_options::recursive);
    for (int n = 1; n <= count; ++n) std::filesystem::copy_file(kGoodLevel, Level(n));
  }
  std::filesystem::path Level(int n) const {
    return dir.Path() / "levels" / ("AccidentLevel" + std::to_string(n) + ".json");
  }
  /// Puts damage in the place of level `n`.
  void Damage(int n, const std::function<void(const std::filesystem::path&)>& damage) const {
    // The good copy has to go first: copying a file, making a pipe, a link or a folder all fail
    // when the name is already taken.
    std::filesystem::remove(Level(n));
    damage(Level(n));
  }
  TempDir dir;
};

/// The loader alone in a game scene, over a folder of levels.
struct Loader {
  // Clears the static player data so that progress from an earlier test cannot choose the level.
  // The log capture starts before the LevelManager is added, so lines written while it is being
  // added are caught too.
  explicit Loader(const std::filesystem::path& assets) : t(1.0f / 60.0f, assets) {
    game::RegisterGameBehaviours(t.engine->Registry());
    GameController::PlayerData.reset();
    log.emplace(t.engine->GetLog());
    levels = &t.NewScene("Game").CreateObject("Levels").AddComponent<LevelManager>();
  }
  ~Loader() { GameController::PlayerData.reset(); }
  // Takes the number from the live object's name: "AccidentLevel2" gives 2. A level must be live,
  // as the instance is used without a null check, and a name with no digits there makes stoi
  // throw.
  int LiveTemplate() const {
    const std::string& name = levels->CurrentLevelInstance()->Name();
    return std::stoi(name.substr(std::string("AccidentLevel").size()));
  }
  // A level counts as playable with either kind of accident controller. With no live level the
  // answer is false, so this may be asked after a failed load.
  bool Playable() const {
    const SceneObject* live = levels->CurrentLevelInstance();
    return live != nullptr &&
           (levels->CurrentAccidentController() != nullptr ||
            live->GetComponentInChildren<game::NewAccidentController>() != nullptr);
  }
  TestEngine t;
  // Declared after the engine, so it is destroyed first, while the log it was given still exists.
  std::optional<LogCapture> log;
  LevelManager* levels = nullptr;
};

// Keeps only the pointer to the name, so pass a string literal or something else that outlives the
// returned function.
std::function<void(const std::filesystem::path&)> Fixture(const char* name) {
  return [name](const std::filesystem::path& level) {
    std::filesystem::copy_file(kFixtures / name, level);
  };
}

/// Templates that include one another deeper than the loader follows.
void IncludesTooDeep(const std::filesystem::path& level) {
  const std::filesystem::path prefabs = level.parent_path().parent_path() / "prefabs";
  // One file more than the limit. If the limit were 4, Deep1 to Deep5 would be written, each
  // including the next and Deep5 including nothing, so the chain ends and only its depth is at
  // fault.
  const int depth = static_cast<int>(Resources::kMaxIncludeDepth) + 1;
  for (int n = 1; n <= depth; ++n) {
    std::ofstream(prefabs / ("Deep" + std::to_string(n) + ".json"))
        << R"({"objects": [{"name": "Deep", "children": [)"
        << (n < depth
                ? R"({"template": "prefabs/Deep)" + std::to_string(n + 1) + R"(", "name": "Next"})"
                : "")
        << "]}]}";
  }
  std::ofstream(level)
      << R"({"objects": [{"name": "AccidentLevel1", "children": [{"template": "prefabs/Deep1", "name": "Deep"}]}]})";
}

// One row of the table: a label for the failure trace, the function that makes the damage at the
// level's path, and the text the log must contain.
struct Damage {
  const char* name;
  std::function<void(const std::filesystem::path&)> make;
  const char* fault;  ///< in the line that names the file
};

// The last rows are not regular files. Opening a pipe that nobody writes to blocks, and /dev/zero
// has no end, so the loader has to refuse them by their type instead of reading them; otherwise
// the test would hang.
const Damage kDamages[] = {
    {"an empty file", Fixture("Empty.json"), ""},
    {"not JSON", Fixture("NotJson.json"), ""},
    {"a field out of range", Fixture("LayerOutOfRange.json"), "layer"},
    {"an unknown behaviour", Fixture("UnknownBehaviour.json"), "NoSuchBehaviour"},
    {"a template leaving the folder", Fixture("TemplateLeavesTheFolder.json"),
     "leave the assets folder"},
    {"a template including itself", Fixture("IncludesItself.json"), "includes itself"},
    {"includes too deep", IncludesTooDeep, "deep"},
    {"a damaged world", Fixture("DamagedWorld.json"), "prefabs/worlds/Broken.json"},
    {"no object", Fixture("NoObjects.json"), "at least one object"},
    {"no accident", Fixture("NoAccident.json"), "no accident"},
    {"the accident switched off", Fixture("AccidentSwitchedOff.json"), "no accident"},
    {"a line without its handle", Fixture("LineWithoutHandle.json"), "point1, point2 and point3"},
    {"a named pipe", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "named pipe"},
    {"/dev/zero", [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); }, "device"},
    {"a folder", [](const auto& p) { std::filesystem::create_directory(p); }, "folder"},
};

// Whatever is wrong with a level, the player gets the next good one, the level number stays, the
// log names the file and the fault, and the asset check reports the same file.
TEST(DamagedLevel, EachDamageIsSkippedForThePlayableLevelAfterIt) {
  // A new folder and loader for each row, so a template already marked as damaged in one row
  // cannot affect the next.
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(damage.name);
    LevelFolder folder(3);
    folder.Damage(1, damage.make);
    Loader loader(folder.dir.Path());
    EXPECT_EQ(loader.levels->maxExistingLevelTemplate, 3)
        << "the damaged level hides none after it";
    GameController::PlayerData = game::PlayerData{1, 1, 1};
    loader.levels->LoadCurrentLevel();
    ASSERT_NE(loader.levels->CurrentLevelInstance(), nullptr);
    EXPECT_EQ(loader.LiveTemplate(), 2);
    EXPECT_TRUE(loader.Playable());
    EXPECT_EQ(loader.levels->CurrentLevel(), 1) << "the number shown is the player's";
    // Counts the lines that have the file at the start, the fault inside and the outcome at the
    // end. Exactly one must match, so a fault reported twice fails too.
    const auto named = std::count_if(loader.log->lines.begin(), loader.log->lines.end(),
                                     [&](const std::string& line) {
                                       return line.starts_with("levels/AccidentLevel1.json: ") &&
                                              line.find(damage.fault) != std::string::npos &&
                                              line.ends_with("; the level is skipped");
                                     });
    EXPECT_EQ(named, 1) << (loader.log->lines.empty() ? "nothing logged"
                                                      : loader.log->lines.back());

    // Playing on past it, the damaged template is not read again.
    loader.t.Frames(1);
    // Emptied so that any line found below comes from the second load. The number is set back to
    // 1, the damaged level, and template 2 must come up again without a word.
    loader.log->lines.clear();
    loader.levels->CurrentLevel(1);
    loader.levels->LoadNextLevel();
    EXPECT_EQ(loader.LiveTemplate(), 2);
    EXPECT_TRUE(loader.log->lines.empty()) << loader.log->lines.front();

    game::AssetChecker checker(folder.dir.Path());
    const auto problems = checker.Check();
    // Looks for this file among the problems, leaving room for the checker to report others.
    EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [](const game::AssetProblem& p) {
      return p.file == "levels/AccidentLevel1.json";
    })) << "the asset check reports the same level";
  }
}

// A level with the split accident alone is whole; the last level damaged leads to a drawn one.
TEST(DamagedLevel, PastTheLastADrawnGoodTemplateIsPlayed) {
  LevelFolder folder(3);
  folder.Damage(1, Fixture("SplitAccidentOnly.json"));
  folder.Damage(3, Fixture("NotJson.json"));
  Loader loader(folder.dir.Path());
  GameController::PlayerData = game::PlayerData{1, 1, 1};
  loader.levels->LoadCurrentLevel();
  EXPECT_EQ(loader.LiveTemplate(), 1);
  EXPECT_TRUE(loader.Playable());
  // The template is drawn, so one pass proves little. If number 3 were still drawn one time in
  // three, twenty draws would all miss it only about 3 times in 10,000.
  for (int i = 0; i < 20; ++i) {
    loader.levels->CurrentLevel(3);
    loader.levels->LoadNextLevel();
    ASSERT_TRUE(loader.Playable());
    EXPECT_NE(loader.LiveTemplate(), 3);
    // The player's number stays 3 although template 1 or 2 is played in its place.
    EXPECT_EQ(loader.levels->CurrentLevel(), 3);
    loader.t.Frames(1);
  }
  // Twenty loads at number 3 leave one line, so the damaged file is reported at its first failure
  // and not again.
  EXPECT_EQ(loader.log->CountPrefix("levels/AccidentLevel3.json: "), 1u);
}

// With no good template at all the game says so once and stops trying.
TEST(DamagedLevel, WithNoGoodTemplateTheGameSaysSoOnce) {
  LevelFolder folder(2);
  folder.Damage(1, Fixture("Empty.json"));
  folder.Damage(2, Fixture("NoAccident.json"));
  Loader loader(folder.dir.Path());
  loader.levels->LoadCurrentLevel();
  loader.levels->LoadNextLevel();
  loader.levels->LoadCurrentLevel();
  EXPECT_EQ(loader.levels->CurrentLevelInstance(), nullptr);
  EXPECT_EQ(loader.log->CountPrefix("levels/AccidentLevel"), 2u) << "each damaged file once";
  // Three load calls, one summary line: the later calls must find that the search has already
  // failed.
  EXPECT_EQ(loader.log->CountPrefix((folder.dir.Path() / "levels").string() +
                                    ": none of the 2 level templates can be played"),
            1u);

  // The other way to have no level: an assets folder with nothing in it, where the message names
  // the first missing template instead of a count.
  TempDir empty;
  Loader none(empty.Path());
  none.levels->LoadCurrentLevel();
  none.levels->LoadNextLevel();
  // Must stop the test when it fails, since the lines below read the first entry.
  ASSERT_EQ(none.log->lines.size(), 1u);
  EXPECT_NE(none.log->lines[0].find("no level template (AccidentLevel1 is missing)"),
            std::string::npos)
      << none.log->lines[0];
}

}  // namespace
}  // namespace rl::test
