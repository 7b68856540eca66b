/*
 * Docks a card at one screen edge when it is enabled and tweens it in from beyond that edge.
 * OnEnable takes a scene position from CrashPoint, has InLowerHalf place it in the camera's view,
 * then sets anchors, pivot and start position before the tween begins. The tween handle is kept so
 * that a later enable or disable can stop a slide still running.
 */
#include "game/flow/CrashClearPanel.h"

#include <cmath>

#include "game/hero/PlayerController.h"
#include "game/levels/LevelManager.h"
#include "game/people/Ally.h"
#include "game/people/AllyManager.h"
#include "platform/camera/Camera.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(CrashClearPanel)

void CrashClearPanel::Describe(FieldList<CrashClearPanel>& f) {
  f.Field("topMargin", &CrashClearPanel::topMargin)
      .Field("bottomMargin", &CrashClearPanel::bottomMargin)
      .Field("slideSeconds", &CrashClearPanel::slideSeconds);
}

bool CrashClearPanel::CrashPoint(Vec3& out) {
  const LevelManager* levels = LevelManager::Instance;
  if (const AllyManager* people = levels ? levels->CurrentAllyManager() : nullptr) {
    // The first hit person in list order gives the point, whichever of them was hit first in time.
    for (const Ref<AllyController>& ally : people->allys) {
      if (ally && ally->WasHit()) {
        out = ally->GetTransform().Position();
        return true;
      }
    }
  }
  if (const PlayerController* hero = PlayerController::Instance) {
    out = hero->GetTransform().Position();
    return true;
  }
  return false;
}

bool CrashClearPanel::InLowerHalf(const Vec3& point) const {
  const Camera* camera = Camera::Main(GetScene());
  // Without a camera the answer is true, which docks the card at the top.
  if (camera == nullptr) return true;
  const Transform& eye = camera->GetTransform();
  // The camera looks along its local +z; up on the screen is its local +y.
  const Vec3 d = glm::inverse(eye.Rotation()) * (point - eye.Position());
  // The sign of d.y is enough, because distance scales a point's height on the screen but never
  // flips it. A point level with or behind the eye counts as lower.
  return d.y < 0.0f || d.z <= 0.0f;
}

void CrashClearPanel::OnEnable() {
  RectTransform* card = GetComponent<RectTransform>();
  if (card == nullptr) return;
  Vec3 crash;
  // The short circuit matters: crash is left unset when CrashPoint returns false.
  const bool top = !CrashPoint(crash) || InLowerHalf(crash);
  card->anchorMin = card->anchorMax = Vec2(0.5f, top ? 1.0f : 0.0f);
  card->pivot = Vec2(0.5f, top ? 1.0f : 0.0f);
  // Height grows upward, so the default margins rest the card at -200 from the top or 60 from the
  // bottom.
  const float rest = top ? -topMargin : bottomMargin;
  // From just past its edge, so that it never crosses the half of the screen it keeps clear.
  const float outside = top ? card->size.y : -card->size.y;
  card->SetAnchoredPosition(Vec2(0.0f, outside));
  slide_.Kill();
  // The tween's lambdas hold a Ref and test it, since the card may be gone when they run.
  Ref<RectTransform> target = card;
  slide_ = Tween::Float(
               GetScene(), [target] { return target ? target->AnchoredPosition().y : 0.0f; },
               [target](float y) {
                 if (target) target->SetAnchoredPosition(Vec2(0.0f, y));
               },
               rest, slideSeconds)
               .SetUpdate(true);
  slide_.SetLink(Owner());
}

void CrashClearPanel::OnDisable() {
  slide_.Kill();
}

}  // namespace rl::game
