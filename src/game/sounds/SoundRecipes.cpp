#include "game/sounds/SoundRecipes.h"

#include <array>

#include "platform/audio/SoundLibrary.h"
#include "platform/audio/SoundSynth.h"

namespace rl::game {

namespace {

// Peaks are shares of full scale and set the mix: the explosion is the loudest thing in the game,
// footsteps and the rolling loop sit well under the moments that matter.

SoundClip Click() {
  return SoundSynth(0.06f)
      .Tone(Waveform::Triangle, {1800.0f, 1100.0f}, 1.0f, {0.001f, 0.0f, 0.05f})
      .Noise(FilterKind::HighPass, {3000.0f, 3000.0f}, 0.7f, 0.3f, {0.0005f, 0.0f, 0.015f})
      .Finish("Click", 0.4f);
}

SoundClip Tap() {
  // The first touch of a level: a bright upward blip that says "go".
  return SoundSynth(0.18f)
      .Tone(Waveform::Sine, {660.0f, 1320.0f}, 1.0f, {0.003f, 0.02f, 0.14f})
      .Tone(Waveform::Triangle, {1320.0f, 2640.0f}, 0.25f, {0.003f, 0.0f, 0.1f})
      .Finish("Tap", 0.5f);
}

SoundClip AccidentStart() {
  // A rising rush of air with a low horn under it: something has been set in motion.
  return SoundSynth(0.9f)
      .Noise(FilterKind::BandPass, {300.0f, 2400.0f}, 2.0f, 1.0f, {0.35f, 0.1f, 0.45f})
      .Tone(Waveform::Saw, {110.0f, 98.0f}, 0.25f, {0.05f, 0.3f, 0.5f})
      .Finish("AccidentStart", 0.55f);
}

SoundClip Rolling() {
  // A low rumble that swells and eases six times a second, like something heavy turning over;
  // made to loop.
  return SoundSynth(1.05f)
      .Noise(FilterKind::LowPass, {180.0f, 180.0f}, 1.2f, 1.0f, {0.0f, 2.0f, 0.1f}, 0.0f, 7)
      .Tone(Waveform::Triangle, {62.0f, 62.0f}, 0.35f, {0.0f, 2.0f, 0.1f}, 0.0f, 3.0f, 0.06f)
      .Noise(FilterKind::BandPass, {900.0f, 900.0f}, 3.0f, 0.12f, {0.0f, 2.0f, 0.1f}, 0.0f, 11)
      .Tremolo(6.0f, 0.45f)
      .Finish("Rolling", 0.3f, true, 0.08f);
}

SoundClip BlastRise() {
  // A blast's shock wave closing in: a buzzing saw over a hiss, both pulsing; made to loop, and
  // raised in level and pitch as the blast grows.
  return SoundSynth(1.0f)
      .Tone(Waveform::Saw, {196.0f, 196.0f}, 0.5f, {0.0f, 2.0f, 0.1f}, 0.0f, 5.0f, 0.02f)
      .Tone(Waveform::Sine, {98.0f, 98.0f}, 0.6f, {0.0f, 2.0f, 0.1f})
      .Noise(FilterKind::BandPass, {1400.0f, 1400.0f}, 2.0f, 0.3f, {0.0f, 2.0f, 0.1f}, 0.0f, 37)
      .Tremolo(8.0f, 0.35f)
      .Finish("BlastRise", 0.35f, true, 0.08f);
}

SoundClip SlowMotion() {
  // The cut into slow motion: a deep falling whoosh with a sub drop.
  return SoundSynth(1.1f)
      .Noise(FilterKind::LowPass, {5000.0f, 150.0f}, 1.5f, 1.0f, {0.02f, 0.1f, 0.95f}, 0.0f, 3)
      .Tone(Waveform::Sine, {320.0f, 45.0f}, 0.8f, {0.01f, 0.15f, 0.9f})
      .Finish("SlowMotion", 0.6f);
}

SoundClip Crash() {
  // Metal on metal: a hard noise hit with a handful of clanging partials ringing out.
  SoundSynth synth(0.9f);
  synth.Noise(FilterKind::BandPass, {3500.0f, 1200.0f}, 1.0f, 1.0f, {0.001f, 0.02f, 0.3f}, 0.0f, 5)
      .Noise(FilterKind::LowPass, {600.0f, 200.0f}, 1.0f, 0.8f, {0.001f, 0.0f, 0.25f}, 0.0f, 9);
  const std::array<float, 4> partials{523.0f, 1187.0f, 1730.0f, 2390.0f};
  for (std::size_t i = 0; i < partials.size(); ++i) {
    const float f = partials[i];
    synth.Tone(Waveform::Sine, {f, f * 0.97f}, 0.3f / static_cast<float>(i + 1),
               {0.001f, 0.0f, 0.8f - 0.12f * static_cast<float>(i)});
  }
  return synth.Finish("Crash", 0.85f);
}

SoundClip Explosion() {
  // A crack, a roar that darkens as it fades, and a sub thump that is felt as much as heard.
  return SoundSynth(1.8f)
      .Noise(FilterKind::LowPass, {6000.0f, 120.0f}, 0.8f, 1.0f, {0.002f, 0.05f, 1.6f}, 0.0f, 13)
      .Noise(FilterKind::HighPass, {2500.0f, 2500.0f}, 0.7f, 0.6f, {0.0005f, 0.0f, 0.08f}, 0.0f, 17)
      .Tone(Waveform::Sine, {90.0f, 28.0f}, 1.0f, {0.002f, 0.05f, 1.0f})
      .Finish("Explosion", 0.95f);
}

SoundClip Thrown() {
  // A person knocked off their feet: a dull body thud and a short falling cry-like chirp.
  return SoundSynth(0.4f)
      .Noise(FilterKind::LowPass, {500.0f, 150.0f}, 1.0f, 1.0f, {0.001f, 0.0f, 0.18f}, 0.0f, 21)
      .Tone(Waveform::Triangle, {520.0f, 190.0f}, 0.5f, {0.01f, 0.05f, 0.3f}, 0.02f, 9.0f, 0.04f)
      .Finish("Thrown", 0.7f);
}

SoundClip Footstep() {
  return SoundSynth(0.08f)
      .Noise(FilterKind::LowPass, {1100.0f, 400.0f}, 1.0f, 1.0f, {0.001f, 0.0f, 0.06f}, 0.0f, 29)
      .Tone(Waveform::Sine, {140.0f, 90.0f}, 0.4f, {0.001f, 0.0f, 0.05f})
      .Finish("Footstep", 0.3f);
}

SoundClip PickUp() {
  // Two quick rising notes: got one.
  return SoundSynth(0.25f)
      .Tone(Waveform::Triangle, {523.0f, 523.0f}, 1.0f, {0.003f, 0.04f, 0.08f})
      .Tone(Waveform::Triangle, {784.0f, 784.0f}, 1.0f, {0.003f, 0.05f, 0.12f}, 0.08f)
      .Finish("PickUp", 0.5f);
}

SoundClip Saved() {
  // A bright three-note chime as a person is set down safe.
  return SoundSynth(0.7f)
      .Tone(Waveform::Sine, {880.0f, 880.0f}, 1.0f, {0.002f, 0.0f, 0.4f})
      .Tone(Waveform::Sine, {1109.0f, 1109.0f}, 0.9f, {0.002f, 0.0f, 0.4f}, 0.07f)
      .Tone(Waveform::Sine, {1319.0f, 1319.0f}, 0.8f, {0.002f, 0.0f, 0.5f}, 0.14f)
      .Tone(Waveform::Sine, {2638.0f, 2638.0f}, 0.15f, {0.002f, 0.0f, 0.3f}, 0.14f)
      .Finish("Saved", 0.55f);
}

SoundClip Win() {
  // A rising major arpeggio that lands on a held chord with a shimmer.
  SoundSynth synth(1.6f);
  const std::array<float, 4> notes{523.0f, 659.0f, 784.0f, 1047.0f};
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const float at = 0.11f * static_cast<float>(i);
    const bool last = i + 1 == notes.size();
    const Envelope shape{0.005f, last ? 0.35f : 0.05f, last ? 1.0f : 0.35f};
    synth.Tone(Waveform::Square, {notes[i], notes[i]}, 0.25f, shape, at)
        .Tone(Waveform::Sine, {notes[i], notes[i]}, 0.8f, shape, at, last ? 5.5f : 0.0f, 0.006f);
  }
  synth.Tone(Waveform::Sine, {784.0f, 784.0f}, 0.4f, {0.01f, 0.35f, 1.0f}, 0.33f)
      .Tone(Waveform::Sine, {659.0f, 659.0f}, 0.4f, {0.01f, 0.35f, 1.0f}, 0.33f)
      .Noise(FilterKind::HighPass, {7000.0f, 7000.0f}, 0.7f, 0.08f, {0.3f, 0.2f, 0.8f}, 0.33f, 31);
  return synth.Finish("Win", 0.75f);
}

SoundClip Fail() {
  // Three falling notes, darker each time: the level is lost.
  SoundSynth synth(1.3f);
  const std::array<float, 3> notes{392.0f, 330.0f, 262.0f};
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const float at = 0.22f * static_cast<float>(i);
    const bool last = i + 1 == notes.size();
    synth
        .Tone(Waveform::Saw, {notes[i], last ? notes[i] * 0.94f : notes[i]}, 0.35f,
              {0.01f, 0.1f, last ? 0.8f : 0.25f}, at, last ? 5.0f : 0.0f, 0.01f)
        .Tone(Waveform::Sine, {notes[i] * 0.5f, notes[i] * 0.5f}, 0.6f,
              {0.01f, 0.1f, last ? 0.8f : 0.25f}, at);
  }
  return synth.Finish("Fail", 0.6f);
}

}  // namespace

void RegisterSoundRecipes() {
  SoundLibrary::AddRecipe("AccidentStart", AccidentStart);
  SoundLibrary::AddRecipe("BlastRise", BlastRise);
  SoundLibrary::AddRecipe("Click", Click);
  SoundLibrary::AddRecipe("Crash", Crash);
  SoundLibrary::AddRecipe("Explosion", Explosion);
  SoundLibrary::AddRecipe("Fail", Fail);
  SoundLibrary::AddRecipe("Footstep", Footstep);
  SoundLibrary::AddRecipe("PickUp", PickUp);
  SoundLibrary::AddRecipe("Rolling", Rolling);
  SoundLibrary::AddRecipe("Saved", Saved);
  SoundLibrary::AddRecipe("SlowMotion", SlowMotion);
  SoundLibrary::AddRecipe("Tap", Tap);
  SoundLibrary::AddRecipe("Thrown", Thrown);
  SoundLibrary::AddRecipe("Win", Win);
}

}  // namespace rl::game
