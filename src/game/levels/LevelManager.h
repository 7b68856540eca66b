#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace rl {
class Resources;
struct AssetText;
}  // namespace rl

namespace rl::game {

class AccidentController;
class AccidentTrigger;
class AllyManager;
class CameraController;
class CurvePathController;

/// Counts the level templates on creation, turns a level number into a template, replaces the
/// live level instance with a fresh copy of it and keeps the registry of the five components of
/// the live instance that the rest of the game talks to.
///
/// A template that cannot be played (it fails to load or holds no accident) never leaves the
/// player on an empty level: it is skipped for the next good one, with a log line naming the
/// file and the fault, and the level number stays. When no template is good the loader says so
/// once and stops trying.
class LevelManager : public Behaviour {
  RL_BEHAVIOUR(LevelManager, Behaviour)
 public:
  static void Describe(FieldList<LevelManager>& f);

  static inline LevelManager* Instance = nullptr;

  /// Templates are "levels/" + prefix + number in the assets.
  std::string LevelNamePrefix = "AccidentLevel";
  /// Templates numbered 1, 2, ... without a gap; set on creation.
  std::int32_t maxExistingLevelTemplate = 1;

  int CurrentLevel() const { return currentLevel; }
  void CurrentLevel(int level) { currentLevel = level; }

  AccidentController* CurrentAccidentController() const;
  AllyManager* CurrentAllyManager() const;
  CurvePathController* CurrentCurvePathController() const;
  AccidentTrigger* CurrentAccidentTrigger() const;
  CameraController* CurrentCameraController() const;
  SceneObject* CurrentLevelInstance() const { return currentLevelInstance.Get(); }

  /// Loads the level the progress record names (a drawn template when it names none).
  void LoadCurrentLevel();
  /// Loads the level for the already advanced number and resets it.
  void LoadNextLevel();
  /// Replaces the live instance with a copy of template `level` and refreshes the registry;
  /// leaves everything as it was when there is no such template, or one that cannot be played
  /// (logged, naming the file). False then.
  bool LoadLevel(int level);
  /// Why the template cannot be played, or nothing when it can: it holds no object, no accident
  /// of either family on an active object, or a rescue line without its three points.
  static std::optional<std::string> Unplayable(const Template& level);
  /// The name a level played or checked alone takes: the first of the default numbering.
  static constexpr const char* kLevelAloneName = "levels/AccidentLevel1";
  /// Makes `level` the one level template of `resources`, in place of the assets' levels.
  static void UseLevelAlone(Resources& resources, AssetText level);
  /// The number of templates numbered consecutively from 1.
  std::int32_t CheckLastExistingLevelTemplate();

  void OnCreate() override;
  void OnDestroy() override;

  /// Asset name of a template: "levels/AccidentLevel3".
  std::string TemplateName(int level) const;

 private:
  /// Loads the first playable template of `from`, `from` + 1, ... `last`, then `first`, ...
  /// `from` - 1; false when none is.
  bool LoadFirstPlayable(int from, int first, int last);
  /// Says, once, that no template can be played.
  void GiveUp();

  std::int32_t currentLevel = 1;
  std::set<int> unplayable_;  ///< templates found broken this run, not read again
  bool gaveUp_ = false;
  Ref<SceneObject> previousLevelInstance;
  Ref<SceneObject> currentLevelInstance;
  Ref<AccidentController> currentAccidentController;
  Ref<AllyManager> currentAllyManager;
  Ref<CurvePathController> currentCurvePathController;
  Ref<AccidentTrigger> currentAccidentTrigger;
  Ref<CameraController> currentCameraController;
};

}  // namespace rl::game
