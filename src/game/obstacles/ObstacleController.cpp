#include "game/obstacles/ObstacleController.h"

#include "platform/core/FieldTraits.h"
#include "platform/core/Scene.h"
#include "platform/tween/Tween.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(ObstacleController)

void ObstacleController::Describe(FieldList<ObstacleController>& /*f*/) {}

void ObstacleController::Push() {
  pushed = true;
  // Nothing keeps this sequence, so a later push or a reset cannot stop it; it holds only a weak
  // reference, so an obstacle whose level was replaced meanwhile is simply left alone.
  Ref<ObstacleController> self(this);
  Sequence::Create(GetScene())
      .AppendInterval(1.0f)
      .AppendCallback([self] {
        if (ObstacleController* obstacle = self.Get()) obstacle->pushed = false;
      })
      .AppendInterval(2.0f)
      .AppendCallback([self] {
        if (ObstacleController* obstacle = self.Get()) obstacle->Owner().SetActive(false);
      });
}

}  // namespace rl::game
