#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace rl::game {

/// One thing in the asset files that the game's behaviours would trip over.
struct AssetProblem {
  std::string file;     ///< relative to the assets folder, e.g. "levels/AccidentLevel3.json"
  std::string object;   ///< path of the object from the file's top level; empty for the file
  std::string field;    ///< "Type.field", or what else is at fault
  std::string problem;  ///< what is wrong
  /// "file: object: field: problem", as the command line prints it.
  std::string ToString() const;
};

/// Loads every scene, prefab and level under an assets folder and checks what the behaviours
/// expect of level data beyond what reading a file can check: each level's registry components,
/// its three tagged cameras, an accident with its object, its start marker and its rescue line
/// within reach, sound values for the line, the hero and the people, template numbering
/// without gaps, and the mesh and animation files named.
class AssetChecker {
 public:
  explicit AssetChecker(std::filesystem::path assetsDir);

  /// Every problem found, file by file in name order; empty when the assets are sound.
  std::vector<AssetProblem> Check();
  /// How many asset files the last Check looked at.
  int FilesChecked() const { return filesChecked_; }

 private:
  std::filesystem::path assetsDir_;
  int filesChecked_ = 0;
};

}  // namespace rl::game
