/*
 * Builds a temporary assets folder around one level file. The constructor reads and checks the
 * file before it makes anything on disk, then links in the real folder's entries except its levels
 * and writes out the same text it checked; the destructor removes the folder.
 */
#include "LevelFileAssets.h"

#include <stdlib.h>  // mkdtemp

#include <fstream>
#include <stdexcept>
#include <string>

#include "game/levels/AssetChecker.h"
#include "game/levels/LevelManager.h"
#include "platform/core/AssetError.h"
#include "platform/core/RegularFile.h"
#include "platform/core/Resources.h"

namespace rl::solve {

namespace fs = std::filesystem;

LevelFileAssets::LevelFileAssets(const fs::path& levelFile, const fs::path& assetsDir) {
  const std::string label = levelFile.string();
  std::string text;
  try {
    text = ReadWholeFile(levelFile, label, Resources::kMaxFileBytes, "no such file");
  } catch (const AssetError& e) {
    // Rethrown as std::runtime_error, the type used for the other failures reported here.
    throw std::runtime_error(e.what());
  }
  game::AssetChecker checker(assetsDir);
  const std::vector<game::AssetProblem> problems = checker.CheckLevel(text, label);
  if (!problems.empty()) {
    std::string message = label + ": the level cannot be solved until its problems are mended:";
    for (const game::AssetProblem& problem : problems) message += "\n  " + problem.ToString();
    throw std::runtime_error(message);
  }

  std::string name = (fs::temp_directory_path() / "solve-levels-assets-XXXXXX").string();
  // mkdtemp overwrites the X's in name with the suffix it chose, so name is the real path only
  // after this call.
  if (mkdtemp(name.data()) == nullptr) {
    throw std::runtime_error("cannot make a temporary assets folder in " +
                             fs::temp_directory_path().string());
  }
  path_ = name;
  try {
    // A relative link target would be looked up from the temporary folder, not from the working
    // directory.
    const fs::path assets = fs::absolute(assetsDir);
    for (const fs::directory_entry& entry : fs::directory_iterator(assets)) {
      if (entry.path().filename() == "levels") continue;
      fs::create_symlink(entry.path(), path_ / entry.path().filename());
    }
    const fs::path levels = path_ / "levels";
    fs::create_directory(levels);
    const fs::path level = path_ / (std::string(game::LevelManager::kLevelAloneName) + ".json");
    std::ofstream out(level, std::ios::binary);
    out << text;
    if (!out.flush()) throw std::runtime_error("cannot write " + level.string());
  } catch (...) {
    // An object whose constructor throws gets no destructor call, so the half-made folder is
    // removed here; the error code keeps a failed removal from replacing the first exception.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
    throw;
  }
}

LevelFileAssets::~LevelFileAssets() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);  // removes the links, never what they lead to
}

}  // namespace rl::solve
