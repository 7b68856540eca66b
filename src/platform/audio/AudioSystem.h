#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/FrameSystem.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace rl {

class Engine;
class SceneObject;

/// A playing sound; stale (and harmless to use) once the sound has ended or been stopped.
struct SoundHandle {
  std::uint32_t voice = 0;       ///< voice number + 1; 0 is no sound
  std::uint32_t generation = 0;  ///< which use of the voice
  explicit operator bool() const { return voice != 0; }
};

/// How one sound plays.
struct PlaySettings {
  Vec3 position{0.0f};           ///< world position (scene units), when not following an object
  Ref<SceneObject> follow;       ///< the sound moves with this object while it exists
  bool positional = true;        ///< false: heard the same wherever the camera is (menus, the win)
  bool followsTimeScale = true;  ///< slow motion lowers its pitch and slows it down
  float gain = 1.0f;             ///< linear, 0 to 1
  float pitch = 1.0f;            ///< before the time scale's share
  /// Real seconds to rise from silence; loops use at least the loop fade.
  float fadeInSeconds = 0.0f;
};

/// The game's sound: a pool of OpenAL voices placed in the world, heard from the main camera.
/// Each frame, at its own stage after the cameras (docs/architecture.md), it puts the listener on
/// the main camera, moves voices with the objects they follow, sets every voice's pitch from the
/// time scale, runs fades, and with a loopback device renders the frame's share of the mix.
class AudioSystem final : public FrameSystem {
 public:
  /// Voices that can sound at once; a new sound past that takes over the oldest one-shot.
  static constexpr int kVoices = 32;
  /// Real seconds of a loop's fade in and out, and of the crossfade when a loop is replaced.
  static constexpr float kLoopFadeSeconds = 0.15f;
  /// Slow motion plays sounds down to this share of their pitch (one octave); lower, they would
  /// only rumble.
  static constexpr float kSlowestPitch = 0.5f;

  AudioSystem(Engine& engine, AudioOutput output);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  /// Starts the sound named `sound` (see SoundLibrary::Names); a stale handle when the name is
  /// unknown or there is no device. Loops play until stopped.
  SoundHandle Play(std::string_view sound, const PlaySettings& settings = {});
  /// Stops `handle`'s sound, fading over `fadeSeconds` of real time, and clears the handle.
  void Stop(SoundHandle& handle, float fadeSeconds = kLoopFadeSeconds);
  /// Replaces what `handle` plays with `sound`: the old sound fades out while the new one fades
  /// in over kLoopFadeSeconds, so a loop restarting or changing makes no click.
  void Crossfade(SoundHandle& handle, std::string_view sound, const PlaySettings& settings);
  /// Sets the level and pitch `handle`'s sound plays at from now on (a cue that follows what it
  /// tells of: a loop rising as a danger grows), as in PlaySettings; a stale handle does nothing.
  void SetLevel(const SoundHandle& handle, float gain, float pitch);
  bool IsPlaying(const SoundHandle& handle) const;
  /// Voices busy now.
  int VoicesInUse() const;
  /// Voices playing the sound named `sound` now.
  int Playing(std::string_view sound) const;

  /// The player's sound switch: off, the mix is silent (sounds still run, unheard, so that a
  /// loop is there when sound comes back on).
  void SetSoundOn(bool on);
  bool SoundOn() const { return soundOn_; }
  /// See AudioDevice::Resume.
  void Resume() { device_.Resume(); }

  const AudioDevice& Device() const { return device_; }
  SoundLibrary& Library() { return library_; }
  /// The loopback mix so far: stereo, interleaved, AudioDevice::kMixRate frames a second.
  const std::vector<std::int16_t>& Mixed() const { return mixed_; }
  /// Makes room for `seconds` of loopback mix up front, so that a run of known length never
  /// grows the buffer mid-frame.
  void ReserveMix(double seconds);

  void OnAudioStep(Scene* scene) override;
  /// In the background the device is held, so no loop plays on behind a hidden page.
  void OnApplicationPause(bool paused) override { device_.SetPaused(paused); }

 private:
  struct Voice {
    unsigned source = 0;
    const SoundClip* clip = nullptr;
    std::uint32_t generation = 0;
    bool busy = false;
    bool loop = false;
    bool followsTimeScale = true;
    bool positional = true;
    float gain = 1.0f;          ///< the sound's own level
    float pitch = 1.0f;         ///< the sound's own pitch
    float appliedPitch = 0.0f;  ///< the source's pitch as last set, time scale included
    float fade = 1.0f;          ///< 0 to 1, multiplies gain
    float fadeRate = 0.0f;      ///< fade change per real second; negative while stopping
    std::uint64_t started = 0;  ///< order of starting, to find the oldest
    Ref<SceneObject> follow;
  };

  Voice* Find(const SoundHandle& handle);
  const Voice* Find(const SoundHandle& handle) const;
  Voice* FreeVoice();
  unsigned BufferFor(const SoundClip& clip);
  void Release(Voice& voice);
  void PlaceListener(Scene* scene);
  /// The time scale's share of a following sound's pitch now.
  float TimePitch() const;
  /// Gives the source its pitch for `timePitch`, unless it has that pitch already.
  void SetPitch(Voice& voice, float timePitch);
  /// Makes one sound not yet made, from the second frame on: all of them are ready within a
  /// quarter of a second of starting, off the start-up path and before the moments they mark.
  void MakeNextSound();

  Engine& engine_;
  AudioDevice device_;
  SoundLibrary library_;
  std::vector<Voice> voices_;
  std::map<std::string, unsigned, std::less<>> buffers_;
  std::vector<std::int16_t> mixed_;
  std::vector<std::string> toMake_;  ///< sounds still to be made ahead of their first use
  bool soundsListed_ = false;        ///< toMake_ has been filled from the library's recipes
  double framesDue_ = 0.0;  ///< loopback frames owed to the mix, with the fraction carried over
  std::uint64_t starts_ = 0;
  bool soundOn_ = true;
};

}  // namespace rl

namespace rl {

/// Plays through the engine's audio system when the run has one (tests and tools may run
/// without); an empty name plays nothing.
SoundHandle PlaySound(Engine& engine, std::string_view sound, const PlaySettings& settings = {});
/// Stops `handle`'s sound with the loop fade, when there is an audio system.
void StopSound(Engine& engine, SoundHandle& handle);

}  // namespace rl
