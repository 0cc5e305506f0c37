// Audio sources. A source is a part of a scene object holding one clip (a sound of
// assets/sounds, by name: "Coins"), a volume and a loop flag, as the scene sets them.
// With no audio device (headless, CI) sources keep their state and advance their
// playback position with the frame time, so the game behaves the same, silently.
#pragma once

#include <memory>
#include <string>

namespace sh {

class AudioSource {
 public:
  AudioSource();
  ~AudioSource();
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  const std::string& clip() const { return clip_; }
  void set_clip(std::string clip);
  bool has_clip() const { return !clip_.empty(); }
  float volume() const { return volume_; }
  void set_volume(float v);
  bool loop() const { return loop_; }
  void set_loop(bool l);

  // Starts from the beginning (a playing source restarts).
  void play();
  void stop();
  // Keeps the position; play() would start over, unpause() goes on from it.
  void pause();
  void unpause();
  bool is_playing() const;
  // Playback position in seconds; setting it moves a playing or paused source.
  float time() const;
  void set_time(float seconds);
  // Length of the clip in seconds, 0 when unknown or missing.
  float length() const;

  // Used by the engine's audio backends.
  struct State;
  State& state() { return *state_; }

 private:
  std::string clip_;
  float volume_ = 1.f;
  bool loop_ = false;
  std::unique_ptr<State> state_;
};

}  // namespace sh
