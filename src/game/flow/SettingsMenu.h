#pragma once

#include "game/progress/SettingsFile.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace rl {
class Image;
class Text;
}  // namespace rl

namespace rl::game {

/// The player's sound and vibration switches in the settings panel: read from the settings file
/// on creation (and again when this copy takes the data folder over from another) and applied
/// at once, and written back each time a switch is pressed. It sits on
/// an object that is always live (the overlay), since the panel itself is mostly hidden.
class SettingsMenu : public Behaviour {
  RL_BEHAVIOUR(SettingsMenu, Behaviour)
 public:
  static void Describe(FieldList<SettingsMenu>& f);
  /// Offers the switches' operations to buttons in data.
  static void RegisterActions();

  Ref<Text> soundCaption;
  Ref<Image> soundSwitch;
  Ref<Text> vibrationCaption;
  Ref<Image> vibrationSwitch;
  Color onColor{0.180f, 0.525f, 0.871f, 1.0f};   ///< a switch that is on
  Color offColor{0.584f, 0.647f, 0.651f, 1.0f};  ///< a switch that is off

  const PlayerSettings& Settings() const { return settings_; }
  void ToggleSound();
  void ToggleVibration();
  /// Reads the settings file again and applies it: another copy of the game may have changed it
  /// while this one waited for the data folder.
  void ReadAgain();

  void OnCreate() override;

 private:
  /// Hands the switches to the sound and the vibration motor, and shows them.
  void Apply();
  void Changed();

  PlayerSettings settings_;
};

}  // namespace rl::game
