#include "game/levels/AssetChecker.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>

#include "game/RegisterGame.h"
#include "game/accidents/AccidentController.h"
#include "game/accidents/AccidentTrigger.h"
#include "game/accidents/NewAccidentController.h"
#include "game/levels/CameraController.h"
#include "game/levels/LevelManager.h"
#include "game/path/CurvePathController.h"
#include "game/people/AllyManager.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/AssetError.h"
#include "platform/core/BehaviourRegistry.h"
#include "platform/core/RegularFile.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"

namespace rl::game {

namespace {

namespace fs = std::filesystem;

constexpr const char* kLevelPrefix = "AccidentLevel";
// Must match the tags CameraController::InitCameras compares with, or a level could pass here and
// still lack a camera in play.
constexpr const char* kCameraTags[] = {"CameraAccidentMain", "CameraAccidentPoint1",
                                       "CameraAccidentPoint3"};

// Parent first, then each child's whole subtree, so problems within a file come out in hierarchy
// order.
void Visit(const SceneObject& object, const std::function<void(const SceneObject&)>& visit) {
  visit(object);
  for (const auto& child : object.Children()) Visit(*child, visit);
}

/// The checks of one loaded file.
class FileCheck {
 public:
  // Keeps references to the caller's resources, animations and problem list, so it must not
  // outlive the Check call that made it.
  FileCheck(const Resources& resources, AnimationLibrary& animations, std::string file,
            std::vector<AssetProblem>& problems)
      : resources_(resources),
        animations_(animations),
        file_(std::move(file)),
        problems_(problems) {}

  // A null object means the file as a whole is at fault; the path then stays empty and ToString
  // leaves that part out.
  void Report(const SceneObject* object, std::string field, std::string problem) {
    problems_.push_back(
        AssetProblem{file_, object != nullptr ? AccidentController::PathOf(*object) : std::string(),
                     std::move(field), std::move(problem)});
  }

  /// What any behaviour of any file needs to work: the rules its fields carry, then what lies
  /// between objects and files.
  void Behaviours(const SceneObject& object) {
    for (const auto& behaviour : object.Behaviours()) {
      const TypeInfo& type = behaviour->GetType();
      for (const FieldInfo& field : type.Fields()) {
        if (auto broken = field.BrokenRule(*behaviour))
          Report(&object, type.Name() + "." + field.name, *broken);
      }
    }
    for (auto* accident : object.GetComponents<AccidentController>()) {
      LineInReach(object, accident->GetType().Name());
    }
    if (object.GetComponent<NewAccidentController>() != nullptr)
      LineInReach(object, "NewAccidentController");
    if (auto* renderer = object.GetComponent<MeshRenderer>();
        renderer && renderer->primitive == MeshPrimitive::Mesh &&
        !fs::exists(resources_.AssetsDir() / (renderer->mesh + ".obj"))) {
      Report(&object, "MeshRenderer.mesh", "no mesh file \"" + renderer->mesh + ".obj\"");
    }
    if (auto* animator = object.GetComponent<Animator>()) Controller(object, animator->controller);
  }

  /// What the level loader, the game flow and the cameras expect of a level template.
  void Level(const SceneObject& root) {
    const auto needs = [&](const Behaviour* found, const char* type) {
      if (found == nullptr)
        Report(&root, type, "missing: every level needs one on an active object");
    };
    needs(root.GetComponentInChildren<AllyManager>(), "AllyManager");
    needs(root.GetComponentInChildren<CurvePathController>(), "CurvePathController");
    needs(root.GetComponentInChildren<AccidentTrigger>(), "AccidentTrigger");
    needs(root.GetComponentInChildren<CameraController>(), "CameraController");
    const auto cameras = root.GetComponentsInChildren<VirtualCamera>();
    for (const char* tag : kCameraTags) {
      const bool found = std::any_of(cameras.begin(), cameras.end(), [&](const VirtualCamera* c) {
        return c->Owner().Tag() == tag;
      });
      if (!found)
        Report(&root, "VirtualCamera.tag", std::string("no camera tagged \"") + tag + "\"");
    }
  }

 private:
  // The accident resets its line through the line found on its own object or below it.
  void LineInReach(const SceneObject& object, const std::string& type) {
    // Stricter than the line check in Level: a line elsewhere in the level satisfies that one, but
    // this search starts at the accident's own object.
    if (object.GetComponentInChildren<CurvePathController>() == nullptr) {
      Report(&object, type + ".curvePathController",
             "no rescue line on the accident's object or below it, where its reset looks");
    }
  }

  // Read as the animator will read it, clips included.
  void Controller(const SceneObject& object, const std::string& name) {
    try {
      // The result is dropped, since only a failure to load matters here. Catching the error turns
      // it into a problem of this object and lets the remaining checks run.
      animations_.Controller(name);
    } catch (const AssetError& e) {
      const std::string field = e.field.empty() ? std::string() : e.field + ": ";
      Report(&object, "Animator.controller", e.file + ": " + field + e.problem);
    }
  }

