#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace rl::game {

/// Tells the player, on its label, that this copy of the game does not save while another one
/// holds the data folder: another window on the desktop, another tab in the browser. Every
/// `retrySeconds` of real time it tries the folder again; once the other copy has quit, this one
/// takes the progress over (GameController::TakeOverProgress), reads the settings again (the
/// other copy may have changed them) and the label goes blank. A browser tab can also lose the
/// folder to another tab (its lease ran out while it was frozen): the label then shows again.
/// Without it a second copy would throw every win away with nothing on the screen to say so.
class ProgressNotice : public Behaviour {
  RL_BEHAVIOUR(ProgressNotice, Behaviour)
 public:
  static void Describe(FieldList<ProgressNotice>& f);

  std::string otherWindowText = "Open in another window: progress is not saved here";
  std::string otherTabText = "Playing in another tab: progress is kept there";
  float retrySeconds = 1.0f;

  void OnEnable() override;
  void Update() override;

 private:
  void Show(bool shown);
  float sinceTry_ = 0.0f;
  bool shown_ = false;
};

}  // namespace rl::game
