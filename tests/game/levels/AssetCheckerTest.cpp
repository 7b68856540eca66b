#include "game/levels/AssetChecker.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace rl::test {
namespace {

using game::AssetChecker;
using game::AssetProblem;

TEST(AssetChecker, FindsNothingWrongWithTheShippedAssets) {
  AssetChecker checker(RL_ASSETS_DIR);
  const std::vector<AssetProblem> problems = checker.Check();
  for (const AssetProblem& p : problems) ADD_FAILURE() << p.ToString();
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

}  // namespace
}  // namespace rl::test
