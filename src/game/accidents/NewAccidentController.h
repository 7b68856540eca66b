#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace rl::game {

class CurvePathController;

/// The shared half of a split accident: the stage protocol, of which only the reset does
/// anything (normal speed, the main view, the rescue line hidden and re-centred). The moving
/// object carries its own stages (NewAccidentObject). Not an AccidentController: the level
/// registry never finds it, so a level that uses it calls its operations itself.
class NewAccidentController : public Behaviour {
  RL_BEHAVIOUR(NewAccidentController, Behaviour)
 public:
  Ref<CurvePathController> curvePathController;

  virtual void InitObjects() {}
  virtual void StartAccident() {}
  virtual void AccidentNear() {}
  virtual void AccidentFinished() {}
  virtual void ResetPositions();

  void OnCreate() override;
};

}  // namespace rl::game
