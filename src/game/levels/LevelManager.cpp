#include "game/levels/LevelManager.h"

#include "game/accidents/AccidentController.h"
#include "game/accidents/AccidentTrigger.h"
#include "game/accidents/NewAccidentController.h"
#include "game/flow/GameController.h"
#include "game/levels/CameraController.h"
#include "game/path/CurvePathController.h"
#include "game/people/AllyManager.h"
#include "platform/core/AssetError.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldTraits.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(LevelManager)

namespace {
/// The first of the levels after the introduction: once the numbered templates are used up, the
/// draw starts here so the first five are not played again.
constexpr int kFirstReplayedTemplate = 6;
}  // namespace

void LevelManager::Describe(FieldList<LevelManager>& f) {
  f.Field("LevelNamePrefix", &LevelManager::LevelNamePrefix);
}

AccidentController* LevelManager::CurrentAccidentController() const {
  return currentAccidentController.Get();
}
AllyManager* LevelManager::CurrentAllyManager() const {
  return currentAllyManager.Get();
}
CurvePathController* LevelManager::CurrentCurvePathController() const {
  return currentCurvePathController.Get();
}
AccidentTrigger* LevelManager::CurrentAccidentTrigger() const {
  return currentAccidentTrigger.Get();
}
CameraController* LevelManager::CurrentCameraController() const {
  return currentCameraController.Get();
}

void LevelManager::OnCreate() {
  Instance = this;
  if (auto problem = Resources::CheckName(TemplateName(1))) {
    // Scene data: without a usable prefix no template can ever be found.
    GetEngine().GetLog().Write(Owner().Name() + ": LevelManager: field \"LevelNamePrefix\": \"" +
                               LevelNamePrefix + "\" makes no asset name: " + *problem);
  }
  maxExistingLevelTemplate = CheckLastExistingLevelTemplate();
}

void LevelManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

std::string LevelManager::TemplateName(int level) const {
  return "levels/" + LevelNamePrefix + std::to_string(level);
}

std::int32_t LevelManager::CheckLastExistingLevelTemplate() {
  Resources& resources = GetEngine().GetResources();
  std::int32_t n = 1;
  while (n < INT32_MAX && resources.Exists(TemplateName(n))) ++n;
  if (n < INT32_MAX && resources.Exists(TemplateName(n + 1))) {
    // The count stops at the gap, as it always has; the levels it hides are worth a line.
    GetEngine().GetLog().Write(TemplateName(n) +
                               ".json: missing, so the level templates after it (" +
                               TemplateName(n + 1) + ".json on) are never played");
  }
  resources.ReleaseUnused();
  return n - 1;
}

void LevelManager::LoadCurrentLevel() {
  if (GameController::PlayerData) currentLevel = GameController::PlayerData->currentLevel;
  const int level = currentLevel;
  const int last = maxExistingLevelTemplate;
  if (level >= 1 && level <= last && LoadFirstPlayable(level, level, last)) return;
  if (last < 1) return GiveUp();
  // The number stays as recorded; only the template is drawn.
  const int drawn = GetEngine().GetRandom().Range(1, last + 1);
  if (!LoadFirstPlayable(drawn, 1, last)) GiveUp();
}

void LevelManager::LoadNextLevel() {
  const int level = currentLevel;
  const int last = maxExistingLevelTemplate;
  if (!(level >= 1 && level <= last && LoadFirstPlayable(level, level, last))) {
    // Past the last template a random one from the sixth on is played. With fewer than six
    // templates that range is empty: then every template may be drawn, which keeps the game
    // going with variety rather than repeating one level.
    const int first = last >= kFirstReplayedTemplate ? kFirstReplayedTemplate : 1;
    const int drawn = last >= 1 ? GetEngine().GetRandom().Range(first, last + 1) : 0;
    // The first five come back only when every later one is broken.
    if (last < 1 ||
        (!LoadFirstPlayable(drawn, first, last) && !LoadFirstPlayable(1, 1, first - 1))) {
      GiveUp();
    }
  }
  if (GameController::Instance != nullptr) GameController::Instance->ResetLevel();
}

