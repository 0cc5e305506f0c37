#include "engine/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio_state.h"
#include "engine/world.h"
#include "platform/log.h"

namespace sh::sdl {

std::unique_ptr<SdlAudio> SdlAudio::open(std::string* why_silent) {
  static bool told = false;
  auto silent = [&](const std::string& why) {
    if (why_silent)
      *why_silent = why;
    else if (!told)
      log("no audio device: the game runs silently (" + why + ")");
    told = true;
    return nullptr;
  };
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return silent(SDL_GetError());
  if (Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    const std::string why = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return silent(why);
  }
  std::unique_ptr<SdlAudio> a(new SdlAudio());
  Mix_AllocateChannels(kChannels);
  a->owner_.assign(kChannels, nullptr);
  int freq = kRate, channels = 2;
  Uint16 format = MIX_DEFAULT_FORMAT;
  if (Mix_QuerySpec(&freq, &format, &channels) != 0) {
    a->frame_bytes_ = std::max(1, static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels);
    a->bytes_per_second_ = freq * a->frame_bytes_;
  }
  return a;
}

SdlAudio::~SdlAudio() {
  Mix_HaltChannel(-1);
  for (auto& [s, v] : voices_)
    if (v.tail) Mix_FreeChunk(v.tail);
  voices_.clear();
  for (auto& [name, c] : clips_)
    if (c.chunk) Mix_FreeChunk(c.chunk);
  clips_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SdlAudio::Clip* SdlAudio::clip(const std::string& name) {
  if (name.empty()) return nullptr;
  auto it = clips_.find(name);
  if (it == clips_.end()) {
    Clip c;
    const std::string path = sounds_dir() + "/" + name + ".wav";
    c.chunk = Mix_LoadWAV(path.c_str());
    if (c.chunk) {
      c.seconds = static_cast<float>(c.chunk->alen) / static_cast<float>(bytes_per_second_);
    } else {
      log_warning("sound '" + name + "' is missing or broken (" + path + ": " + Mix_GetError() + "); it stays silent");
    }
    it = clips_.emplace(name, c).first;
  }
  return it->second.chunk && it->second.seconds > 0 ? &it->second : nullptr;
}

void SdlAudio::preload_long_clips(uintmax_t min_bytes) {
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(sounds_dir(), ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    std::error_code e2;
    if (it->path().extension() != ".wav" || it->file_size(e2) < min_bytes || e2) continue;
    const std::string name = it->path().stem().string();
    if (clips_.count(name)) continue;
    Clip c;
    c.chunk = Mix_LoadWAV(it->path().c_str());
    if (!c.chunk) continue;
    c.seconds = static_cast<float>(c.chunk->alen) / static_cast<float>(bytes_per_second_);
    clips_.emplace(name, c);
  }
}

float SdlAudio::length(const std::string& name) {
  Clip* c = clip(name);
  return c ? c->seconds : 0.f;
}

void SdlAudio::halt(AudioSource& s) {
  auto it = voices_.find(&s);
  if (it == voices_.end()) return;
  Voice& v = it->second;
  if (v.channel >= 0 && owner_[static_cast<size_t>(v.channel)] == &s) {
    Mix_HaltChannel(v.channel);
    owner_[static_cast<size_t>(v.channel)] = nullptr;
  }
  v.channel = -1;
  if (v.tail) {
    Mix_FreeChunk(v.tail);  // only the view: its samples belong to the clip
    v.tail = nullptr;
  }
  s.state().channel = -1;
}

void SdlAudio::start(AudioSource& s, float offset) {
  Voice& v = voices_[&s];
  Clip* c = clip(s.clip());
  if (!c) return;
  Mix_Chunk* chunk = c->chunk;
  int loops = s.loop() ? -1 : 0;
  if (offset > 0.f) {
    const Uint32 skip = static_cast<Uint32>(static_cast<double>(offset) * bytes_per_second_) /
                        static_cast<Uint32>(frame_bytes_) * static_cast<Uint32>(frame_bytes_);
    if (skip >= c->chunk->alen) return;  // at the very end: nothing left to hear
    v.tail = Mix_QuickLoad_RAW(c->chunk->abuf + skip, c->chunk->alen - skip);
    if (!v.tail) return;
    chunk = v.tail;
    loops = 0;  // tick() goes on with the whole clip, looping, once the tail is heard
  }
  const int ch = Mix_PlayChannel(-1, chunk, loops);
  if (ch < 0) {
    if (!warned_full_)
      log_warning("all " + std::to_string(kChannels) + " sound channels are busy; '" + s.clip() + "' is not heard");
    warned_full_ = true;
    return;
  }
  // A channel the mixer hands out is free: whoever had it before has finished, and
  // tick() sees that it no longer owns the channel.
  owner_[static_cast<size_t>(ch)] = &s;
  v.channel = ch;
  s.state().channel = ch;
  Mix_Volume(ch, static_cast<int>(std::lround(s.volume() * MIX_MAX_VOLUME)));
}

void SdlAudio::play(AudioSource& s) {
  auto& st = s.state();
  halt(s);
  Clip* c = clip(s.clip());
  st.length = c ? c->seconds : 0.f;
  if (!c) {
    st.playing = false;
    return;
  }
  st.playing = true;
  st.paused = false;
  st.position = 0;
  start(s, 0.f);
}

void SdlAudio::stop(AudioSource& s) {
  halt(s);
  voices_.erase(&s);
}

void SdlAudio::pause(AudioSource& s) {
  auto& st = s.state();
  if (!st.playing) return;
  st.paused = true;
  auto it = voices_.find(&s);
  if (it != voices_.end() && it->second.channel >= 0 && owner_[static_cast<size_t>(it->second.channel)] == &s)
    Mix_Pause(it->second.channel);
}

void SdlAudio::unpause(AudioSource& s) {
  auto& st = s.state();
  st.paused = false;
  if (!st.playing) return;
  auto it = voices_.find(&s);
  if (it != voices_.end() && it->second.channel >= 0 && owner_[static_cast<size_t>(it->second.channel)] == &s) {
    Mix_Resume(it->second.channel);
  } else {
    halt(s);
    start(s, st.position);
  }
}

void SdlAudio::seek(AudioSource& s, float seconds) {
  auto& st = s.state();
  if (st.length <= 0) st.length = length(s.clip());
  st.position = std::clamp(seconds, 0.f, std::max(st.length, 0.f));
  if (!st.playing) return;
  halt(s);
  if (!st.paused)
    start(s, st.position);  // a paused source starts from here on unpause
  else
    voices_[&s];
}

void SdlAudio::set_volume(AudioSource& s, float volume) {
  auto it = voices_.find(&s);
  if (it != voices_.end() && it->second.channel >= 0 && owner_[static_cast<size_t>(it->second.channel)] == &s)
    Mix_Volume(it->second.channel, static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
}

void SdlAudio::forget(AudioSource& s) {
  halt(s);
  voices_.erase(&s);
}

void SdlAudio::tick(float dt) {
  std::vector<AudioSource*> ended;
  for (auto& [src, v] : voices_) {
    AudioSource& s = *src;
    auto& st = s.state();
    if (!st.playing || st.paused) continue;
    const bool owned = v.channel >= 0 && owner_[static_cast<size_t>(v.channel)] == src;
    const bool sounding = owned && Mix_Playing(v.channel) != 0;
    st.position += dt;
    if (s.loop() && st.length > 0) {
      while (st.position >= st.length) st.position -= st.length;
      if (v.tail && !sounding) {
        // The rest of the clip after a seek is over: loop the whole clip from here.
        halt(s);
        start(s, 0.f);
        st.position = 0;
      }
    } else if (st.position >= st.length || (v.channel >= 0 && !sounding)) {
      ended.push_back(src);
    }
  }
  for (AudioSource* s : ended) {
    halt(*s);
    voices_.erase(s);
    s->state().playing = false;
    s->state().position = 0;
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
    voices_[s];
    if (!st.paused) start(*s, st.position);
  });
}

int SdlAudio::busy_channels() const { return Mix_Playing(-1); }

}  // namespace sh::sdl
