/*
 * Keeps time for sounds without making any: play puts a source in a live set, and tick moves the
 * unpaused ones on by the frame time until their clips end or wrap. Position, length and flags
 * live in the source's own state. The set holds raw pointers, so a source must be forgotten before
 * it is destroyed.
 */
#include "engine/headless/null_audio.h"

#include <map>
#include <set>
#include <vector>

#include "engine/audio_state.h"
#include "engine/sound_library.h"
#include "platform/audio.h"
#include "platform/log.h"

namespace sh {

namespace {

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
    // On a 3 second clip, -1 becomes 0 and 5 becomes 3; with length 0 only the lower bound
    // applies.
    st.position = seconds < 0 ? 0 : (st.length > 0 && seconds > st.length ? st.length : seconds);
  }
  void set_volume(AudioSource&, float) override {}
  float length(const std::string& clip) override {
    auto it = lengths_.find(clip);
    if (it != lengths_.end()) return it->second;
    const float len = sounds_->length(clip);
    if (len <= 0) log_warning("sound '" + clip + "' is missing or broken; it stays silent");
    // Failed lookups are stored too, so each missing clip is logged once.
    lengths_[clip] = len;
    return len;
  }
  void forget(AudioSource& s) override { live_.erase(&s); }
  void tick(float dt) override {
    // Ended sources are gathered first, because erasing from live_ inside the loop would
    // invalidate its iterator.
    std::vector<AudioSource*> ended;
    for (AudioSource* s : live_) {
      auto& st = s->state();
      if (!st.playing || st.paused) continue;
      // A looping 2 second clip at 1.9 with dt 0.2 reaches 2.1 and wraps to 0.1, keeping the
      // overshoot.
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
  // Lengths only: a silent game needs no sound made.
  std::unique_ptr<SoundLibrary> sounds_ = SoundLibrary::for_this_program();
};

}  // namespace

std::unique_ptr<AudioBackend> make_null_audio() { return std::make_unique<NullAudio>(); }

}  // namespace sh
