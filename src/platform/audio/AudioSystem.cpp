/*
 * Plays named sounds on a fixed pool of OpenAL sources and keeps them in step with the scene. Play
 * turns a name into a clip and the clip into a cached buffer, claims a voice and returns a handle
 * with the voice's number and generation; later calls go through Find, which rejects a handle once
 * its voice has been released. A fading Stop only sets a falling rate, so OnAudioStep must keep
 * running for faded and finished voices to return to the pool. With a silent device the pool stays
 * empty.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AlApi.h"
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace rl {

namespace {

// Distances in scene units: a level spans about 20 units and its cameras stand 15 to 25 away,
// so a sound across the level is a little quieter, never gone.
constexpr float kReferenceDistance = 20.0f;
// With the clamped inverse model and OpenAL's default rolloff of 1, gain is 20 / distance between
// the two limits: full up to 20 units, 0.8 at 25, and 0.25 at 80 and beyond.
constexpr float kMaxDistance = 80.0f;
constexpr float kHighestPitch = 2.0f;

// The world is left-handed (+z forward), OpenAL right-handed (-z forward): z changes sign.
void ToAl(const Vec3& v, float out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

}  // namespace

AudioSystem::AudioSystem(Engine& engine, AudioOutput output) : engine_(engine), device_(output) {
  if (!device_.Live()) return;
  al::alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  voices_.resize(kVoices);
  for (Voice& voice : voices_) {
    al::alGenSources(1, &voice.source);
    al::alSourcef(voice.source, AL_REFERENCE_DISTANCE, kReferenceDistance);
    al::alSourcef(voice.source, AL_MAX_DISTANCE, kMaxDistance);
  }
  if (al::alGetError() != AL_NO_ERROR) {
    engine_.GetLog().Write("sound: the device gave fewer voices than asked for");
  }
}

AudioSystem::~AudioSystem() {
  if (!device_.Live()) return;
  for (Voice& voice : voices_) {
    al::alSourceStop(voice.source);
    // OpenAL refuses to delete a buffer still attached to a source, so each source lets go of its
    // buffer before the buffers are deleted below.
    al::alSourcei(voice.source, AL_BUFFER, 0);
    al::alDeleteSources(1, &voice.source);
  }
  for (auto& [name, buffer] : buffers_) al::alDeleteBuffers(1, &buffer);
}

// Uploads a clip once and returns the same buffer for its name from then on. The size is passed in
// bytes: 22050 samples make 44100.
unsigned AudioSystem::BufferFor(const SoundClip& clip) {
  if (auto it = buffers_.find(clip.name); it != buffers_.end()) return it->second;
  ALuint buffer = 0;
  al::alGenBuffers(1, &buffer);
  al::alBufferData(buffer, AL_FORMAT_MONO16, clip.samples.data(),
                   static_cast<ALsizei>(clip.samples.size() * sizeof(std::int16_t)),
                   clip.sampleRate);
  buffers_.emplace(clip.name, buffer);
  return buffer;
}

// An idle voice is taken first; otherwise the one-shot with the lowest start number is cut off and
// reused. Loops are never taken, so the result is null when every voice holds a loop.
AudioSystem::Voice* AudioSystem::FreeVoice() {
  Voice* oldest = nullptr;
  for (Voice& voice : voices_) {
    if (!voice.busy) return &voice;
    if (!voice.loop && (oldest == nullptr || voice.started < oldest->started)) oldest = &voice;
  }
  if (oldest != nullptr) Release(*oldest);
  return oldest;
}

void AudioSystem::Release(Voice& voice) {
  al::alSourceStop(voice.source);
  voice.busy = false;
  voice.follow = nullptr;
  // Outdates the handles given out for this use, so a late Stop or SetLevel cannot touch the next
  // sound on the voice.
  ++voice.generation;
}

SoundHandle AudioSystem::Play(std::string_view sound, const PlaySettings& settings) {
  if (!device_.Live()) return {};
  const SoundClip* clip = library_.Get(sound);
  if (clip == nullptr || clip->samples.empty()) return {};
  Voice* voice = FreeVoice();
  if (voice == nullptr) return {};
  const unsigned buffer = BufferFor(*clip);

  voice->busy = true;
  voice->clip = clip;
  voice->loop = clip->loop;
  voice->followsTimeScale = settings.followsTimeScale;
  voice->positional = settings.positional;
  voice->gain = std::clamp(settings.gain, 0.0f, 1.0f);
  voice->pitch = std::clamp(settings.pitch, 0.1f, 4.0f);
  voice->follow = settings.follow;
  voice->started = ++starts_;
  const float fadeIn =
      clip->loop ? std::max(settings.fadeInSeconds, kLoopFadeSeconds) : settings.fadeInSeconds;
  // A fade starts at zero and rises by 1 / fadeIn a second: a loop with no fade asked for gets
  // 0.15 s, a rate of about 6.67. A rate of 0 means no fade is running.
  voice->fade = fadeIn > 0.0f ? 0.0f : 1.0f;
  voice->fadeRate = fadeIn > 0.0f ? 1.0f / fadeIn : 0.0f;

  const ALuint source = voice->source;
  al::alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  al::alSourcei(source, AL_LOOPING, clip->loop ? AL_TRUE : AL_FALSE);
  // A non-positional sound sits at the origin relative to the listener, so it moves with the
  // camera and distance never lowers it.
  al::alSourcei(source, AL_SOURCE_RELATIVE, settings.positional ? AL_FALSE : AL_TRUE);
  float at[3] = {0.0f, 0.0f, 0.0f};
  if (settings.positional) {
    const SceneObject* follow = settings.follow.Get();
    ToAl(follow != nullptr ? follow->GetTransform().Position() : settings.position, at);
  }
  al::alSourcefv(source, AL_POSITION, at);
  al::alSourcef(source, AL_GAIN, voice->gain * voice->fade);
  // A reused voice still records the last sound's pitch. Zero is below any clamped pitch (the
  // lowest is 0.1 * 0.5), so SetPitch is sure to set the source.
  voice->appliedPitch = 0.0f;
  SetPitch(*voice, TimePitch());
  al::alSourcePlay(source);
  return SoundHandle{static_cast<std::uint32_t>(voice - voices_.data()) + 1, voice->generation};
}

AudioSystem::Voice* AudioSystem::Find(const SoundHandle& handle) {
  if (handle.voice == 0 || handle.voice > voices_.size()) return nullptr;
  Voice& voice = voices_[handle.voice - 1];
  return voice.busy && voice.generation == handle.generation ? &voice : nullptr;
}

const AudioSystem::Voice* AudioSystem::Find(const SoundHandle& handle) const {
  return const_cast<AudioSystem*>(this)->Find(handle);
}

void AudioSystem::Stop(SoundHandle& handle, float fadeSeconds) {
  if (Voice* voice = Find(handle)) {
    if (fadeSeconds <= 0.0f) {
      Release(*voice);
    } else {
      // Fades from the level reached so far: over 0.15 s, a voice only half faded in is gone after
      // 0.075 s. It stays busy until OnAudioStep sees zero, though the caller's handle is cleared
      // at once.
      voice->fadeRate = -1.0f / fadeSeconds;
    }
  }
  handle = {};
}

void AudioSystem::Crossfade(SoundHandle& handle, std::string_view sound,
                            const PlaySettings& settings) {
  Stop(handle, kLoopFadeSeconds);
  PlaySettings fading = settings;
  fading.fadeInSeconds = std::max(settings.fadeInSeconds, kLoopFadeSeconds);
  handle = Play(sound, fading);
}

void AudioSystem::SetLevel(const SoundHandle& handle, float gain, float pitch) {
  Voice* voice = Find(handle);
  if (voice == nullptr) return;
  const float clamped = std::clamp(gain, 0.0f, 1.0f);
  if (clamped != voice->gain) {
    voice->gain = clamped;
    al::alSourcef(voice->source, AL_GAIN, voice->gain * voice->fade);
  }
  voice->pitch = std::clamp(pitch, 0.1f, 4.0f);
  SetPitch(*voice, TimePitch());
}

bool AudioSystem::IsPlaying(const SoundHandle& handle) const {
  const Voice* voice = Find(handle);
  // A voice fading out counts as ended here, although VoicesInUse and Playing still count it.
  return voice != nullptr && voice->fadeRate >= 0.0f;
}

int AudioSystem::VoicesInUse() const {
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.busy; }));
}

int AudioSystem::Playing(std::string_view sound) const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) {
    return v.busy && v.clip != nullptr && v.clip->name == sound;
  }));
}

void AudioSystem::SetSoundOn(bool on) {
  soundOn_ = on;
  if (device_.Live()) al::alListenerf(AL_GAIN, on ? 1.0f : 0.0f);
}

void AudioSystem::ReserveMix(double seconds) {
  if (device_.Output() != AudioOutput::Loopback || !(seconds > 0.0)) return;
  // Two samples per frame, with one frame spare for rounding: one second reserves 88202 samples.
  // The negated test above also turns away NaN.
  mixed_.reserve(static_cast<std::size_t>(seconds * AudioDevice::kMixRate + 1.0) * 2);
}

void AudioSystem::PlaceListener(Scene* scene) {
  const Camera* camera = scene != nullptr ? Camera::Main(*scene) : nullptr;
  // Without a main camera the listener stays where it was last put.
  if (camera == nullptr) return;
  const Transform& t = camera->Owner().GetTransform();
  float position[3];
  ToAl(t.Position(), position);
  float forward[3], up[3];
  ToAl(t.Forward(), forward);
  ToAl(t.Up(), up);
  const float orientation[6] = {forward[0], forward[1], forward[2], up[0], up[1], up[2]};
  al::alListenerfv(AL_POSITION, position);
  al::alListenerfv(AL_ORIENTATION, orientation);
}

// A scale of 0.25 gives 0.5 and a scale of 3 gives 2; even at scale 0, sounds run on at half
// pitch.
float AudioSystem::TimePitch() const {
  return std::clamp(engine_.GetTime().TimeScale(), kSlowestPitch, kHighestPitch);
}

void AudioSystem::SetPitch(Voice& voice, float timePitch) {
  const float pitch = voice.pitch * (voice.followsTimeScale ? timePitch : 1.0f);
  if (pitch == voice.appliedPitch) return;
  al::alSourcef(voice.source, AL_PITCH, pitch);
  voice.appliedPitch = pitch;
}

void AudioSystem::MakeNextSound() {
  if (engine_.GetTime().FrameCount() < 2) return;
  // Listed only now, so that recipes the game registers after making this system are made too.
  if (!soundsListed_) {
    toMake_ = SoundLibrary::Names();
    soundsListed_ = true;
  }
  if (toMake_.empty()) return;
  if (const SoundClip* clip = library_.Get(toMake_.back())) BufferFor(*clip);
  toMake_.pop_back();
}

void AudioSystem::OnAudioStep(Scene* scene) {
  if (!device_.Live()) return;
  MakeNextSound();
  PlaceListener(scene);
  const float seconds = engine_.GetTime().UnscaledDeltaTime();
  const float timePitch = TimePitch();
  for (Voice& voice : voices_) {
    if (!voice.busy) continue;
    ALint state = AL_STOPPED;
    al::alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    // A one-shot gets here by running out; a looping source does not stop by itself and leaves the
    // pool through Stop.
    if (state == AL_STOPPED) {
      Release(voice);
      continue;
    }
    // Each property set makes the mixer recompute the voice, so only what changed is set.
    if (voice.fadeRate != 0.0f) {
      voice.fade += voice.fadeRate * seconds;
      if (voice.fade <= 0.0f) {
        Release(voice);
        continue;
      }
      if (voice.fade >= 1.0f) {
        voice.fade = 1.0f;
        voice.fadeRate = 0.0f;
      }
      al::alSourcef(voice.source, AL_GAIN, voice.gain * voice.fade);
    }
    if (voice.positional) {
      // Once the followed object is gone, the voice keeps the last position set.
      if (const SceneObject* follow = voice.follow.Get()) {
        float at[3];
        ToAl(follow->GetTransform().Position(), at);
        al::alSourcefv(voice.source, AL_POSITION, at);
      }
    }
    SetPitch(voice, timePitch);
  }
  if (device_.Output() == AudioOutput::Loopback) {
    // The mix keeps step with real time: each frame renders the frames its real length holds.
    framesDue_ += static_cast<double>(seconds) * AudioDevice::kMixRate;
    // The fraction is carried over: at 1/144 s a frame holds 306.25, so three frames render 306
    // and the fourth 307, and the mix does not fall behind.
    const int frames = static_cast<int>(framesDue_);
    framesDue_ -= frames;
    device_.Render(frames, mixed_);
  }
}

}  // namespace rl

namespace rl {

SoundHandle PlaySound(Engine& engine, std::string_view sound, const PlaySettings& settings) {
  AudioSystem* audio = engine.FindSystem<AudioSystem>();
  if (audio == nullptr || sound.empty()) return {};
  return audio->Play(sound, settings);
}

// The handle ends up cleared whether or not the run has an audio system.
void StopSound(Engine& engine, SoundHandle& handle) {
  if (AudioSystem* audio = engine.FindSystem<AudioSystem>()) {
    audio->Stop(handle);
  } else {
    handle = {};
  }
}

}  // namespace rl
