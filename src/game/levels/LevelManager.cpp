#include "game/levels/LevelManager.h"

#include "game/accidents/AccidentController.h"
#include "game/accidents/AccidentTrigger.h"
#include "game/flow/GameController.h"
#include "game/levels/CameraController.h"
#include "game/path/CurvePathController.h"
#include "game/people/AllyManager.h"
#include "platform/core/AssetError.h"
#include "platform/core/Engine.h"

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
  resources.ReleaseUnused();
  return n - 1;
}

void LevelManager::LoadCurrentLevel() {
  if (GameController::PlayerData) currentLevel = GameController::PlayerData->currentLevel;
  int level = currentLevel;
  if (level < 1 || level > maxExistingLevelTemplate) {
    // The number stays as recorded; only the template is drawn.
    level = GetEngine().GetRandom().Range(1, maxExistingLevelTemplate + 1);
  }
  LoadLevel(level);
}

void LevelManager::LoadNextLevel() {
  int level = currentLevel;
  if (level < 1 || level > maxExistingLevelTemplate) {
    // Past the last template a random one from the sixth on is played. With fewer than six
    // templates that range is empty: then every template may be drawn, which keeps the game
    // going with variety rather than repeating one level.
    const int first =
        maxExistingLevelTemplate >= kFirstReplayedTemplate ? kFirstReplayedTemplate : 1;
    level = GetEngine().GetRandom().Range(first, maxExistingLevelTemplate + 1);
  }
  LoadLevel(level);
  if (GameController::Instance != nullptr) GameController::Instance->ResetLevel();
}

bool LevelManager::LoadLevel(int level) {
  previousLevelInstance = currentLevelInstance;
  const std::string name = LevelNamePrefix + std::to_string(level);
  Resources& resources = GetEngine().GetResources();
  if (!resources.Exists(TemplateName(level))) return false;
  std::shared_ptr<const Template> source;
  try {
    source = resources.Load(TemplateName(level));
  } catch (const AssetError& e) {
    // A broken template is refused like a missing one, but said so: it names file and field.
    GetEngine().GetLog().Write(e.what());
    return false;
  }
  if (source->roots.empty()) return false;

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
