/*
 * Sets up and owns the services a running game uses (store, clock, random generators, caches,
 * audio) and routes the platform's free functions to them through g_engine. The constructor sets
 * that pointer and the destructor clears it; apart from a few that check for null, those functions
 * need a living Engine. An ordinary frame steps the world, then the audio, then draws. Quitting
 * runs the components' hooks against a wrapped store and then saves once through the real one.
 */
#include "engine/engine.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "engine/asset_cache.h"
#include "engine/data_paths.h"
#include "engine/headless/null_audio.h"
#include "engine/memory_prefs.h"
#include "engine/replay.h"
#include "engine/scene_file.h"
#include "engine/signals.h"
#include "engine/sqlite_prefs.h"
#include "platform/android.h"
#include "platform/clock.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/resources.h"

namespace sh {
namespace {
Engine* g_engine = nullptr;

// The store as the components' quit hooks see it: everything goes to the real one, but
// their saves wait for the quit save right after the last hook, so the quit reaches the
// disk in one durable commit instead of one for each hook that saves.
class QuitHooksStore final : public Prefs {
 public:
  explicit QuitHooksStore(Prefs& store) : store_(store) {}
  int get_int(std::string_view key, int fallback) const override { return store_.get_int(key, fallback); }
  float get_float(std::string_view key, float fallback) const override { return store_.get_float(key, fallback); }
  std::string get_string(std::string_view key, std::string_view fallback) const override {
    return store_.get_string(key, fallback);
  }
  std::optional<PrefValue> get(std::string_view key) const override { return store_.get(key); }
  bool has_key(std::string_view key) const override { return store_.has_key(key); }
  std::vector<std::string> keys() const override { return store_.keys(); }
  void set_int(std::string_view key, int v) override { store_.set_int(key, v); }
  void set_float(std::string_view key, float v) override { store_.set_float(key, v); }
  void set_string(std::string_view key, std::string_view v) override { store_.set_string(key, v); }
  void delete_key(std::string_view key) override { store_.delete_key(key); }
  void delete_all() override { store_.delete_all(); }
  // Written by the quit save; whether it can be, as far as the store knows now.
  bool save() override { return store_.save_status() == SaveStatus::saving; }
  SaveStatus save_status() const override { return store_.save_status(); }
  void refuse_saves(SaveStatus why) override { store_.refuse_saves(why); }

