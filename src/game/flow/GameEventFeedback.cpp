#include "game/flow/GameEventFeedback.h"

#include "game/flow/GameController.h"
#include "game/hero/PlayerController.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(GameEventFeedback)

void GameEventFeedback::Describe(FieldList<GameEventFeedback>& f) {
  f.Field("levelCompletedEffect", &GameEventFeedback::levelCompletedEffect)
      .Field("playerDieEffect", &GameEventFeedback::playerDieEffect)
      .Field("levelCompletedOffset", &GameEventFeedback::levelCompletedOffset);
}

void GameEventFeedback::OnEnable() {
  subscription_ = GameController::OnGameEvent.Subscribe([this](GameEvent e) { OnGameEvent(e); });
}

void GameEventFeedback::OnDisable() {
  GameController::OnGameEvent.Unsubscribe(subscription_);
  subscription_ = 0;
}

void GameEventFeedback::OnGameEvent(GameEvent gameEvent) {
  if (gameEvent != GameEvent::LevelCompleted && gameEvent != GameEvent::PlayerDie) return;
  // Several people hit at once, or a completion found twice, are one moment told twice: the
  // game controller has already changed its flags by now, so the moment is told by the clock.
  const double now = GetEngine().GetTime().UnscaledElapsed();
  double& last = gameEvent == GameEvent::LevelCompleted ? lastWin_ : lastDeath_;
  if (now - last < kSameMomentSeconds) return;
  last = now;
  if (gameEvent == GameEvent::LevelCompleted) {
    Spawn(levelCompletedEffect, levelCompletedOffset);
  } else {
    Spawn(playerDieEffect, Vec3(0.0f));
  }
}

void GameEventFeedback::ClearEffects() {
  for (const Ref<SceneObject>& copy : copies_) {
    // A copy that timed out is already gone or going: the reference reads null or pending.
    if (SceneObject* object = copy.Get(); object != nullptr && !object->IsDestroyPending()) {
      GetScene().Destroy(*object);
    }
  }
  copies_.clear();
}

void GameEventFeedback::Spawn(const TemplateRef& effect, const Vec3& offset) {
  const PlayerController* hero = PlayerController::Instance;
  if (!effect || hero == nullptr) return;
  // Those that timed out are dropped, so a panel left up for long keeps the list short.
  std::erase_if(copies_, [](const Ref<SceneObject>& copy) { return copy.Get() == nullptr; });
  copies_.emplace_back(&GetScene().Instantiate(
      *effect.Root(), hero->GetTransform().Position() + offset, Quat(1.0f, 0.0f, 0.0f, 0.0f)));
}

}  // namespace rl::game
