/*
 * Keeps the sound and vibration settings in step between the settings file, the running systems
 * and the two switches on screen. Loading and toggling both change settings_ and then go through
 * Apply, which pushes the whole state out again. Only a toggle goes on to write the file.
 */
#include "game/flow/SettingsMenu.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldTraits.h"
#include "platform/input/Vibration.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiAction.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(SettingsMenu)

namespace {
// Caption and knob are each optional, so a switch may have one without the other. With "SOUND" and
// on set, the caption reads "SOUND: ON".
void Show(Text* caption, Image* knob, const char* what, bool on, const Color& onColor,
          const Color& offColor) {
  if (caption != nullptr) caption->SetText(std::string(what) + (on ? ": ON" : ": OFF"));
  if (knob != nullptr) knob->color = on ? onColor : offColor;
}
}  // namespace

void SettingsMenu::Describe(FieldList<SettingsMenu>& f) {
  f.Field("soundCaption", &SettingsMenu::soundCaption)
      .Field("soundSwitch", &SettingsMenu::soundSwitch)
      .Field("vibrationCaption", &SettingsMenu::vibrationCaption)
      .Field("vibrationSwitch", &SettingsMenu::vibrationSwitch)
      .Field("onColor", &SettingsMenu::onColor)
      .Field("offColor", &SettingsMenu::offColor);
}

void SettingsMenu::RegisterActions() {
  // Data refers to the methods by these strings, so renaming one breaks the buttons that use it.
  UiActions::Register<SettingsMenu>("ToggleSound", &SettingsMenu::ToggleSound);
  UiActions::Register<SettingsMenu>("ToggleVibration", &SettingsMenu::ToggleVibration);
}

void SettingsMenu::OnCreate() {
  ReadAgain();
}

void SettingsMenu::ReadAgain() {
  // Replaces both settings at once with what the file holds; nothing is written back on this path.
  settings_ = SettingsFile::Load(GetEngine());
  Apply();
}

void SettingsMenu::ToggleSound() {
  settings_.sound = !settings_.sound;
  Changed();
}

void SettingsMenu::ToggleVibration() {
  settings_.vibration = !settings_.vibration;
  Changed();
}

void SettingsMenu::Changed() {
  Apply();
  SettingsFile::Save(GetEngine(), settings_);
}

void SettingsMenu::Apply() {
  Engine& engine = GetEngine();
  // A system the engine does not have is skipped, while the switches are still drawn from
  // settings_.
  if (auto* audio = engine.FindSystem<AudioSystem>()) audio->SetSoundOn(settings_.sound);
  if (auto* vibration = engine.FindSystem<Vibration>()) vibration->SetEnabled(settings_.vibration);
  Show(soundCaption.Get(), soundSwitch.Get(), "SOUND", settings_.sound, onColor, offColor);
  Show(vibrationCaption.Get(), vibrationSwitch.Get(), "VIBRATION", settings_.vibration, onColor,
       offColor);
}

}  // namespace rl::game
