/*
 * Plays sources by name: clip() loads and caches the samples, start() points a free mixer voice at
 * them, and SDL's audio thread mixes the voices through fill(). The mixer voices are shared with
 * that thread and are touched only under the device lock; the tables of clips, sources and owners
 * are not locked and belong to the thread that drives the backend. tick() moves the positions on,
 * retires sources that have ended and frees long clips left idle. A voice holds a bare pointer
 * into its clip, so a clip must stay in the cache while a voice reads it.
 */
#include "engine/sdl/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio_state.h"
#include "engine/world.h"
#include "platform/log.h"

namespace sh::sdl {

namespace {

// Holds the audio device (its callback waits) while the voices change.
class DeviceLock {
 public:
  explicit DeviceLock(SDL_AudioDeviceID id) : id_(id) { SDL_LockAudioDevice(id_); }
  ~DeviceLock() { SDL_UnlockAudioDevice(id_); }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID id_;
};

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::open(std::string* why_silent) {
  // Kept across calls, so the log line comes once at most in a process; a failure told through
  // `why_silent` counts as told as well.
  static bool told = false;
  auto silent = [&](const std::string& why) {
    if (why_silent)
      *why_silent = why;
    else if (!told)
      log("no audio device: the game runs silently (" + why + ")");
    told = true;
    return nullptr;
  };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return silent(SDL_GetError());
  std::unique_ptr<SdlAudio> a(new SdlAudio());
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlAudio::fill;
  // The callback gets this bare address, so the object has to stay where it is for as long as the
  // device is open.
  want.userdata = a.get();
  SDL_AudioSpec have{};
  // Another rate is taken as it is: the clips are read at the device's rate.
  a->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (a->device_ == 0) {
    // The text is copied before the subsystem goes down, which may change SDL's error. The quit is
    // needed here because the destructor returns early when device_ is 0.
    const std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return silent(why);
  }
  if (have.freq > 0) a->rate_ = have.freq;
  // SDL opens a device paused; the callback starts running from here, after the rate has been
  // settled.
  SDL_PauseAudioDevice(a->device_, 0);
  return a;
}

SdlAudio::~SdlAudio() {
  sounds_->stop_making();  // the sound being made is dropped: nobody will hear it
  if (device_ == 0) return;
  // Closing the device ends the callback before the members it reads, the voices and the clips,
  // are destroyed.
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::fill(void* self, uint8_t* stream, int len) {
  auto* a = static_cast<SdlAudio*>(self);
  // A stereo frame of 16-bit samples is 4 bytes: 4096 bytes are 1024 frames.
  VoiceMixer::mix(a->mix_, reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(len) / 4);
}

bool SdlAudio::load(const std::vector<uint8_t>& file, Clip& c, std::string& error) const {
  SDL_AudioSpec wav{};
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1, &wav, &data, &bytes)) {
    error = SDL_GetError();
    return false;
  }
  // Mono stays mono; more than two channels are brought down to stereo by the conversion below.
  c.channels = wav.channels == 1 ? 1 : 2;
  const Uint32 frame_bytes = SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels;
  if (frame_bytes == 0) {
    SDL_FreeWAV(data);
    error = "no samples";
    return false;
  }
  // Cuts an incomplete last frame: with 4-byte frames, 1003 bytes become 1000.
  bytes -= bytes % frame_bytes;
  // A file already in the device's form is copied as it is, without the cost of a conversion.
  if (wav.format == AUDIO_S16SYS && wav.freq == rate_ && wav.channels == c.channels) {
    c.samples.resize(bytes / 2);
    std::memcpy(c.samples.data(), data, c.samples.size() * 2);
  } else {
    SDL_AudioStream* stream =
        SDL_NewAudioStream(wav.format, wav.channels, wav.freq, AUDIO_S16SYS, static_cast<Uint8>(c.channels), rate_);
    // The stream keeps the last stretch of a resampled clip back even when flushed: a
    // tail of silence pushes it out, and the clip is cut back to its own length after.
    std::vector<Uint8> quiet(static_cast<size_t>(frame_bytes) * 4096, wav.format == AUDIO_U8 ? 0x80 : 0);
    const bool ok = stream && SDL_AudioStreamPut(stream, data, static_cast<int>(bytes)) == 0 &&
                    SDL_AudioStreamPut(stream, quiet.data(), static_cast<int>(quiet.size())) == 0 &&
                    SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
      // The clip's own length at the device's rate, rounded to the nearest frame: 1000 frames at
      // 48000 Hz give 918.75 at 44100, so 919. The product is taken in 64 bits because a long clip
      // would overflow 32.
      const uint64_t frames = (static_cast<uint64_t>(bytes / frame_bytes) * static_cast<uint64_t>(rate_) +
                               static_cast<uint64_t>(wav.freq) / 2) /
                              static_cast<uint64_t>(std::max(wav.freq, 1));
      c.samples.resize(std::min(static_cast<size_t>(std::max(SDL_AudioStreamAvailable(stream), 0)) / 2,
                                static_cast<size_t>(frames) * static_cast<size_t>(c.channels)));
      const int got = SDL_AudioStreamGet(stream, c.samples.data(), static_cast<int>(c.samples.size() * 2));
      c.samples.resize(static_cast<size_t>(std::max(got, 0)) / 2);
    } else {
      error = SDL_GetError();
    }
    if (stream) SDL_FreeAudioStream(stream);
    if (!ok) {
      SDL_FreeWAV(data);
      return false;
    }
  }
  SDL_FreeWAV(data);
  c.frames = static_cast<uint32_t>(c.samples.size() / static_cast<size_t>(c.channels));
  c.samples.resize(static_cast<size_t>(c.frames) * static_cast<size_t>(c.channels));
  c.seconds = static_cast<float>(c.frames) / static_cast<float>(rate_);
  return true;
}

