// The desktop's AudioBackend: an SDL audio device at 44100 Hz (or the device's own rate)
// in 16-bit stereo, fed by our own mixer (engine/voice_mixer.h) with up to 32 voices,
// one per playing source; each clip's sound (engine/sound_library.h) is read once and kept
// at the device's rate, a mono clip as mono. A sound not made yet (the first start) is
// silent: its source plays on by its length, and is heard from where it has got to once
// the sound is there.
//
// Playback positions are kept here, on the main thread: tick() moves them on by the
// frame time and asks the mixer which voices still play. A seek moves the voice to the
// offset; a looping source that was sought plays the rest of the clip, then loops the
// whole clip.
//
// Made by open(), which is null when there is no audio device (the caller keeps the
// silent backend then). Lives in the Engine (set_audio) and must go before SDL_Quit.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/engine.h"
#include "engine/sound_library.h"
#include "engine/voice_mixer.h"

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
  // Starts making the sounds that are not in the player's cache yet, in the background.
  void start_making_sounds() { sounds_->start_making(); }
  SoundLibrary& sounds() { return *sounds_; }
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

  // Voices in use now (tests).
  int busy_channels() const;
  // Bytes of clip samples held in memory (tests).
  size_t clip_bytes() const;
  // The device's sample rate.
  int rate() const { return rate_; }

 private:
  SdlAudio() = default;
  struct Clip {
    std::vector<int16_t> samples;  // at the device's rate, `channels` a frame
    int channels = 1;
    uint32_t frames = 0;
    float seconds = 0;
    float idle = 0;  // seconds since no voice has held it
  };
  struct Voice {
    int channel = -1;
  };
  // The device's callback: mixes the voices into `len` bytes of stereo.
  static void fill(void* self, uint8_t* stream, int len);
  // Reads a WAV file into `c` at the device's rate; false with `error` when it cannot.
  bool load(const std::vector<uint8_t>& wav, Clip& c, std::string& error) const;
  Clip* clip(const std::string& name);
  // Starts `s` on a free voice from `offset` seconds into its clip.
  void start(AudioSource& s, float offset);
  // Stops the voice of `s`, if it still has one.
  void halt(AudioSource& s);
  // The voice `s` started on, if no one has taken it over since; -1 otherwise.
  int owned(AudioSource& s) const;
  uint32_t frame_at(const Clip& c, float seconds) const;

  uint32_t device_ = 0;
  int rate_ = kRate;
  // A long clip (the music of a scene left behind) no voice has held for this long is let
  // go; it is read again when next played.
  static constexpr float kLongClipIdleSeconds = 10.f;
  static constexpr size_t kLongClipBytes = 512 * 1024;
  std::map<std::string, Clip> clips_;
  std::unordered_map<AudioSource*, Voice> voices_;
  std::array<AudioSource*, kChannels> owner_{};  // by voice: the source that last started on it
  std::array<MixVoice, kChannels> mix_{};        // what the callback reads: change with the device locked
  bool warned_full_ = false;
  std::unique_ptr<SoundLibrary> sounds_ = SoundLibrary::for_this_program();
  uint64_t made_seen_ = 0;  // sounds_->made_count() when the waiting sources were last started
};

}  // namespace sh::sdl
