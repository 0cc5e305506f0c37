/*
 * Forwards the calls on a sound source to the running engine's audio backend and keeps the clip,
 * volume and loop settings itself. The playing and paused flags in State decide which calls go on
 * to the backend. Without an engine the calls reach no backend, and length is 0.
 */
#include "platform/audio.h"

#include "engine/audio_state.h"
#include "engine/engine.h"
#include "platform/log.h"

namespace sh {

namespace {
AudioBackend* backend() {
  Engine* e = Engine::current_or_null();
  return e ? &e->audio() : nullptr;
}
}  // namespace

AudioSource::AudioSource() : state_(std::make_unique<State>()) {}
AudioSource::~AudioSource() {
  // The backend is told before the source goes, so that it does not keep a pointer to a dead
  // object.
  if (AudioBackend* b = backend()) b->forget(*this);
}

void AudioSource::set_clip(std::string clip) {
  if (clip == clip_) return;
  // Stopped while clip_ still names the old sound.
  stop();
  clip_ = std::move(clip);
}
void AudioSource::set_volume(float v) {
  volume_ = v < 0 ? 0 : v > 1 ? 1 : v;
  if (AudioBackend* b = backend()) b->set_volume(*this, volume_);
}
void AudioSource::set_loop(bool l) { loop_ = l; }

void AudioSource::play() {
  if (clip_.empty()) return;
  if (AudioBackend* b = backend()) b->play(*this);
}
void AudioSource::stop() {
  if (AudioBackend* b = backend()) b->stop(*this);
  // Reset here as well, so the source reads as stopped even without a backend.
  state_->playing = false;
  state_->paused = false;
  state_->position = 0;
}
void AudioSource::pause() {
  if (!state_->playing) return;
  if (AudioBackend* b = backend()) b->pause(*this);
}
void AudioSource::unpause() {
  if (!state_->paused) return;
  if (AudioBackend* b = backend()) b->unpause(*this);
}
bool AudioSource::is_playing() const { return state_->playing && !state_->paused; }
float AudioSource::time() const { return state_->position; }
void AudioSource::set_time(float seconds) {
  if (AudioBackend* b = backend()) b->seek(*this, seconds);
}
float AudioSource::length() const {
  AudioBackend* b = backend();
  return b && !clip_.empty() ? b->length(clip_) : 0.f;
}

}  // namespace sh
