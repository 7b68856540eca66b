/*
 * Runs the asset checker over the shipped assets, over a folder broken on purpose, over single
 * levels given as text or as a path, and over files that cannot be loaded. A problem is identified
 * by its file, object and field. The wording is compared in full only between the folder's check
 * and the check of a level in memory, and by a fragment for the unloadable files.
 */
#include "game/levels/AssetChecker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "tests/support/TestEngine.h"

namespace rl::test {
namespace {

using game::AssetChecker;
using game::AssetProblem;

TEST(AssetChecker, FindsNothingWrongWithTheShippedAssets) {
  AssetChecker checker(RL_ASSETS_DIR);
  const std::vector<AssetProblem> problems = checker.Check();
  // Each problem becomes a failure of its own, so one run lists them all.
  for (const AssetProblem& p : problems) ADD_FAILURE() << p.ToString();
  // An empty list of problems would also come from a checker that found no files, so the number of
  // files has a lower bound.
  EXPECT_GT(checker.FilesChecked(), 20);
}

// The fixture breaks every rule once; each break is reported where it is, by file, object and
// field, and nothing is reported twice. Level 4's split accident alone makes it a whole level.
TEST(AssetChecker, ReportsEveryProblemOfABrokenAssetFolderByFileObjectAndField) {
  struct Expected {
    const char* file;
    const char* object;
    const char* field;
  };
  // The object is a path from the root of the level or prefab. Something the level as a whole
  // lacks is reported on its root, with the missing type or key as the field. Missing cameras are
  // counted apart from this table: two for level 1 and three for level 4 make the five below.
  const Expected expected[] = {
      {"levels/AccidentLevel1.json", "AccidentLevel1/Accident",
       "AccidentMovingObject.accidentObject"},
      {"levels/AccidentLevel1.json", "AccidentLevel1/Accident", "AccidentMovingObject.moveFrom"},
      {"levels/AccidentLevel1.json", "AccidentLevel1/Accident",
       "AccidentMovingObject.curvePathController"},
      {"levels/AccidentLevel1.json", "AccidentLevel1/RescueLine",
       "CurvePathController.maxCurveDistance"},
      {"levels/AccidentLevel1.json", "AccidentLevel1/RescueLine", "CurvePathController.speed"},
      {"levels/AccidentLevel1.json", "AccidentLevel1/Allies", "AllyManager.frameInterval"},
      {"levels/AccidentLevel1.json", "AccidentLevel1/Statue", "MeshRenderer.mesh"},
      {"levels/AccidentLevel1.json", "AccidentLevel1/Dancer", "Animator.controller"},
      {"levels/AccidentLevel1.json", "AccidentLevel1/Dancer2", "Animator.controller"},
      {"levels/AccidentLevel1.json", "AccidentLevel1", "AccidentTrigger"},
      {"levels/AccidentLevel1.json", "AccidentLevel1", "CameraController"},
      {"levels/AccidentLevel2.json", "AccidentLevel2", "template"},
      {"levels/AccidentLevel4.json", "AccidentLevel4/Split", "NewAccidentObject.moveFrom"},
      {"levels/AccidentLevel4.json", "AccidentLevel4/Split",
       "NewAccidentController.curvePathController"},
      {"levels/AccidentLevel4.json", "AccidentLevel4", "AllyManager"},
      {"levels/AccidentLevel4.json", "AccidentLevel4", "CurvePathController"},
      {"levels/AccidentLevel4.json", "", "name"},
      {"prefabs/Hero.json", "Hero", "PlayerController.pathDuration"},
      {"prefabs/Line.json", "Line", "CurvePathController.vertexCount"},
      // Two folders down, as the worlds' parts are.
      {"prefabs/worlds/parts/Lamp.json", "Lamp/Bulb", "MeshRenderer.mesh"},
  };
  AssetChecker checker(RL_BROKEN_ASSETS_DIR);
  const std::vector<AssetProblem> problems = checker.Check();
  for (const Expected& e : expected) {
    SCOPED_TRACE(std::string(e.file) + " " + e.object + " " + e.field);
    // A count of exactly one fails both for a problem that was missed and for one reported twice.
    EXPECT_EQ(std::count_if(problems.begin(), problems.end(),
                            [&](const AssetProblem& p) {
                              return p.file == e.file && p.object == e.object && p.field == e.field;
                            }),
              1);
  }
  // Level 1 has one camera of three, level 4 none.
  EXPECT_EQ(std::count_if(problems.begin(), problems.end(),
                          [](const AssetProblem& p) { return p.field == "VirtualCamera.tag"; }),
            5);
  for (const AssetProblem& p : problems) EXPECT_FALSE(p.problem.empty()) << p.ToString();
}

// Reads the bytes unchanged, without any conversion of line ends. A file that cannot be opened
// gives an empty text.
std::string TextOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A level held in memory gets the problems the folder's check finds for its file, in the same
// words, under the name it was given; the assets' other levels play no part.
TEST(AssetChecker, ChecksOneLevelHeldInMemoryAsTheFolderCheckChecksItsFile) {
  for (const char* level : {"AccidentLevel1", "AccidentLevel4"}) {
    SCOPED_TRACE(level);
    const std::string file = std::string("levels/") + level + ".json";
    std::vector<std::string> expected;
    AssetChecker folder(RL_BROKEN_ASSETS_DIR);
    for (const AssetProblem& p : folder.Check()) {
      // Numbering belongs to the folder, not to one level.
      if (p.file == file && p.field != "name") expected.push_back(p.ToString());
    }
    // Without this, two empty lists would compare equal and the test would prove nothing.
    ASSERT_FALSE(expected.empty());
    AssetChecker one(RL_BROKEN_ASSETS_DIR);
    std::vector<std::string> found;
    for (const AssetProblem& p :
         one.CheckLevel(TextOf(std::string(RL_BROKEN_ASSETS_DIR) + "/" + file), "edited.json")) {
      EXPECT_EQ(p.file, "edited.json");
      // Only the file name may differ between the two checks. Putting the folder's name back lets
      // the whole text of each problem be compared.
      AssetProblem asFolder = p;
      asFolder.file = file;
      found.push_back(asFolder.ToString());
    }
    // The order of the problems is left open, so both lists are sorted. Comparing them whole still
    // notices a missing, extra or repeated problem.
    std::sort(expected.begin(), expected.end());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected);
  }
  AssetChecker shipped(RL_ASSETS_DIR);
  const auto problems =
      shipped.CheckLevelFile(std::string(RL_ASSETS_DIR) + "/levels/AccidentLevel7.json");
  for (const AssetProblem& p : problems) ADD_FAILURE() << p.ToString();
  // Only the level that was asked for counts as checked, not its neighbours in the folder.
  EXPECT_EQ(shipped.FilesChecked(), 1);
}

// A damaged or hostile file is one problem naming it, never an exception or a hang.
TEST(AssetChecker, ALevelFileThatCannotBeReadOrLoadedIsOneProblemNamingIt) {
  const TempDir dir;
  struct Case {
    const char* name;
    std::string text;  // none: made below as something other than a file
    const char* says;
  };
  // The deep row is balanced, valid JSON, so it has to be refused for its 200 levels of nesting
  // and not for its syntax. The last row is well-formed too: there the value 1e12 is what must be
  // refused, and the message has to name the field.
  const Case cases[] = {
      {"missing.json", "", "no such file"},
      {"folder.json", "", "not a regular file"},
      {"notjson.json", "{\"objects\": [", "JSON"},
      {"deep.json", std::string(200, '[') + std::string(200, ']'), "deep"},
      {"empty.json", "{\"objects\": []}", "at least one object"},
      {"escape.json", R"({"objects": [{"template": "../../etc/passwd"}]})",
       "would leave the assets folder"},
      {"noprefab.json", R"({"objects": [{"template": "prefabs/Nothing"}]})", "no template"},
      {"huge.json", R"({"objects": [{"name": "L", "behaviours": [{"type": "CurvePathController",
          "fields": {"vertexCount": 1e12}}]}]})",
       "vertexCount"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = dir.Path() / c.name;
    if (std::string(c.name) == "folder.json") {
      std::filesystem::create_directory(file);
    } else if (std::string(c.name) != "missing.json") {
      // The stream is a temporary that closes at the end of this statement, so the text is on disk
      // before the checker opens the file.
      std::ofstream(file, std::ios::binary) << c.text;
    }
    // The checker works with the shipped assets while the level file lies outside them, so the
    // problem names the file by the path it was given.
    AssetChecker checker(RL_ASSETS_DIR);
    const std::vector<AssetProblem> problems = checker.CheckLevelFile(file);
    // An ASSERT, because the lines after it read the first problem.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].file, file.string());
    EXPECT_NE(problems[0].ToString().find(c.says), std::string::npos) << problems[0].ToString();
    // The parts of a problem are joined by a colon and a space. A file that never loaded may have
    // no object or field to name, and such a part must be left out together with its separator.
    EXPECT_EQ(problems[0].ToString().find(": : "), std::string::npos) << "no empty part";
  }
}

}  // namespace
}  // namespace rl::test