// A null result means no sound for now. A pending sound is not cached, so the next call asks
// again; a missing or broken one is cached with no frames, so its warning is logged only once.
// Pointers to clips stay good while others are added, since a map does not move its entries.
SdlAudio::Clip* SdlAudio::clip(const std::string& name) {
  if (name.empty()) return nullptr;
  auto it = clips_.find(name);
  if (it == clips_.end()) {
    Clip c;
    std::vector<uint8_t> wav;
    std::string error;
    const SoundLibrary::Status status = sounds_->wav(name, wav, error);
    if (status == SoundLibrary::Status::pending) return nullptr;  // asked again once it is made
    if (status == SoundLibrary::Status::missing || !load(wav, c, error))
      log_warning("sound '" + name + "' is missing or broken (" + error + "); it stays silent");
    it = clips_.emplace(name, std::move(c)).first;
  }
  return it->second.frames > 0 ? &it->second : nullptr;
}

// The library is asked by playing time, so the size is turned into seconds: 882000 bytes / (2 *
// 44100) = 10 seconds.
void SdlAudio::preload_long_clips(uintmax_t min_bytes) {
  // Clips are kept as 16-bit mono at the sounds' rate.
  const float seconds = static_cast<float>(min_bytes) / (2.f * static_cast<float>(kRate));
  for (const std::string& name : sounds_->names_at_least(seconds)) {
    if (clips_.count(name)) continue;
    std::vector<uint8_t> wav;
    std::string error;
    Clip c;
    if (sounds_->wav(name, wav, error) == SoundLibrary::Status::ready && load(wav, c, error))
      clips_.emplace(name, std::move(c));
  }
}

// A loaded clip gives its exact length and one cached as broken gives 0, which makes play() give
// up. A sound still pending gives the library's length, so its source can count time before it is
// heard.
float SdlAudio::length(const std::string& name) {
  Clip* c = clip(name);
  return c ? c->seconds : clips_.count(name) ? 0.f : sounds_->length(name);
}

// The clamping comes before the cast, as converting an out-of-range value to an integer is
// undefined. At 44100 Hz, 0.5 seconds is frame 22050; a negative time gives 0 and one past the end
// gives c.frames.
uint32_t SdlAudio::frame_at(const Clip& c, float seconds) const {
  const double f = std::max(0.0, static_cast<double>(seconds) * rate_);
  return f >= c.frames ? c.frames : static_cast<uint32_t>(f);
}

// Both tables must agree. If A finished on voice 3 and B then started there, A still remembers 3
// but the owner is B, so A gets -1 and cannot pause or stop B's sound.
int SdlAudio::owned(AudioSource& s) const {
  auto it = voices_.find(&s);
  if (it == voices_.end()) return -1;
  const int ch = it->second.channel;
  return ch >= 0 && owner_[static_cast<size_t>(ch)] == &s ? ch : -1;
}

