// What the championship and the ads cost.
//   BM_SubmitAndLeaderboard   SubmitMeal on a built burger in the gameplay scene, headless:
//     /store:0                the pop-up, the leaderboard (the player's burger, two rivals,
//                             names), the prize and the writes, with a store in memory: the
//                             game's own work. Target: under 1 ms.
//     /store:1                the same with the shipped SQLite store, whose one durable
//                             commit (synchronous=FULL) is most of it; compare prefs_bench.
//   BM_LeaderboardFrame       one window frame (step, draw, present) at 1080x1920 with the
//                             leaderboard arrived
//   BM_VideoCardFrame         one window frame at 1080x1920 while the house video card is
//                             up (the game held, the card's countdown, draw, present)
// The window figures need a display; under a virtual one:
//   xvfb-run -a -s "-screen 0 1200x2000x24" build/championship_bench
// Without one they are skipped.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/game_registry.h"
#include "audio/SoundManager.h"
#include "engine/engine.h"
#include "engine/sdl/house_ads.h"
#include "engine/sdl/sdl_renderer.h"
#include "kitchen/LevelGenerator.h"
#include "platform/log.h"
#include "platform/object.h"
#include "state/GlobalVariables.h"

namespace {

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The championship kitchen, started, with a burger of seven layers and two side foods.
std::unique_ptr<sh::Engine> championship(const std::filesystem::path& data, bool window, std::string& error) {
  sh::register_game_components();
  // Each run builds an engine of its own; the last one's services went with it.
  game::GlobalVariables::instance = nullptr;
  game::SoundManager::instance = nullptr;
  game::GlobalVariables::GameplayMode = 0;
  game::GlobalVariables::currentLevel = 1;
  game::GlobalVariables::tutorialPassed = true;
  sh::EngineOptions opt;
  opt.headless = !window;
  opt.seed = 9;
  opt.data_dir = data;
  auto engine = std::make_unique<sh::Engine>(opt);
  if (!engine->world().load_now("GamePlay", &error)) return nullptr;
  engine->run_for(1.2);
  auto* k = sh::find_component<game::LevelGenerator>();
  if (!k) {
    error = "no kitchen";
    return nullptr;
  }
  k->StartGameChange();
  k->StartGame();
  engine->run_for(2.1);
  for (int n : {1, 5, 3, 9, 4, 6, 2}) k->ClickedIngredient(n);
  k->ClickedSideFood(0);
  k->ClickedSideFood(3);
  return engine;
}

struct TempFolder {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("stackhouse-champ-bench-" + std::to_string(getpid()));
  TempFolder() { std::filesystem::create_directories(path); }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

void BM_SubmitAndLeaderboard(benchmark::State& state) {
  sh::set_log_quiet(true);
  TempFolder dir;
  std::string error;
  auto engine = championship(state.range(0) ? dir.path : std::filesystem::path(), false, error);
  if (!engine) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto* k = sh::find_component<game::LevelGenerator>();
  std::vector<double> times;
  for (auto _ : state) {
    game::LevelGenerator::session.Apply(game::LevelSession::Event::kKitchenOpens);  // a fresh visit's burger, each time
    const auto t0 = std::chrono::steady_clock::now();
    k->SubmitMeal();
    times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["median_us"] = median(times);
}
BENCHMARK(BM_SubmitAndLeaderboard)->Arg(0)->Arg(1)->ArgName("store")->Unit(benchmark::kMicrosecond)->UseRealTime();

struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  Window() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
    window = SDL_CreateWindow("Stackhouse bench", 0, 0, 1080, 1920, SDL_WINDOW_ALLOW_HIGHDPI);
    if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  }
  ~Window() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
  }
};

void WindowFrames(benchmark::State& state, bool card) {
  sh::set_log_quiet(true);
  Window w;
  if (!w.renderer) {
    state.SkipWithError("no display to draw on");
    return;
  }
  TempFolder dir;
  std::unique_ptr<sh::sdl::HouseAds> house;  // outlives the engine
  std::string error;
  auto engine = championship(dir.path, true, error);
  if (!engine) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto* k = sh::find_component<game::LevelGenerator>();
  k->SubmitMeal();
  k->CloseWatchVideoReview();
  engine->run_for(8.0);  // the judges, then the leaderboard arrives (not drawn: not measured)
  sh::sdl::SdlRenderer view(w.renderer);
  engine->set_renderer(&view);
  if (card) {
    house = std::make_unique<sh::sdl::HouseAds>(*engine);
    house->install();
    house->script("video", "hold");  // the card stays up for the whole run
    house->open_card(true, [](bool) {});
  }
  for (int i = 0; i < 30; ++i) engine->frame(1.f / 60.f);
  const uint64_t before = view.sprites().rasterisations();
  int64_t count = 0;
  std::vector<double> frames;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    engine->frame(1.f / 60.f);
    frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    ++count;
  }
  state.counters["median_ms"] = median(frames);
  state.counters["sprite_rasterisations_per_frame"] =
      static_cast<double>(view.sprites().rasterisations() - before) / static_cast<double>(std::max<int64_t>(count, 1));
  if (house) house->close_card(false);
  engine->set_renderer(nullptr);
  engine.reset();
}

void BM_LeaderboardFrame(benchmark::State& state) { WindowFrames(state, false); }
void BM_VideoCardFrame(benchmark::State& state) { WindowFrames(state, true); }
BENCHMARK(BM_LeaderboardFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VideoCardFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
