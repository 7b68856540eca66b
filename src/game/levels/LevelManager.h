#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/FieldTraits.h"

namespace rl::game {

class AccidentController;
class AccidentTrigger;
class AllyManager;
class CameraController;
class CurvePathController;

/// Counts the level templates on creation, turns a level number into a template, replaces the
/// live level instance with a fresh copy of it and keeps the registry of the five components of
/// the live instance that the rest of the game talks to.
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
  /// leaves everything as it was when there is no such template. False then.
  bool LoadLevel(int level);
  /// The number of templates numbered consecutively from 1.
  std::int32_t CheckLastExistingLevelTemplate();

  void OnCreate() override;
  void OnDestroy() override;

  /// Asset name of a template: "levels/AccidentLevel3".
  std::string TemplateName(int level) const;

 private:
  std::int32_t currentLevel = 1;
  Ref<SceneObject> previousLevelInstance;
  Ref<SceneObject> currentLevelInstance;
  Ref<AccidentController> currentAccidentController;
  Ref<AllyManager> currentAllyManager;
  Ref<CurvePathController> currentCurvePathController;
  Ref<AccidentTrigger> currentAccidentTrigger;
  Ref<CameraController> currentCameraController;
};

}  // namespace rl::game