  const Resources& resources_;
  AnimationLibrary& animations_;
  std::string file_;
  std::vector<AssetProblem>& problems_;
};

/// The problem a file that failed to load gives. A prefab it includes may be the one at fault:
/// say which.
AssetProblem LoadProblem(const std::string& file, const AssetError& e) {
  const std::string where = e.file != file ? e.file + ": " : std::string();
  return AssetProblem{file, e.objectPath, e.field, where + e.problem};
}

/// Every check of one loaded file's objects; a level's own checks too.
void CheckLoaded(FileCheck& check, const Template& loaded, bool isLevel) {
  if (isLevel) {
    // What the loader skips, the checker reports in the same words.
    if (auto fault = LevelManager::Unplayable(loaded)) {
      check.Report(loaded.roots.empty() ? nullptr : &loaded.Root(), "level", *fault);
    }
  }
  for (const auto& root : loaded.roots) {
    Visit(*root, [&](const SceneObject& object) { check.Behaviours(object); });
    if (isLevel) check.Level(*root);
  }
}

}  // namespace

std::string AssetProblem::ToString() const {
  std::string line = file + ": ";
  if (!object.empty()) line += object + ": ";
  if (!field.empty()) line += field + ": ";  // a file that cannot be read has no field at fault
  return line + problem;
}

AssetChecker::AssetChecker(std::filesystem::path assetsDir) : assetsDir_(std::move(assetsDir)) {}

std::vector<AssetProblem> AssetChecker::Check() {
  std::vector<AssetProblem> problems;
  filesChecked_ = 0;
  BehaviourRegistry registry;
  RegisterGameBehaviours(registry);
  Resources resources(assetsDir_, registry);
  AnimationLibrary animations(resources);  // a controller or clip is read once for every user

  std::vector<std::string> names;  // asset names, "levels/AccidentLevel1"
  for (const char* folder : {"scenes", "prefabs", "levels"}) {
    const fs::path dir = assetsDir_ / folder;
    if (!fs::is_directory(dir)) continue;
    for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator();
         ++it) {
      // Whatever bears an asset's name is checked: a folder, a pipe or a device there is what
      // the game would trip over, and loading it says so without reading it.
      if (it->path().extension() != ".json") continue;
      if (it->is_directory()) it.disable_recursion_pending();
      // By the name it bears: a link is followed only when the file is loaded.
      names.push_back(
          it->path().lexically_relative(assetsDir_).replace_extension().generic_string());
    }
  }
  std::sort(names.begin(), names.end());

  std::map<int, std::string> levels;  // template number -> asset name
  for (const std::string& name : names) {
    const std::string file = name + ".json";
    ++filesChecked_;
    FileCheck check(resources, animations, file, problems);
    const std::string base = fs::path(name).filename().string();
    const bool isLevel = name.starts_with("levels/") && base.starts_with(kLevelPrefix);
    if (isLevel) {
      const std::string digits = base.substr(std::string(kLevelPrefix).size());
      const bool plain = !digits.empty() && digits.size() < 9 && digits[0] != '0' &&
                         std::all_of(digits.begin(), digits.end(), ::isdigit);
      if (plain) {
        levels[std::stoi(digits)] = file;
      } else {
        check.Report(nullptr, "name", "a level template is named AccidentLevel and its number");
      }
    }
    std::shared_ptr<const Template> loaded;
    try {
      loaded = resources.Load(name);
    } catch (const AssetError& e) {
      problems.push_back(LoadProblem(file, e));
      continue;
    }
    CheckLoaded(check, *loaded, isLevel);
    resources.ReleaseUnused();
  }

  // The loader counts templates from 1 up to the first gap: nothing after a gap is ever played.
  std::optional<int> missing;
  int expected = 1;
  for (const auto& [number, file] : levels) {
    if (!missing && number != expected) missing = expected;
    if (missing) {
      problems.push_back(AssetProblem{file, "", "name",
                                      "numbering has a gap: AccidentLevel" +
                                          std::to_string(*missing) +
                                          " is missing, so this level is never played"});
    }
    expected = number + 1;
  }
  if (levels.empty()) problems.push_back(AssetProblem{"levels", "", "name", "no level templates"});
  return problems;
}

std::vector<AssetProblem> AssetChecker::CheckLevel(std::string_view text, const std::string& file) {
  std::vector<AssetProblem> problems;
  filesChecked_ = 1;
  BehaviourRegistry registry;
  RegisterGameBehaviours(registry);
  Resources resources(assetsDir_, registry);
  AnimationLibrary animations(resources);
  LevelManager::UseLevelAlone(resources, AssetText{file, std::string(text)});
  FileCheck check(resources, animations, file, problems);
  std::shared_ptr<const Template> loaded;
  try {
    loaded = resources.Load(LevelManager::kLevelAloneName);
  } catch (const AssetError& e) {
    problems.push_back(LoadProblem(file, e));
    return problems;
  }
  CheckLoaded(check, *loaded, true);
  return problems;
}

std::vector<AssetProblem> AssetChecker::CheckLevelFile(const std::filesystem::path& path) {
  const std::string file = path.string();
  std::string text;
  try {
    text = ReadWholeFile(path, file, Resources::kMaxFileBytes, "no such file");
  } catch (const AssetError& e) {
    filesChecked_ = 1;
    return {LoadProblem(file, e)};
  }
  return CheckLevel(text, file);
}

}  // namespace rl::game
