#include "LevelFileAssets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/TestEngine.h"

namespace rl::solve {
namespace {

namespace fs = std::filesystem;

// The folder holds the file alone as level 1, beside the real assets, and goes with the object,
// leaving what its links lead to.
TEST(LevelFileAssets, HoldTheFileAloneAsLevelOneBesideTheRealAssets) {
  const fs::path file = fs::path(RL_SOLVER_FIXTURE_DIR) / "AccidentLevel1.json";
  fs::path made;
  {
    const LevelFileAssets assets(file, RL_ASSETS_DIR);
    made = assets.Path();
    EXPECT_TRUE(fs::exists(made / "prefabs" / "people" / "Ally.json"));
    EXPECT_TRUE(fs::exists(made / "levels" / "AccidentLevel1.json"));
    EXPECT_FALSE(fs::exists(made / "levels" / "AccidentLevel2.json"));
    EXPECT_EQ(fs::file_size(made / "levels" / "AccidentLevel1.json"), fs::file_size(file));
  }
  EXPECT_FALSE(fs::exists(made));
  EXPECT_TRUE(fs::exists(fs::path(RL_ASSETS_DIR) / "prefabs" / "people" / "Ally.json"));
}

// A file the game could not play is refused, naming it and what is wrong, and no folder is made.
TEST(LevelFileAssets, ADamagedOrUnsoundFileIsRefusedNamingItsProblems) {
  const test::TempDir dir;
  struct Case {
    const char* name;
    const char* text;
    const char* says;
  };
  const Case cases[] = {
      {"missing.json", nullptr, "no such file"},
      {"cut.json", R"({"objects": [)", "not valid JSON"},
      {"nocameras.json", R"({"objects": [{"name": "L", "behaviours": [{"type": "AllyManager"}]}]})",
       "no camera tagged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir.Path() / c.name;
    if (c.text != nullptr) std::ofstream(file) << c.text;
    try {
      const LevelFileAssets assets(file, RL_ASSETS_DIR);
      ADD_FAILURE() << "expected the file to be refused";
    } catch (const std::runtime_error& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(file.string()), std::string::npos) << message;
      EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
  }
}

}  // namespace
}  // namespace rl::solve