// The source keeps its entry in voices_ and its position; only its hold on the mixer voice is
// dropped.
void SdlAudio::halt(AudioSource& s) {
  auto it = voices_.find(&s);
  if (it == voices_.end()) return;
  if (const int ch = owned(s); ch >= 0) {
    DeviceLock lock(device_);
    mix_[static_cast<size_t>(ch)].playing = false;
    owner_[static_cast<size_t>(ch)] = nullptr;
  }
  it->second.channel = -1;
  s.state().channel = -1;
}

void SdlAudio::start(AudioSource& s, float offset) {
  // The entry is made before the clip is looked up, so a source whose sound is still pending is
  // known to tick() with channel -1.
  Voice& v = voices_[&s];
  Clip* c = clip(s.clip());
  if (!c) return;
  uint32_t at = frame_at(*c, offset);
  if (at >= c->frames) {
    if (!s.loop()) return;  // at the very end: nothing left to hear
    at = 0;
  }
  int ch = -1;
  {
    // Choosing and filling the voice happen under one lock, so the callback cannot see it half
    // filled.
    DeviceLock lock(device_);
    for (int i = 0; i < kChannels && ch < 0; ++i)
      if (!mix_[static_cast<size_t>(i)].playing) ch = i;
    if (ch >= 0) {
      MixVoice& m = mix_[static_cast<size_t>(ch)];
      m.samples = c->samples.data();
      m.frames = c->frames;
      m.channels = c->channels;
      m.position = at;
      m.volume = s.volume();
      m.loop = s.loop();
      m.paused = false;
      m.playing = true;
    }
  }
  // With no voice free, the source keeps channel -1, and tick() still counts its position until
  // its length has passed.
  if (ch < 0) {
    if (!warned_full_)
      log_warning("all " + std::to_string(kChannels) + " sound channels are busy; '" + s.clip() + "' is not heard");
    warned_full_ = true;
    return;
  }
  // A voice the mixer has let go is free: whoever had it before has finished, and tick()
  // sees that it no longer owns the voice.
  owner_[static_cast<size_t>(ch)] = &s;
  v.channel = ch;
  s.state().channel = ch;
}

// Playing again restarts from the beginning: the old voice is let go first, so one source never
// holds two.
void SdlAudio::play(AudioSource& s) {
  auto& st = s.state();
  halt(s);
  st.length = length(s.clip());
  if (st.length <= 0) {
    st.playing = false;
    return;
  }
  st.playing = true;
  st.paused = false;
  st.position = 0;
  start(s, 0.f);  // a sound not made yet starts in tick() once it is
}

void SdlAudio::stop(AudioSource& s) {
  halt(s);
  voices_.erase(&s);
}

void SdlAudio::pause(AudioSource& s) {
  auto& st = s.state();
  if (!st.playing) return;
  // The mixer voice keeps `playing` set while paused, so start() does not give it to another
  // source.
  st.paused = true;
  if (const int ch = owned(s); ch >= 0) {
    DeviceLock lock(device_);
    mix_[static_cast<size_t>(ch)].paused = true;
  }
}

void SdlAudio::unpause(AudioSource& s) {
  auto& st = s.state();
  st.paused = false;
  if (!st.playing) return;
  if (const int ch = owned(s); ch >= 0) {
    DeviceLock lock(device_);
    mix_[static_cast<size_t>(ch)].paused = false;
  } else {
    // There may be no voice to resume, for example after a seek while the voice was gone or an
    // adoption while paused. The stale channel is cleared and the clip starts from the stored
    // position.
    halt(s);
    start(s, st.position);
  }
}

void SdlAudio::seek(AudioSource& s, float seconds) {
  auto& st = s.state();
  if (st.length <= 0) st.length = length(s.clip());
  st.position = std::clamp(seconds, 0.f, std::max(st.length, 0.f));
  if (!st.playing) return;
  if (const int ch = owned(s); ch >= 0) {
    Clip* c = clip(s.clip());
    DeviceLock lock(device_);
    MixVoice& m = mix_[static_cast<size_t>(ch)];
    // Checked again under the lock, since the mixer may have finished the voice in the meantime;
    // then a new start below replaces the move.
    if (c && m.playing) {
      // At the very end, a voice that does not loop ends in the next mix.
      m.position = frame_at(*c, st.position);
      return;
    }
  }
  halt(s);
  if (!st.paused)
    start(s, st.position);
  else
    voices_[&s];  // a paused source starts from here on unpause
}

