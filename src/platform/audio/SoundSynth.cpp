/*
 * Synthesises sounds as sums of layers in one float buffer. Tone and Noise each add a layer,
 * taking its loudness from Envelope::At and its pitch or cutoff from Sweep::At; the sum may pass
 * full scale, since Finish rescales it to 16 bits. Tremolo acts on what the buffer holds when it
 * is called, so layers added later stay steady. Finish works on a copy and leaves the synth as it
 * was.
 */
#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rl {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// ln(1000): an exponential fall by this many e-folds is -60 dB.
constexpr float kSixtyDecibels = 6.9078f;

float Wave(Waveform wave, float phase) {
  // phase in [0, 1)
  switch (wave) {
    case Waveform::Sine:
      return std::sin(kTwoPi * phase);
    case Waveform::Triangle:
      return 1.0f - 4.0f * std::abs(phase - 0.5f);
    case Waveform::Square:
      return phase < 0.5f ? 1.0f : -1.0f;
    case Waveform::Saw:
      return 2.0f * phase - 1.0f;
  }
  return 0.0f;
}

/// xorshift32: the same noise on every run and machine.
float NextNoise(std::uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return static_cast<float>(state) / 2147483648.0f - 1.0f;
}

}  // namespace

// A zero attack or decay never reaches a division, because the earlier returns catch it. With
// attack 0.01, hold 0.1 and decay 0.4, the time 0.31 is halfway down the fall: exp(-3.45), about
// 0.032 or -30 dB.
float Envelope::At(float seconds) const {
  if (seconds < 0.0f) return 0.0f;
  if (seconds < attack) return seconds / attack;
  const float falling = seconds - attack - hold;
  if (falling <= 0.0f) return 1.0f;
  if (falling >= decay) return 0.0f;
  return std::exp(-kSixtyDecibels * falling / decay);
}

float Sweep::At(float fraction) const {
  // The ratio below needs both ends above zero; otherwise the glide is linear. From 100 to 400 the
  // midpoint is 200 by ratio, not 250.
  if (from <= 0.0f || to <= 0.0f) return from + (to - from) * fraction;
  return from * std::pow(to / from, fraction);
}

SoundSynth::SoundSynth(float seconds, int sampleRate)
    : sampleRate_(sampleRate),
      buffer_(static_cast<std::size_t>(std::max(seconds, 0.0f) * sampleRate), 0.0f) {}

SoundSynth& SoundSynth::Tone(Waveform wave, Sweep frequency, float gain, Envelope shape,
                             float start, float vibratoHz, float vibratoDepth) {
  const std::size_t first = static_cast<std::size_t>(std::max(start, 0.0f) * sampleRate_);
  // The sweep spans the rest of the buffer, not the envelope: the explosion's 90 to 28 Hz tone is
  // silent after 1.052 of 1.8 seconds, having fallen only to about 45 Hz.
  const float length = static_cast<float>(buffer_.size() - std::min(first, buffer_.size()));
  float phase = 0.0f;
  for (std::size_t i = first; i < buffer_.size(); ++i) {
    const float t = Seconds(i - first);
    const float level = shape.At(t);
    // A zero level during the rise, as at t = 0, must not end the layer; past the attack it means
    // the fall is over.
    if (level == 0.0f && t > shape.attack) break;
    float hz = frequency.At(static_cast<float>(i - first) / length);
    if (vibratoHz > 0.0f) hz *= 1.0f + vibratoDepth * std::sin(kTwoPi * vibratoHz * t);
    buffer_[i] += gain * level * Wave(wave, phase);
    // Adding up phase step by step keeps the wave continuous while the pitch changes; computing it
    // from hz and t would make it jump.
    phase += hz / sampleRate_;
    phase -= std::floor(phase);
  }
  return *this;
}

