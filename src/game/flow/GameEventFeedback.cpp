#include "game/flow/GameEventFeedback.h"

#include "game/hero/PlayerController.h"
#include "game/levels/CameraShaker.h"
#include "platform/camera/CameraBrain.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Scene.h"
#include "platform/ui/ScreenFlash.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(GameEventFeedback)

void GameEventFeedback::Describe(FieldList<GameEventFeedback>& f) {
  f.Field("levelCompletedEffect", &GameEventFeedback::levelCompletedEffect)
      .Field("playerDieEffect", &GameEventFeedback::playerDieEffect)
      .Field("levelCompletedOffset", &GameEventFeedback::levelCompletedOffset);
}

void GameEventFeedback::OnCreate() {
  // Room for both effects, so that keeping their references does not grow the list in play.
  copies_.reserve(2);
  FillReserves();
}

void GameEventFeedback::FillReserves() {
  celebration_.Fill(GetScene(), levelCompletedEffect);
  crash_.Fill(GetScene(), playerDieEffect);
}

void GameEventFeedback::Celebrate() {
  Spawn(celebration_, levelCompletedEffect, levelCompletedOffset);
}

void GameEventFeedback::Crash() {
  Spawn(crash_, playerDieEffect, Vec3(0.0f));
}

void GameEventFeedback::ClearEffects() {
  for (const Ref<SceneObject>& copy : copies_) {
    // A copy that timed out is already gone or going: the reference reads null or pending.
    if (SceneObject* object = copy.Get(); object != nullptr && !object->IsDestroyPending()) {
      GetScene().Destroy(*object);
    }
  }
  copies_.clear();
  // The failure panel takes RETRY the moment the accident hits, well within the half second a
  // crash shakes and flashes; whoever started them, they belong to the level just left.
  const auto* brain = GetScene().FindObjectOfType<CameraBrain>();
  if (auto* shaker = brain ? brain->GetComponent<CameraShaker>() : nullptr) shaker->StopShaking();
  if (auto* flash = GetScene().FindObjectOfType<ScreenFlash>()) flash->Clear();
  FillReserves();
}

void GameEventFeedback::Spawn(CopyReserve& reserve, const TemplateRef& effect, const Vec3& offset) {
  const PlayerController* hero = PlayerController::Instance;
  if (!effect || hero == nullptr) return;
  // Those that timed out are dropped, so a game played for long keeps the list short.
  std::erase_if(copies_, [](const Ref<SceneObject>& copy) { return copy.Get() == nullptr; });
  copies_.emplace_back(reserve.Instantiate(
      GetScene(), effect, hero->GetTransform().Position() + offset, Quat(1.0f, 0.0f, 0.0f, 0.0f)));
}

}  // namespace rl::game
