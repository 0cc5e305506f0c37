// The desktop's AudioBackend: SDL2_mixer at 44100 Hz stereo, one mixer channel per
// playing source (32 channels), each clip's WAV (sounds_dir()/CLIP.wav) loaded once.
//
// Playback positions are kept here, on the main thread: tick() moves them on by the
// frame time and asks the mixer which channels still play (nothing runs on the mixer's
// own thread). A seek restarts the clip from the offset; a looping source that was
// sought plays the rest of the clip once, then loops the whole clip.
//
// Made by open(), which is null when there is no audio device (the caller keeps the
// silent backend then). Lives in the Engine (set_audio) and must go before SDL_Quit.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/engine.h"

struct Mix_Chunk;

namespace sh::sdl {

class SdlAudio final : public AudioBackend {
 public:
  static constexpr int kChannels = 32;
  static constexpr int kRate = 44100;

  // Opens the audio device; null (after one log line) when there is none. With
  // `why_silent`, says why there instead of logging, so it can run on another thread.
  static std::unique_ptr<SdlAudio> open(std::string* why_silent = nullptr);
  // Reads the clips of at least `min_bytes` (the music) now rather than when first
  // played. Safe on the thread that opened the backend, before it is handed over; a clip
  // that cannot be read is left for play() to report.
  void preload_long_clips(uintmax_t min_bytes);
  ~SdlAudio() override;

  void play(AudioSource& s) override;
  void stop(AudioSource& s) override;
  void pause(AudioSource& s) override;
  void unpause(AudioSource& s) override;
  void seek(AudioSource& s, float seconds) override;
  void set_volume(AudioSource& s, float volume) override;
  float length(const std::string& clip) override;
  void forget(AudioSource& s) override;
  void tick(float dt) override;

  // Takes over sources that were playing before this backend was installed (a scene's
  // music started while the silent backend was in), from where they were.
  void adopt_playing(World& world);

  // Channels in use now (tests).
  int busy_channels() const;

 private:
  SdlAudio() = default;
  struct Clip {
    Mix_Chunk* chunk = nullptr;
    float seconds = 0;
  };
  struct Voice {
    int channel = -1;
    Mix_Chunk* tail = nullptr;  // a view into the clip's samples after a seek (owned)
  };
  Clip* clip(const std::string& name);
  // Starts `s` on a channel from `offset` seconds into its clip.
  void start(AudioSource& s, float offset);
  // Stops the channel of `s`, if it still has one, and frees its tail view.
  void halt(AudioSource& s);

  int bytes_per_second_ = kRate * 4;
  int frame_bytes_ = 4;
  std::map<std::string, Clip> clips_;
  std::unordered_map<AudioSource*, Voice> voices_;
  std::vector<AudioSource*> owner_;  // by channel: the source that last started on it
  bool warned_full_ = false;
};

}  // namespace sh::sdl
