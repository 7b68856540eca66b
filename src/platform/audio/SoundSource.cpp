/*
 * Lets a scene object play one sound through the engine's AudioSystem, keeping the handle of its
 * latest start. Without an audio system, playing and stopping do nothing.
 */
#include "platform/audio/SoundSource.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldTraits.h"

namespace rl {

RL_DEFINE_BEHAVIOUR(SoundSource)

void SoundSource::Describe(FieldList<SoundSource>& f) {
  f.Field("sound", &SoundSource::sound)
      .Field("playOnEnable", &SoundSource::playOnEnable)
      .Field("positional", &SoundSource::positional)
      .Field("followsTimeScale", &SoundSource::followsTimeScale)
      .Field("gain", &SoundSource::gain);
}

AudioSystem* SoundSource::Audio() const {
  return GetEngine().FindSystem<AudioSystem>();
}

void SoundSource::Play() {
  AudioSystem* audio = Audio();
  if (audio == nullptr || sound.Empty()) return;
  PlaySettings settings;
  settings.follow = &Owner();
  settings.positional = positional;
  settings.followsTimeScale = followsTimeScale;
  settings.gain = gain;
  // A sound that has ended or is fading out is not playing, so it gets a plain start; one still
  // sounding, loop or one-shot, is crossfaded so the restart does not cut it off.
  if (audio->IsPlaying(playing_)) {
    audio->Crossfade(playing_, sound.name, settings);
  } else {
    playing_ = audio->Play(sound.name, settings);
  }
}

void SoundSource::Stop() {
  if (AudioSystem* audio = Audio()) audio->Stop(playing_);
}

bool SoundSource::IsPlaying() const {
  const AudioSystem* audio = Audio();
  return audio != nullptr && audio->IsPlaying(playing_);
}

void SoundSource::OnEnable() {
  if (playOnEnable) Play();
}

void SoundSource::OnDisable() {
  // A one-shot rings out after its object has gone; a loop would go on for ever.
  if (AudioSystem* audio = Audio(); audio != nullptr && audio->IsPlaying(playing_)) {
    // The clip tells whether the sound loops; it was made when the sound was first played, so this
    // is normally just a lookup.
    if (const SoundClip* clip = audio->Library().Get(sound.name); clip != nullptr && clip->loop) {
      audio->Stop(playing_);
    }
  }
}

}  // namespace rl
