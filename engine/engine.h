// The engine: one World plus the services behind the platform interfaces, and the
// backends (headless or desktop) that give it a face. app/main.cpp builds one; tests
// build their own (see tests/engine/harness.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/world.h"

namespace sh {

class Prefs;
class Clock;
class FixedClock;
class Random;
class Resources;
class AudioSource;
struct AssetCache;
class Recorder;

// Plays audio sources. The headless backend only advances playback positions with the
// frame time; the desktop backend mixes them itself onto an SDL audio device.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void play(AudioSource& s) = 0;  // from the start
  virtual void stop(AudioSource& s) = 0;
  virtual void pause(AudioSource& s) = 0;
  virtual void unpause(AudioSource& s) = 0;
  virtual void seek(AudioSource& s, float seconds) = 0;
  virtual void set_volume(AudioSource& s, float volume) = 0;
  virtual float length(const std::string& clip) = 0;  // 0 when the clip is missing
  virtual void forget(AudioSource& s) = 0;            // the source is going away
  // Once per frame, after the world's frame, with the real frame time.
  virtual void tick(float dt) = 0;
};

// Draws the world (desktop only). The headless backend has none.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void render(World& world) = 0;
  virtual bool save_screenshot(const std::string& png_path, std::string& error) = 0;
};

struct EngineOptions {
  bool headless = true;
  float step = 1.f / 60.f;         // headless frame duration
  std::filesystem::path data_dir;  // where the preference store lives; empty: memory only
  uint32_t seed = 0;               // 0: from the system clock
  std::string assets_dir;          // empty: the build's assets folder
  std::string application_id;      // empty: the build's (STACKHOUSE_APP_ID in CMakeLists.txt)
  // The game's homepage; unset: the build's (STACKHOUSE_HOMEPAGE in CMakeLists.txt, which
  // may be empty: no homepage).
  std::optional<std::string> homepage;
  // What the engine reads from the assets folder once (engine/asset_cache.h). Null: its
  // own, gone with it. Tools that run many engines one after another (benchmarks, a
  // balancing run over every level) may hand each the same one.
  std::shared_ptr<AssetCache> asset_cache;
};

class Engine {
 public:
  explicit Engine(const EngineOptions& options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static Engine* current_or_null();

  World& world() { return world_; }
  Prefs& prefs() { return *prefs_; }
  // Closes the store's file, as destroying the engine would, without saving (the program
  // is ending after its quit save); an empty store in memory takes its place.
  void close_store();
  Clock& clock();
  Random& random() { return *random_; }
  Random& decor_random() { return *decor_random_; }
  Resources& resources() { return *resources_; }
  // The assets folder and what was read from it (templates, animator controllers).
  AssetCache& asset_cache() { return *asset_cache_; }
  const EngineOptions& options() const { return options_; }
  // The seed the random numbers started from (options().seed, or the one drawn for 0).
  uint32_t seed() const { return seed_; }

  // Fixes the local date and time (tests, console `clock`).
  void fix_clock(const std::string& iso_date_time);
  void move_clock(int64_t seconds);

  void set_audio(std::unique_ptr<AudioBackend> audio);
  AudioBackend& audio() { return *audio_; }
  void set_renderer(RenderBackend* renderer) { renderer_ = renderer; }
  RenderBackend* renderer() { return renderer_; }

  // One frame of `dt` real seconds (headless: options().step).
  void frame(float dt);
  void frame() { frame(options_.step); }
  // Runs frames until `seconds` of real frame time have passed.
  void run_for(double seconds);

  // A hold, while installed and answering true, makes frames hold the game still (see
  // World::step_held), the way a full-screen ad holds a phone game. It is asked at the
  // start of every frame with the real frame time, so it can run what is shown meanwhile.
  void set_frame_hold(std::function<bool(float real_dt)> hold) { hold_ = std::move(hold); }
  bool frame_held(float real_dt) { return hold_ && hold_(real_dt); }

  // Application pause (true) / resume (false) to every live component.
  void pause(bool paused);
  // Application quit: every component's quit hook, then the store is saved.
  void quit();
  bool quitting() const { return quitting_; }

  // Device state behind platform/device.h.
  int screen_w = 1080, screen_h = 1920;
  bool never_sleep = false;
  std::string last_url;
  std::vector<std::string> opened_urls;  // every address passed to open_url since start
  bool (*url_opener)(const std::string&) = nullptr;
  std::string homepage;  // platform/device.h homepage(); from the options
  // The run's recording (engine/replay.h), told of pauses and the quit; null: none.
  Recorder* recorder = nullptr;

 private:
  EngineOptions options_;
  World world_;
  std::unique_ptr<Prefs> prefs_;
  std::unique_ptr<Clock> system_clock_;
  std::unique_ptr<FixedClock> fixed_clock_;
  std::unique_ptr<Random> random_;
  std::unique_ptr<Random> decor_random_;
  std::unique_ptr<Resources> resources_;
  std::shared_ptr<AssetCache> asset_cache_;
  std::unique_ptr<AudioBackend> audio_;
  RenderBackend* renderer_ = nullptr;
  bool quitting_ = false;
  uint32_t seed_ = 0;
  std::function<bool(float)> hold_;
};

// The default data folder: $XDG_DATA_HOME/stackhouse or ~/.local/share/stackhouse.
std::filesystem::path default_data_dir();

}  // namespace sh