SoundSynth& SoundSynth::Noise(FilterKind filter, Sweep cutoff, float resonance, float gain,
                              Envelope shape, float start, std::uint32_t seed) {
  const std::size_t first = static_cast<std::size_t>(std::max(start, 0.0f) * sampleRate_);
  const float length = static_cast<float>(buffer_.size() - std::min(first, buffer_.size()));
  // A zero state would stay zero through the xorshift and give a constant instead of noise.
  std::uint32_t state = seed != 0 ? seed : 1;
  // A state-variable filter in its trapezoidal form: stable for any cutoff below Nyquist, so
  // the cutoff may sweep freely.
  const float k = 1.0f / std::max(resonance, 0.1f);
  float ic1 = 0.0f, ic2 = 0.0f;
  for (std::size_t i = first; i < buffer_.size(); ++i) {
    const float t = Seconds(i - first);
    const float level = shape.At(t);
    if (level == 0.0f && t > shape.attack) break;
    // The upper limit keeps the tangent below finite: it grows without bound as hz nears half the
    // sample rate.
    const float hz = std::clamp(cutoff.At(static_cast<float>(i - first) / length), 20.0f,
                                0.45f * static_cast<float>(sampleRate_));
    const float g = std::tan(std::numbers::pi_v<float> * hz / sampleRate_);
    const float a1 = 1.0f / (1.0f + g * (g + k));
    const float a2 = g * a1;
    const float a3 = g * a2;
    const float in = NextNoise(state);
    const float v3 = in - ic2;
    const float v1 = a1 * ic1 + a2 * v3;
    const float v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0f * v1 - ic1;
    ic2 = 2.0f * v2 - ic2;
    float out = v2;
    if (filter == FilterKind::BandPass) out = v1;
    if (filter == FilterKind::HighPass) out = in - k * v1 - v2;
    buffer_[i] += gain * level * out;
  }
  return *this;
}

SoundSynth& SoundSynth::Tremolo(float hz, float depth) {
  for (std::size_t i = 0; i < buffer_.size(); ++i) {
    const float wobble = 0.5f + 0.5f * std::sin(kTwoPi * hz * Seconds(i));
    buffer_[i] *= 1.0f - depth * wobble;
  }
  return *this;
}

SoundClip SoundSynth::Finish(std::string name, float peak, bool loop,
                             float crossfadeSeconds) const {
  std::vector<float> out = buffer_;
  if (loop) {
    // The tail is folded over the head with equal-power fades and then cut off: playing the
    // result in a circle passes from the old end into the old start without a jump.
    const std::size_t fade =
        std::min(static_cast<std::size_t>(crossfadeSeconds * sampleRate_), out.size() / 2);
    // The loop gets shorter by the fade: 1.05 s with a 0.08 s crossfade leaves about 0.97 s.
    const std::size_t tail = out.size() - fade;
    for (std::size_t i = 0; i < fade; ++i) {
      const float x = (static_cast<float>(i) + 0.5f) / static_cast<float>(fade);
      const float in = std::sin(0.5f * std::numbers::pi_v<float> * x);
      const float outGain = std::cos(0.5f * std::numbers::pi_v<float> * x);
      out[i] = out[i] * in + out[tail + i] * outGain;
    }
    out.resize(tail);
  }
  float loudest = 0.0f;
  for (float s : out) loudest = std::max(loudest, std::abs(s));
  // Measured after the fold, which changes levels. Silence gets scale 0 rather than a division by
  // zero, and the clamp on peak keeps samples within 16 bits: a peak of 0.75 puts the loudest at
  // 24575.
  const float scale = loudest > 0.0f ? std::clamp(peak, 0.0f, 1.0f) / loudest : 0.0f;
  SoundClip clip;
  clip.name = std::move(name);
  clip.sampleRate = sampleRate_;
  clip.loop = loop;
  clip.samples.reserve(out.size());
  for (float s : out) {
    clip.samples.push_back(static_cast<std::int16_t>(std::lround(s * scale * 32767.0f)));
  }
  return clip;
}

}  // namespace rl
