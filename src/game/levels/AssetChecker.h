#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rl::game {

/// One thing in the asset files that the game's behaviours would trip over.
struct AssetProblem {
  std::string file;     ///< relative to the assets folder, e.g. "levels/AccidentLevel3.json"
  std::string object;   ///< path of the object from the file's top level; empty for the file
  std::string field;    ///< "Type.field", or what else is at fault
  std::string problem;  ///< what is wrong
  /// "file: object: field: problem", as the command line prints it (without the parts empty).
  std::string ToString() const;
};

/// Loads every scene, prefab and level under an assets folder and checks what the behaviours
/// expect of level data beyond what reading a file can check: the rules each type's fields carry
/// (a reference that must be set, a lowest playable value; `FieldInfo::BrokenRule`), and what
/// lies between objects and files: each level's registry components, its three tagged cameras,
/// each accident's rescue line within reach, template numbering without gaps, and the mesh and
/// animation files named.
class AssetChecker {
 public:
  explicit AssetChecker(std::filesystem::path assetsDir);

  /// Every problem found, file by file in name order; empty when the assets are sound.
  std::vector<AssetProblem> Check();
  /// Checks one level given as JSON text, as Check checks a level template, with `file` naming it
  /// in the problems (a path from elsewhere, or an editor's name for it). The templates it
  /// includes come from the assets folder; the assets' own levels are left aside.
  std::vector<AssetProblem> CheckLevel(std::string_view text, const std::string& file);
  /// Reads a level file from anywhere as every outside file is read (a regular file, of a
  /// bounded size) and checks it; what keeps it from being read is its one problem.
  std::vector<AssetProblem> CheckLevelFile(const std::filesystem::path& path);
  /// How many asset files the last Check looked at.
  int FilesChecked() const { return filesChecked_; }

 private:
  std::filesystem::path assetsDir_;
  int filesChecked_ = 0;
};

}  // namespace rl::game
