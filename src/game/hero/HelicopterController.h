#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace rl::game {

/// A rescue helicopter, hidden until a binding in the scene (a button, an animation event)
/// calls SavePrivateRyan: it then flies to the landing pad, hovers over it and flies back to
/// where it started, hiding again. The flight runs on game time, so slow motion slows it.
class HelicopterController : public Behaviour {
  RL_BEHAVIOUR(HelicopterController, Behaviour)
 public:
  static void Describe(FieldList<HelicopterController>& f);
  static void RegisterActions();

  /// World position at the first frame, where every flight ends.
  Vec3 startPos{0.0f};

  /// Shows the helicopter and starts one flight to the object tagged "LandingPad" and back
  /// (6.5 seconds of game time: in to the hover, a stay there, up and home). A second call starts a
  /// second flight beside the first.
  void SavePrivateRyan();

  void OnFirstFrame() override;
};

}  // namespace rl::game
