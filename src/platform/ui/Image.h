#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace rl {

/// A filled rectangle with rounded corners: panels, backgrounds, the joystick's rings, buttons.
class Image final : public Behaviour {
  RL_BEHAVIOUR(Image, Behaviour)
 public:
  static void Describe(FieldList<Image>& f);

  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  float cornerRadius = 0.0f;  ///< canvas units; half the shorter side makes a circle or pill
  bool raycastTarget = true;  ///< catches the pointer, so controls beneath get nothing
};

}  // namespace rl