 private:
  // Not owned: quit() keeps the real store alive in its guard for as long as this wrapper is in
  // use.
  Prefs& store_;
};

}  // namespace

std::filesystem::path default_data_dir() {
  // A variable that is set but empty counts as unset, so it can't yield a path relative to the
  // working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "stackhouse";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "stackhouse";
  return std::filesystem::current_path() / "stackhouse-data";
}

Engine::Engine(const EngineOptions& options) : options_(options) {
  if (options_.application_id.empty()) options_.application_id = STACKHOUSE_APP_ID;
  homepage = options_.homepage.value_or(STACKHOUSE_HOMEPAGE);
  if (!options_.assets_dir.empty()) set_assets_dir(options_.assets_dir);
  if (options_.data_dir.empty()) {
    prefs_ = std::make_unique<MemoryPrefs>();
  } else {
    prefs_ = SqlitePrefs::open(options_.data_dir / "prefs.sqlite3");
  }
  system_clock_ = std::make_unique<SystemClock>();
  uint32_t seed = options_.seed;
  // Seed 0 asks for one from the steady clock; the cast keeps the low 32 bits, and seed_ records
  // the value actually used.
  if (seed == 0) seed = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  seed_ = seed;
  random_ = std::make_unique<Random>(seed);
  // A separate generator, so draws made for decoration don't shift the sequence random() gives for
  // the same seed. The xor with a nonzero constant makes the two seeds differ.
  decor_random_ = std::make_unique<Random>(seed ^ 0x9E3779B9u);
  asset_cache_ = options_.asset_cache ? options_.asset_cache : std::make_shared<AssetCache>();
  // A cache passed in through the options has its folder overwritten here, so engines sharing one
  // leave it pointing at the latest engine's assets.
  asset_cache_->assets_dir = assets_dir();
  resources_ = std::make_unique<Resources>(assets_dir());
  audio_ = make_null_audio();
  g_engine = this;
  set_current_world(&world_);
}

Engine::~Engine() {
  if (recorder) recorder->engine_gone();
  // Objects (and their audio sources) go before the audio backend.
  world_.unload_scene();
  world_.kept_roots().clear();
  // A newer engine may have taken over as current; destroying an older one must not clear its
  // pointer.
  if (g_engine == this) g_engine = nullptr;
}

Engine& Engine::current() { return *g_engine; }
AssetCache* current_asset_cache() { return g_engine ? &g_engine->asset_cache() : nullptr; }
Engine* Engine::current_or_null() { return g_engine; }

Clock& Engine::clock() {
  // Once a fixed clock exists it wins over the system clock.
  if (fixed_clock_) return *fixed_clock_;
  return *system_clock_;
}

void Engine::fix_clock(const std::string& iso) {
  auto t = DateTime::from_iso(iso);
  // Text that doesn't parse leaves the clock as it was.
  if (!t) return;
  if (!fixed_clock_) fixed_clock_ = std::make_unique<FixedClock>(*t);
  fixed_clock_->set(*t);
}

void Engine::move_clock(int64_t seconds) {
  // The first move switches to a fixed clock starting at the present time: at 12:00:00, moving by
  // 60 gives 12:01:00.
  if (!fixed_clock_) fixed_clock_ = std::make_unique<FixedClock>(system_clock_->now());
  fixed_clock_->advance(seconds);
}

void Engine::set_audio(std::unique_ptr<AudioBackend> audio) {
  // The outgoing backend must forget the world's sources before the assignment below destroys it.
  world_.visit([&](Object& o) {
    if (o.audio()) audio_->forget(*o.audio());
  });
  audio_ = std::move(audio);
}

void Engine::frame(float dt) {
  // A held frame is still drawn, but the world gets step_held() in place of its normal step and
  // the audio doesn't advance.
  if (frame_held(dt)) {
    world_.step_held();
    if (renderer_) renderer_->render(world_);
    return;
  }
  world_.step(dt);
  audio_->tick(dt);
  if (renderer_) renderer_->render(world_);
}

void Engine::run_for(double seconds) {
  // Adding 0.5 rounds to the nearest whole frame: with a step of 0.25, 0.7 seconds is 2.8 steps
  // and runs 3 frames, while 0.6 is 2.4 and runs 2.
  const auto n = static_cast<long long>(seconds / options_.step + 0.5);
  for (long long i = 0; i < n && !quitting_ && !quit_signal(); ++i) frame();
}

void Engine::pause(bool paused) {
  if (recorder) recorder->paused(paused);
  world_.send_pause(paused);
}

void Engine::quit() {
  // Later calls, including one from a quit hook, stop here, so the hooks run only once.
  if (quitting_) return;
  quitting_ = true;
  if (recorder) recorder->quitting();
  {
    // Puts the real store back when the block ends, even if a hook throws. The old store is moved
    // into the guard first, leaving prefs_ null until the wrapper is assigned below.
    struct Restore {
      std::unique_ptr<Prefs>& slot;
      std::unique_ptr<Prefs> store;
      ~Restore() { slot = std::move(store); }
    } restore{prefs_, std::move(prefs_)};
    prefs_ = std::make_unique<QuitHooksStore>(*restore.store);
    world_.send_quit();
  }
  // The guard has run by now, so this reaches the real store and writes what the hooks set.
  prefs_->save();
  // On the system-wide clock, so a launcher (bench/window_compare.py) can tell how long the
  // process takes to end after it.
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  char at[48];
  // Nanoseconds become microseconds padded to six digits: 12 s and 5000000 ns print as 12.005000.
  std::snprintf(at, sizeof at, "%lld.%06ld", static_cast<long long>(ts.tv_sec), ts.tv_nsec / 1000);
  log(std::string("progress saved at quit at ") + at + " s (monotonic clock)");
}

// Replacing the pointer destroys the previous store, so references obtained earlier from prefs()
// dangle; later calls get the new in-memory one.
void Engine::close_store() { prefs_ = std::make_unique<MemoryPrefs>(); }

// ---- services behind the platform headers ---------------------------------------------

Prefs& prefs() { return g_engine->prefs(); }
Clock& clock() { return g_engine->clock(); }
Random& random() { return g_engine->random(); }
Random& decor_random() {
  static Random without_engine;  // a renderer drawing a world of its own (tests, benchmarks)
  return g_engine ? g_engine->decor_random() : without_engine;
}
Resources& resources() { return g_engine->resources(); }
bool back_key_released() { return g_engine->world().back_released(); }

int screen_width() { return g_engine->screen_w; }
int screen_height() { return g_engine->screen_h; }
void set_screen_never_sleeps(bool never) { g_engine->never_sleep = never; }
bool screen_never_sleeps() { return g_engine->never_sleep; }

bool open_url(std::string_view url) {
  // The address is recorded before any opener runs, so it is kept even when opening fails or no
  // opener is set.
  g_engine->last_url = std::string(url);
  g_engine->opened_urls.push_back(g_engine->last_url);
  if (g_engine->url_opener) return g_engine->url_opener(g_engine->last_url);
  log("open_url (no browser in this build): " + std::string(url));
  return false;
}
const std::string& last_opened_url() { return g_engine->last_url; }

const std::string& application_id() { return g_engine->options().application_id; }
const std::string& homepage() { return g_engine->homepage; }

namespace {
// Stands in for the activity so callers always get an object; each call throws AndroidUnavailable,
// which they must be ready to catch.
class NoActivity final : public AndroidActivity {
 public:
  void call_static(std::string_view method, std::string_view) override {
    throw AndroidUnavailable("no Android activity on this platform (" + std::string(method) + ")");
  }
};
}  // namespace

AndroidActivity& android_activity() {
  static NoActivity none;
  return none;
}

}  // namespace sh
