/*
 * Times sounds without making any: play measures the clip from its WAV header and puts the source
 * in a live set, and tick moves each live source's position on towards the clip's end. Playback
 * state sits in the source itself, while the set holds bare pointers it does not own. A source
 * must therefore leave the set, through stop or forget, before it is destroyed, or the next tick
 * would read freed memory.
 */
#include "engine/headless/null_audio.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "engine/audio_state.h"
#include "platform/audio.h"
#include "platform/log.h"

namespace sh {

namespace {

// Reads the length of a PCM WAV file from its header; 0 when it is missing or broken.
float wav_length(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return 0;
  unsigned char h[12];
  float result = 0;
  if (std::fread(h, 1, 12, f) == 12 && std::memcmp(h, "RIFF", 4) == 0 && std::memcmp(h + 8, "WAVE", 4) == 0) {
    uint32_t byte_rate = 0;
    while (true) {
      unsigned char ch[8];
      if (std::fread(ch, 1, 8, f) != 8) break;
      // WAV numbers are little-endian; the top byte is widened first because shifting a promoted
      // int by 24 could reach its sign bit.
      const uint32_t size = ch[4] | (ch[5] << 8) | (ch[6] << 16) | (static_cast<uint32_t>(ch[7]) << 24);
      if (std::memcmp(ch, "fmt ", 4) == 0) {
        unsigned char fmt[16];
        if (size < 16 || std::fread(fmt, 1, 16, f) != 16) break;
        byte_rate = fmt[8] | (fmt[9] << 8) | (fmt[10] << 16) | (static_cast<uint32_t>(fmt[11]) << 24);
        // Skips what is left of the chunk plus its pad byte, as RIFF chunks start at even offsets:
        // size 18 skips 2, size 19 skips 4.
        std::fseek(f, static_cast<long>(size - 16 + (size & 1)), SEEK_CUR);
      } else if (std::memcmp(ch, "data", 4) == 0) {
        // 176400 data bytes at 88200 bytes a second give 2 seconds; data before any fmt chunk
        // gives 0.
        if (byte_rate) result = static_cast<float>(size) / static_cast<float>(byte_rate);
        break;
      } else {
        std::fseek(f, static_cast<long>(size + (size & 1)), SEEK_CUR);
      }
    }
  }
  std::fclose(f);
  return result;
}

class NullAudio final : public AudioBackend {
 public:
  void play(AudioSource& s) override {
    auto& st = s.state();
    st.length = length(s.clip());
    if (st.length <= 0) return;  // silence; the missing clip was logged once
    st.playing = true;
    st.paused = false;
    st.position = 0;
    live_.insert(&s);
  }
  void stop(AudioSource& s) override { live_.erase(&s); }
  void pause(AudioSource& s) override { s.state().paused = true; }
  void unpause(AudioSource& s) override { s.state().paused = false; }
  void seek(AudioSource& s, float seconds) override {
    auto& st = s.state();
    st.position = seconds < 0 ? 0 : (st.length > 0 && seconds > st.length ? st.length : seconds);
  }
  void set_volume(AudioSource&, float) override {}
  float length(const std::string& clip) override {
    auto it = lengths_.find(clip);
    if (it != lengths_.end()) return it->second;
    const float len = wav_length(sounds_dir() + "/" + clip + ".wav");
    if (len <= 0)
      log_warning("sound '" + clip + "' is missing or broken (" + sounds_dir() + "/" + clip + ".wav); it stays silent");
    // Zero is cached too, so a broken clip is neither read nor reported again.
    lengths_[clip] = len;
    return len;
  }
  void forget(AudioSource& s) override { live_.erase(&s); }
  void tick(float dt) override {
    // Ended sources are gathered first, since erasing from the set inside the range loop would
    // invalidate its iterator.
    std::vector<AudioSource*> ended;
    for (AudioSource* s : live_) {
      auto& st = s->state();
      if (!st.playing || st.paused) continue;
      st.position += dt;
      if (st.position >= st.length) {
        if (s->loop()) {
          while (st.position >= st.length) st.position -= st.length;
        } else {
          ended.push_back(s);
        }
      }
    }
    for (AudioSource* s : ended) {
      s->state().playing = false;
      s->state().position = 0;
      live_.erase(s);
    }
  }

 private:
  std::set<AudioSource*> live_;
  std::map<std::string, float> lengths_;
};

}  // namespace

std::unique_ptr<AudioBackend> make_null_audio() { return std::make_unique<NullAudio>(); }

}  // namespace sh
