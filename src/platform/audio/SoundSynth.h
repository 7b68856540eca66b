#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/SoundClip.h"

namespace rl {

/// A loudness shape over time: a linear rise, a hold at full level, then an exponential fall
/// that reaches -60 dB after `decay`. Seconds from the start of its layer.
struct Envelope {
  float attack = 0.005f;
  float hold = 0.0f;
  float decay = 0.3f;

  float At(float seconds) const;
};

/// A value that glides exponentially from `from` to `to` over a layer's length (Hz).
struct Sweep {
  float from = 440.0f;
  float to = 440.0f;

  float At(float fraction) const;
};

enum class Waveform { Sine, Triangle, Square, Saw };
enum class FilterKind { LowPass, BandPass, HighPass };

/// Builds a sound by adding layers of tones and filtered noise into a buffer, then shapes the
/// whole: every sound of the game is made this way, from nothing but numbers.
class SoundSynth {
 public:
  /// A sound of `seconds` at `sampleRate` samples per second.
  explicit SoundSynth(float seconds, int sampleRate = 22050);

  /// A tone whose pitch follows `frequency`, starting `start` seconds in and shaped by `shape`;
  /// `vibratoHz`/`vibratoDepth` wobble the pitch (depth as a share of the frequency).
  SoundSynth& Tone(Waveform wave, Sweep frequency, float gain, Envelope shape, float start = 0.0f,
                   float vibratoHz = 0.0f, float vibratoDepth = 0.0f);
  /// White noise through a resonant filter whose cutoff follows `cutoff`; `resonance` from 0.5
  /// (gentle) up to about 8 (ringing).
  SoundSynth& Noise(FilterKind filter, Sweep cutoff, float resonance, float gain, Envelope shape,
                    float start = 0.0f, std::uint32_t seed = 1);
  /// Multiplies the whole buffer by a wobble of `hz` between 1 - depth and 1.
  SoundSynth& Tremolo(float hz, float depth);

  /// The finished clip, scaled so its peak is `peak` of full scale. A loop gets its last
  /// `crossfadeSeconds` blended into its start, so the seam where it repeats makes no click.
  SoundClip Finish(std::string name, float peak, bool loop = false,
                   float crossfadeSeconds = 0.05f) const;

 private:
  float Seconds(std::size_t index) const { return static_cast<float>(index) / sampleRate_; }

  int sampleRate_;
  std::vector<float> buffer_;
};

}  // namespace rl