bool LevelManager::LoadFirstPlayable(int from, int first, int last) {
  for (int step = 0; step <= last - first; ++step) {
    const int level = first + (from - first + step) % (last - first + 1);
    if (!unplayable_.contains(level) && LoadLevel(level)) return true;
  }
  return false;
}

void LevelManager::GiveUp() {
  if (gaveUp_) return;
  gaveUp_ = true;
  const std::string folder =
      GetEngine().GetResources().PathOf(TemplateName(1)).parent_path().string();
  GetEngine().GetLog().Write(
      maxExistingLevelTemplate < 1
          ? folder + ": no level template (" + LevelNamePrefix +
                "1 is missing): no level can be played"
          : folder + ": none of the " + std::to_string(maxExistingLevelTemplate) +
                " level templates can be played (each is named above): no level is loaded");
}

std::optional<std::string> LevelManager::Unplayable(const Template& level) {
  if (level.roots.empty()) return "the template holds no object";
  const SceneObject& root = level.Root();
  if (root.GetComponentInChildren<AccidentController>() == nullptr &&
      root.GetComponentInChildren<NewAccidentController>() == nullptr) {
    return "no AccidentController or NewAccidentController on an active object: the level has "
           "no accident";
  }
  // Every reset puts the line's handle between its ends: a line without all three points
  // cannot be reset, so the level cannot be played.
  if (const auto* line = root.GetComponentInChildren<CurvePathController>();
      line != nullptr &&
      (line->Point1() == nullptr || line->Point2() == nullptr || line->Point3() == nullptr)) {
    return "the rescue line (CurvePathController) needs point1, point2 and point3";
  }
  return std::nullopt;
}

void LevelManager::UseLevelAlone(Resources& resources, AssetText level) {
  resources.ReplaceFolder("levels", {{kLevelAloneName, std::move(level)}});
}

bool LevelManager::LoadLevel(int level) {
  previousLevelInstance = currentLevelInstance;
  const std::string name = LevelNamePrefix + std::to_string(level);
  Resources& resources = GetEngine().GetResources();
  if (!resources.Exists(TemplateName(level))) return false;
  // A broken template is refused like a missing one, but said so, naming the file and the
  // fault: the game plays on with another level instead of leaving the player on an empty one.
  const auto refuse = [&](const std::string& fault) {
    unplayable_.insert(level);
    GetEngine().GetLog().Write(fault + "; the level is skipped");
    return false;
  };
  std::shared_ptr<const Template> source;
  try {
    source = resources.Load(TemplateName(level));
  } catch (const AssetError& e) {
    // A prefab it includes may be the file at fault: the line names the level first.
    const std::string file = TemplateName(level) + ".json";
    return refuse(e.file == file ? std::string(e.what()) : file + ": " + e.what());
  }
  if (auto fault = Unplayable(*source)) {
    return refuse(TemplateName(level) + ".json: " + *fault);
  }

  SceneObject& instance = GetScene().Instantiate(source->Root());
  currentLevelInstance = &instance;
  if (SceneObject* previous = previousLevelInstance.Get()) {
    // Switched off first: a destroyed object stays in the physics world until the end of the
    // frame, and this frame's physics steps come after the button press that loads a level. Both
    // levels stand on the same ground, so the old one (a blast still growing, a rolling ball)
    // would hit the new one's people before the player has touched it, and be drawn with it.
    previous->SetActive(false);
    GetScene().Destroy(*previous);
  }

  currentAccidentController = instance.GetComponentInChildren<AccidentController>();
  currentAllyManager = instance.GetComponentInChildren<AllyManager>();
  currentCurvePathController = instance.GetComponentInChildren<CurvePathController>();
  currentAccidentTrigger = instance.GetComponentInChildren<AccidentTrigger>();
  currentCameraController = instance.GetComponentInChildren<CameraController>();
  instance.SetName(name);
  return true;
}

}  // namespace rl::game
