/*
 * Opens an OpenAL device and context for speakers or for a mix rendered into memory, or stays
 * silent. A failed step in the constructor goes through Fail, which closes the opened device and
 * keeps the reason for Description. OpenAL handles and extension functions are held as untyped
 * pointers and cast back where they are used. Render does its work for the loopback output alone,
 * and a pause reaches it through held_.
 */
#include "platform/audio/AudioDevice.h"

#include "platform/audio/AlApi.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <AL/alext.h>
#endif

namespace rl {

AudioDevice::AudioDevice(AudioOutput wanted) {
  if (wanted == AudioOutput::Silent) return;
  if (std::string problem = al::Load(); !problem.empty()) {
    Fail(std::move(problem));
    return;
  }
  ALCdevice* device = nullptr;
  const ALCint* attributes = nullptr;
#ifdef __EMSCRIPTEN__
  if (wanted == AudioOutput::Loopback) {
    Fail("a browser has no loopback device");
    return;
  }
  device = al::alcOpenDevice(nullptr);
#else
  // Pairs of name and value ended by 0. The array must live until alcCreateContext reads it, so it
  // stands outside the branch that selects it.
  const ALCint loopbackAttributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                       ALC_STEREO_SOFT,
                                       ALC_FORMAT_TYPE_SOFT,
                                       ALC_SHORT_SOFT,
                                       ALC_FREQUENCY,
                                       kMixRate,
                                       0};
  if (wanted == AudioOutput::Loopback) {
    if (al::alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_FALSE) {
      Fail("this OpenAL has no loopback device (ALC_SOFT_loopback)");
      return;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        al::alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    render_ = al::alcGetProcAddress(nullptr, "alcRenderSamplesSOFT");
    device = open != nullptr ? open(nullptr) : nullptr;
    attributes = loopbackAttributes;
  } else {
    device = al::alcOpenDevice(nullptr);
  }
#endif
  if (device == nullptr) {
    Fail("no sound device could be opened");
    return;
  }
  // Stored before the context is made, so that Fail can close the device if that step goes wrong.
  device_ = device;
  ALCcontext* context = al::alcCreateContext(device, attributes);
  if (context == nullptr || al::alcMakeContextCurrent(context) == ALC_FALSE) {
    // The context goes first, because Fail closes the device it belongs to.
    if (context != nullptr) al::alcDestroyContext(context);
    Fail("the sound device refused a context");
    return;
  }
  context_ = context;
  output_ = wanted;
  if (wanted == AudioOutput::Speakers &&
      al::alcIsExtensionPresent(device, "ALC_SOFT_pause_device") != ALC_FALSE) {
    pause_ = al::alcGetProcAddress(device, "alcDevicePauseSOFT");
    resume_ = al::alcGetProcAddress(device, "alcDeviceResumeSOFT");
  }
}

AudioDevice::~AudioDevice() {
  if (context_ != nullptr) {
    // The order matters to OpenAL: a context stops being current before it is destroyed, and is
    // destroyed before its device is closed.
    al::alcMakeContextCurrent(nullptr);
    al::alcDestroyContext(static_cast<ALCcontext*>(context_));
  }
  if (device_ != nullptr) al::alcCloseDevice(static_cast<ALCdevice*>(device_));
}

void AudioDevice::Fail(std::string problem) {
  if (device_ != nullptr) al::alcCloseDevice(static_cast<ALCdevice*>(device_));
  device_ = nullptr;
  render_ = nullptr;
  output_ = AudioOutput::Silent;
  problem_ = std::move(problem);
}

std::string AudioDevice::Description() const {
  if (!Live())
    return "sound: none (" + (problem_.empty() ? std::string("switched off") : problem_) + ")";
  const char* vendor = al::alGetString(AL_RENDERER);
  const char* version = al::alGetString(AL_VERSION);
  return std::string("sound: ") + (output_ == AudioOutput::Loopback ? "loopback mix, " : "") +
         (vendor != nullptr ? vendor : "OpenAL") + " " + (version != nullptr ? version : "");
}

void AudioDevice::Render(int frames, std::vector<std::int16_t>& out) {
  if (output_ != AudioOutput::Loopback || render_ == nullptr || frames <= 0) return;
  // alcRenderSamplesSOFT, named here so that the browser build needs no extension header.
  using RenderSamples = void (*)(ALCdevice*, ALCvoid*, ALCsizei);
  const std::size_t at = out.size();
  // Two values per frame, left and right, go after what out already holds: 100 frames add 200
  // values. resize fills them with zeros, which is the silence a held mix returns.
  out.resize(at + static_cast<std::size_t>(frames) * 2);
  // Held, the mix is silence and every sound stands where it was, as on a paused speaker device.
  if (held_) return;
  reinterpret_cast<RenderSamples>(render_)(static_cast<ALCdevice*>(device_), out.data() + at,
                                           frames);
}

void AudioDevice::SetPaused(bool paused) {
  // OpenAL Soft pauses speaker devices only; a loopback device is held by Render.
  held_ = paused;
  using PauseDevice = void (*)(ALCdevice*);
  // May be null, since the functions are looked up just for speaker output whose device has the
  // extension; held_ is set either way.
  void* call = paused ? pause_ : resume_;
  if (call != nullptr) reinterpret_cast<PauseDevice>(call)(static_cast<ALCdevice*>(device_));
}

// Browsers may keep an audio context suspended until the user has interacted with the page, so
// this asks each context that is not running to resume. On the desktop the body is empty.
void AudioDevice::Resume() {
#ifdef __EMSCRIPTEN__
  // Emscripten's OpenAL keeps one Web Audio context per OpenAL context.
  // The block is JavaScript, which the formatter would split into nonsense.
  // clang-format off
  EM_ASM({
    if (typeof AL === "undefined" || !AL.contexts) return;
    for (const id in AL.contexts) {
      const ctx = AL.contexts[id];
      if (ctx && ctx.audioCtx && ctx.audioCtx.state !== "running") ctx.audioCtx.resume();
    }
  });
  // clang-format on
#endif
}

}  // namespace rl
