#pragma once

#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundName.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace rl {

/// A sound that belongs to a scene object and is heard where the object is: an effect's bang when
/// the effect appears, a button's click. A loop plays until stopped or until its object goes.
class SoundSource final : public Behaviour {
  RL_BEHAVIOUR(SoundSource, Behaviour)
 public:
  static void Describe(FieldList<SoundSource>& f);

  SoundName sound;
  bool playOnEnable = false;     ///< starts each time the object becomes live
  bool positional = true;        ///< false: heard the same everywhere (buttons)
  bool followsTimeScale = true;  ///< slow motion slows it
  float gain = 1.0f;             ///< linear, 0 to 1

  /// Starts the sound; a loop already playing crossfades into a fresh start.
  void Play();
  void Stop();
  bool IsPlaying() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  AudioSystem* Audio() const;
  SoundHandle playing_;
};

}  // namespace rl
