#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rl {

/// Where the mix goes.
enum class AudioOutput {
  Speakers,  ///< the machine's default sound device (Web Audio in a browser)
  Loopback,  ///< nowhere by itself: the mix is rendered on request, one frame's worth at a time
  Silent,    ///< no device at all: nothing is mixed and every call costs nothing
};

/// The OpenAL device and its context. Opening falls back to Silent when the device cannot be had
/// (a machine without a sound card), so the game always runs.
class AudioDevice {
 public:
  /// Stereo frames per second of the mix.
  static constexpr int kMixRate = 44100;

  /// Opens `wanted`; on failure `Output()` is Silent and `Problem()` says why.
  explicit AudioDevice(AudioOutput wanted);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  AudioOutput Output() const { return output_; }
  bool Live() const { return output_ != AudioOutput::Silent; }
  const std::string& Problem() const { return problem_; }
  /// The OpenAL implementation's name and version, for the log.
  std::string Description() const;

  /// Loopback only: mixes the next `frames` stereo frames and appends them, interleaved, to `out`.
  void Render(int frames, std::vector<std::int16_t>& out);
  /// Lets a browser's audio start: it holds every page's sound back until the player has touched
  /// it, and this must be called from inside that touch's handler.
  void Resume();
  /// Holds the whole mix (the application is in the background) or lets it go on. A held
  /// loopback device renders silence and its sounds stand still.
  void SetPaused(bool paused);

 private:
  void Fail(std::string problem);

  AudioOutput output_ = AudioOutput::Silent;
  std::string problem_;
  void* device_ = nullptr;   // ALCdevice
  void* context_ = nullptr;  // ALCcontext
  void* render_ = nullptr;   // alcRenderSamplesSOFT, for a loopback device
  void* pause_ = nullptr;    // alcDevicePauseSOFT, when the device can pause
  void* resume_ = nullptr;   // alcDeviceResumeSOFT
  bool held_ = false;
};

}  // namespace rl
