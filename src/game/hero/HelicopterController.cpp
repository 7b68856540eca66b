#include "game/hero/HelicopterController.h"

#include "platform/core/FieldTraits.h"
#include "platform/core/Scene.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UiAction.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(HelicopterController)

namespace {

// Scene units above the pad: where the helicopter hovers, and where it flies out.
constexpr float kHoverHeight = 6.0f;
constexpr float kApproachHeight = 20.0f;
// Game seconds of each leg of the flight. It comes straight in to the hover, in sight of the
// camera, and stays there a while: by way of a climb out of the picture first, the level's
// panel stood over the rescue before anything of it was seen.
constexpr float kFlyIn = 1.5f;
constexpr float kHover = 2.0f;
constexpr float kClimb = 1.0f;
constexpr float kFlyBack = 2.0f;

}  // namespace

void HelicopterController::Describe(FieldList<HelicopterController>&) {}

void HelicopterController::RegisterActions() {
  UiActions::Register<HelicopterController>("SavePrivateRyan",
                                            &HelicopterController::SavePrivateRyan);
}

void HelicopterController::OnFirstFrame() {
  startPos = GetTransform().Position();
  Owner().SetActive(false);
}

void HelicopterController::SavePrivateRyan() {
  SceneObject* pad = GetScene().FindWithTag("LandingPad");
  if (pad == nullptr) {
    // Nowhere to land: stay hidden rather than fly to the origin of the world.
    return;
  }
  Owner().SetActive(true);
  const Vec3 p = pad->GetTransform().Position();
  const Vec3 hover(p.x, p.y + kHoverHeight, p.z);
  const Vec3 high(hover.x, hover.y + kApproachHeight, hover.z);
  SceneObject& self = Owner();
  Sequence::Create(GetScene())
      .Append(Tween::Move(self, hover, kFlyIn))
      .AppendInterval(kHover)
      .Append(Tween::Move(self, high, kClimb))
      .Append(Tween::Move(self, startPos, kFlyBack))
      .OnComplete([&self] { self.SetActive(false); })
      .SetLink(self);
}

}  // namespace rl::game