void SdlAudio::set_volume(AudioSource& s, float volume) {
  // Without a voice nothing needs changing here: start() reads the source's own volume.
  if (const int ch = owned(s); ch >= 0) {
    DeviceLock lock(device_);
    mix_[static_cast<size_t>(ch)].volume = std::clamp(volume, 0.f, 1.f);
  }
}

// The tables hold bare pointers to sources, so this has to run before a source is destroyed.
void SdlAudio::forget(AudioSource& s) {
  halt(s);
  voices_.erase(&s);
}

void SdlAudio::tick(float dt) {
  std::array<bool, kChannels> sounding{};
  std::array<const int16_t*, kChannels> reading{};
  {
    // One short lock takes a snapshot, so the callback is not held up by the walk over the sources
    // and clips below.
    DeviceLock lock(device_);
    for (size_t i = 0; i < mix_.size(); ++i) {
      sounding[i] = mix_[i].playing;
      reading[i] = mix_[i].playing ? mix_[i].samples : nullptr;
    }
  }
  // Sources that played while their sound was being made are heard from where they are.
  if (const uint64_t made = sounds_->made_count(); made != made_seen_) {
    made_seen_ = made;
    for (auto& [src, v] : voices_) {
      auto& st = src->state();
      if (st.playing && !st.paused && v.channel < 0 && !clips_.count(src->clip())) start(*src, st.position);
    }
  }
  // Ended sources are gathered first, because erasing from voices_ inside the loop would
  // invalidate the iterator in use.
  std::vector<AudioSource*> ended;
  for (auto& [src, v] : voices_) {
    AudioSource& s = *src;
    auto& st = s.state();
    if (!st.playing || st.paused) continue;
    const int ch = owned(s);
    const bool heard = ch >= 0 && sounding[static_cast<size_t>(ch)];
    // A looping source wraps and keeps the excess: with length 10, 9.98 + 0.05 becomes 0.03.
    st.position += dt;
    if (s.loop() && st.length > 0) {
      while (st.position >= st.length) st.position -= st.length;
    } else if (st.position >= st.length || (v.channel >= 0 && !heard)) {
      // Channel -1 means the source was never given a voice, so the lack of one does not end it;
      // only its length does.
      ended.push_back(src);
    }
  }
  for (AudioSource* s : ended) {
    halt(*s);
    voices_.erase(s);
    s->state().playing = false;
    s->state().position = 0;
  }
  for (auto it = clips_.begin(); it != clips_.end();) {
    Clip& c = it->second;
    // The empty test matters: an empty vector's data() may be null, which would match the nulls
    // that stand for silent voices. A paused voice still counts as holding its clip.
    const bool held =
        !c.samples.empty() && std::find(reading.begin(), reading.end(), c.samples.data()) != reading.end();
    c.idle = held ? 0.f : c.idle + dt;
    // Not read by the device since the snapshot: the callback only reads playing voices,
    // and only start() (on this thread) makes one play.
    if (c.samples.size() * sizeof(int16_t) >= kLongClipBytes && c.idle >= kLongClipIdleSeconds)
      it = clips_.erase(it);
    else
      ++it;
  }
}

void SdlAudio::adopt_playing(World& world) {
  world.visit([&](Object& o) {
    AudioSource* s = o.audio();
    if (!s) return;
    auto& st = s->state();
    if (!st.playing) return;
    st.length = length(s->clip());
    if (st.length <= 0) {
      st.playing = false;
      st.paused = false;
      return;
    }
    st.position = std::clamp(st.position, 0.f, st.length);
    // A paused source is only entered here; unpause() finds no voice for it and starts it from the
    // clamped position.
    voices_[s];
    if (!st.paused) start(*s, st.position);
  });
}

int SdlAudio::busy_channels() const {
  // Locked because the callback may end voices while they are counted. Paused voices count as
  // busy.
  DeviceLock lock(device_);
  return static_cast<int>(std::count_if(mix_.begin(), mix_.end(), [](const MixVoice& m) { return m.playing; }));
}

size_t SdlAudio::clip_bytes() const {
  size_t n = 0;
  for (const auto& [name, c] : clips_) n += c.samples.size() * sizeof(int16_t);
  return n;
}

}  // namespace sh::sdl
