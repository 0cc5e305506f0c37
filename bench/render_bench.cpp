// What the desktop window costs to draw.
//   BM_ShowcaseFrame/accelerated  one frame of the showcase scene (world step, draw,
//   BM_ShowcaseFrame/software     present) in a 1080x1920 window, no vsync wait; the
//                                 counter median_ms is the median frame
//   BM_ScrollingLevelGrid/...     one frame of the sixty-button level grid while a
//                                 finger drags it (pointer, scroll, clipped draw, present)
//   BM_LevelChooserScrolling/...  the main scene's level chooser (the real scene, sixty
//                                 buttons over the menus and pop-ups) while a finger drags it
//   BM_GameplayFrame/accelerated:A/shortcuts:S
//                                 one frame of level 1 at the counter in a 1080x1920 window
//                                 (A=0: SDL's software renderer; S=0: every item drawn every
//                                 frame, no static layer; S=2: the shortcuts but the static
//                                 layer, and each frame drawn and shown only where it
//                                 changed, where the window can, as the game's window
//                                 draws): a customer waiting, a tray full of the next burger's
//                                 layers and a tip on the counter; median_ms is the median
//                                 frame, drawn_share the part of the window drawn a frame,
//                                 layer_items what the static layer stands for. RENDER_BENCH_SHOT=PREFIX saves a
//                                 screenshot of each set-up as PREFIX-AS.png
//   BM_LayerMend/mending:M        a frame at the counter in which an item of the static layer
//                                 goes: the layer drawn again only where it was (M=1) or whole
//                                 (M=0), the walls read back from a disk cache
//   BM_UnchangedLabels            100 labels that do not change, redrawn: the counter
//                                 rasterisations_per_frame should be 0
//   BM_ColdStart                  the program started with --frames 1 on the showcase
//                                 scene until it exits (window, fonts, sprites, first
//                                 presented frame); wall-clock, 5 repetitions
// Needs a display: run it under a virtual one, tall enough for the window:
//   xvfb-run -a -s "-screen 0 1200x2000x24" build/render_bench
// Without a display it says so and exits 0.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_registry.h"
#include "bench/level_grid_scene.h"
#include "engine/console.h"
#include "engine/demo/ShowcaseDemo.h"
#include "engine/engine.h"
#include "engine/pointer_input.h"
#include "engine/scene_file.h"
#include "engine/sdl/desktop.h"
#include "engine/sdl/partial_present.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sdl/sprite_disk_cache.h"
#include "engine/world.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "state/GlobalVariables.h"

namespace {

// A 1080x1920 window with a renderer of the kind asked for, no vsync.
struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::string name;
  Window(bool accelerated) {
    window = SDL_CreateWindow("Stackhouse bench", 0, 0, 1080, 1920, SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return;
    renderer = SDL_CreateRenderer(window, -1, accelerated ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE);
    SDL_RendererInfo info{};
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) name = info.name;
  }
  ~Window() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
  }
};

std::unique_ptr<sh::Engine> showcase_engine(std::string& error) {
  sh::EngineOptions opt;
  opt.headless = false;
  opt.seed = 7;
  auto engine = std::make_unique<sh::Engine>(opt);
  if (!engine->world().load_now("Showcase", &error)) return nullptr;
  return engine;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_ShowcaseFrame(benchmark::State& state) {
  Window w(state.range(0) == 1);
  if (!w.renderer) {
    state.SkipWithError((std::string("no renderer: ") + SDL_GetError()).c_str());
    return;
  }
  std::string error;
  auto engine = showcase_engine(error);
  if (!engine) {
    state.SkipWithError(error.c_str());
    return;
  }
  sh::sdl::SdlRenderer view(w.renderer);
  engine->set_renderer(&view);
  for (int i = 0; i < 30; ++i) engine->frame(1.f / 60.f);  // warm: textures and labels made
  std::vector<double> frames;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    engine->frame(1.f / 60.f);
    frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["median_ms"] = median(frames);
  state.SetLabel(w.name);
  engine->set_renderer(nullptr);
}
BENCHMARK(BM_ShowcaseFrame)->Arg(1)->ArgName("accelerated")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShowcaseFrame)->Arg(0)->ArgName("software")->Unit(benchmark::kMillisecond)->UseRealTime();

// After 30 frames to make the labels, a finger put down at y and dragged between `lowest`
// and 400, 20 units a frame, one frame an iteration; counters median_ms and dragging.
void drag_up_and_down(benchmark::State& state, sh::World& world, sh::sdl::SdlRenderer& view, float y, float lowest) {
  for (int i = 0; i < 30; ++i) {
    world.step(1.f / 60.f);
    view.render(world);
  }
  sh::PointerInput finger;
  finger.push(sh::PointerInput::Kind::down, {0, y});
  float dy = 20;
  std::vector<double> frames;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    y += dy;
    if (y > 400 || y < lowest) dy = -dy;
    finger.push(sh::PointerInput::Kind::move, {0, y});
    world.step(1.f / 60.f, [&] { finger.apply(world); });
    view.render(world);
    frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["median_ms"] = median(frames);
  state.counters["dragging"] = finger.dragging() ? 1 : 0;
}

void BM_ScrollingLevelGrid(benchmark::State& state) {
  Window w(state.range(0) == 1);
  if (!w.renderer) {
    state.SkipWithError((std::string("no renderer: ") + SDL_GetError()).c_str());
    return;
  }
  std::string error;
  auto scene = sh::parse_scene_text(sh::bench::level_grid_scene(), "grid.xml", error);
  if (!scene) {
    state.SkipWithError(error.c_str());
    return;
  }
  sh::EngineOptions opt;
  opt.headless = false;
  sh::Engine engine(opt);
  sh::World& world = engine.world();
  world.load_parsed(scene);
  sh::sdl::SdlRenderer view(w.renderer);
  drag_up_and_down(state, world, view, -120, -600);
  state.SetLabel(w.name);
}
BENCHMARK(BM_ScrollingLevelGrid)->Arg(1)->ArgName("accelerated")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScrollingLevelGrid)->Arg(0)->ArgName("software")->Unit(benchmark::kMillisecond)->UseRealTime();

// The real main scene with the level chooser open, dragged up and down by a finger.
void BM_LevelChooserScrolling(benchmark::State& state) {
  Window w(state.range(0) == 1);
  if (!w.renderer) {
    state.SkipWithError((std::string("no renderer: ") + SDL_GetError()).c_str());
    return;
  }
  sh::set_log_quiet(true);
  game::GlobalVariables::instance = nullptr;  // left by an engine of another benchmark
  sh::EngineOptions opt;
  opt.headless = false;
  sh::Engine engine(opt);
  std::string error;
  if (!engine.world().load_now("MainScene", &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  sh::Console console(engine);
  console.execute("frames 1");
  console.execute("set-static GlobalVariables tutorialPassed 1");
  console.execute("tap Canvas/Menus/MainMenu/AnimationHolder/ButtonPlay");
  console.execute("wait 1");
  console.execute("tap WorldChooseHolder/AnimationHolder/ButtonPlay");
  console.execute("wait 1");
  sh::World& world = engine.world();
  sh::sdl::SdlRenderer view(w.renderer);
  drag_up_and_down(state, world, view, -300, -700);
  state.SetLabel(w.name);
  sh::set_log_quiet(false);
}
BENCHMARK(BM_LevelChooserScrolling)->Arg(1)->ArgName("accelerated")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LevelChooserScrolling)->Arg(0)->ArgName("software")->Unit(benchmark::kMillisecond)->UseRealTime();

std::vector<int> numbers(const std::string& answer) {
  std::vector<int> out;
  std::stringstream ss(answer.size() > 3 ? answer.substr(3) : std::string());
  std::string item;
  while (std::getline(ss, item, '|'))
    if (!item.empty()) out.push_back(std::atoi(item.c_str()));
  return out;
}

// The game on level 1 (the tutorial passed), drawn by a renderer of its own; no scene
// loaded yet.
struct Level1 {
  explicit Level1(SDL_Renderer* renderer) : engine(options()), console(engine), view(renderer) {}
  static sh::EngineOptions options() {
    sh::register_game_components();
    sh::Registry::instance().restore_defaults();
    game::GlobalVariables::tutorialPassed = true;
    game::GlobalVariables::currentLevel = 1;
    sh::EngineOptions opt;
    opt.headless = false;
    opt.seed = 11;
    return opt;
  }
  sh::Engine engine;
  sh::Console console;
  sh::sdl::SdlRenderer view;
};

// Level 1 from its curtain to the counter: the goal pop-up's PLAY, the first order served
// (its customer leaves a tip), the next customer at the counter and the next burger
// stacked on the tray but for its top bun, which it returns.
std::vector<int> to_the_counter(sh::Engine& engine, sh::Console& console) {
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) engine.frame(1.f / 60.f);
  };
  frames(150);  // the curtain lifts, the goal pop-up comes in
  console.execute("tap PopUpGoal/AnimationHolder/Body/ButtonPlay");
  frames(120);
  for (int n : numbers(console.execute("get LevelGenerator LevelGenerator ingredientsList"))) {
    console.execute("tap IngredientsHolder/#" + std::to_string(n - 1) + "/#0");
    frames(6);
  }
  frames(100);  // the tip stays for five seconds
  const std::vector<int> next = numbers(console.execute("get LevelGenerator LevelGenerator ingredientsList"));
  for (size_t i = 0; i + 1 < next.size(); ++i) {
    console.execute("tap IngredientsHolder/#" + std::to_string(next[i] - 1) + "/#0");
    frames(6);
  }
  frames(30);
  return next;
}

void BM_GameplayFrame(benchmark::State& state) {
  Window w(state.range(0) == 1);
  if (!w.renderer) {
    state.SkipWithError((std::string("no renderer: ") + SDL_GetError()).c_str());
    return;
  }
  Level1 level(w.renderer);
  auto& [engine, console, view] = level;
  engine.set_renderer(&view);
  std::string error;
  if (!engine.world().load_now("GamePlay", &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) engine.frame(1.f / 60.f);
  };
  const std::vector<int> next = to_the_counter(engine, console);
  view.set_shortcuts(state.range(1) >= 1);
  if (state.range(1) == 2) {
    std::string why;
    sh::sdl::SdlRenderer::PartialPresent partial = sh::sdl::partial_present_for(w.window, w.renderer, why);
    if (!partial) {
      state.SkipWithError(("frames cannot be shown in part here: " + why).c_str());
      return;
    }
    view.set_partial_present(std::move(partial));
    view.set_static_layer(false);  // as the window draws where it presents in part
  }
  frames(2);
  if (const char* shot = std::getenv("RENDER_BENCH_SHOT"); shot && *shot) {
    std::string why;
    if (!view.save_screenshot(
            std::string(shot) + "-" + std::to_string(state.range(0)) + std::to_string(state.range(1)) + ".png", why))
      std::fprintf(stderr, "render_bench: %s\n", why.c_str());
  }
  std::vector<double> times;
  double drawn = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    engine.frame(1.f / 60.f);
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    drawn += static_cast<double>(view.drawn_pixels()) / (1080.0 * 1920.0);
  }
  state.counters["median_ms"] = median(times);
  state.counters["drawn_share"] = times.empty() ? 0 : drawn / static_cast<double>(times.size());
  state.counters["layer_items"] = static_cast<double>(view.layer_items());
  state.counters["tray_layers"] = static_cast<double>(next.size() > 0 ? next.size() - 1 : 0);
  state.SetLabel(w.name);
  engine.set_renderer(nullptr);
}
BENCHMARK(BM_GameplayFrame)
    ->ArgNames({"accelerated", "shortcuts"})
    ->ArgsProduct({{1, 0}, {1, 0}})
    ->Args({1, 2})
    ->Iterations(120)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A frame at the counter in which an item of the static layer goes (a locked ingredient
// button switched off, another each time): the layer drawn again where it was
// (mending:1) or whole (mending:0). The sprite cache has a disk cache of its own, so the
// walls are let go once in the layer and read back for it; frames are shown in part
// where the window can. median_ms is the median of those frames, row_view_kib the wall's
// rows read back a mend.
void BM_LayerMend(benchmark::State& state) {
  Window w(true);
  if (!w.renderer) {
    state.SkipWithError((std::string("no renderer: ") + SDL_GetError()).c_str());
    return;
  }
  Level1 level(w.renderer);
  auto& [engine, console, view] = level;
  const std::filesystem::path cache =
      std::filesystem::temp_directory_path() / ("render-bench-sprites-" + std::to_string(getpid()));
  view.sprites().set_disk_cache(sh::sdl::SpriteDiskCache(cache));
  view.set_layer_mending(state.range(0) == 1);
  std::string why;
  if (sh::sdl::SdlRenderer::PartialPresent partial = sh::sdl::partial_present_for(w.window, w.renderer, why))
    view.set_partial_present(std::move(partial));
  engine.set_renderer(&view);
  std::string error;
  if (!engine.world().load_now("GamePlay", &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  to_the_counter(engine, console);
  for (int i = 0; i < 200; ++i) engine.frame(1.f / 60.f);  // everything still is in the layer
  std::vector<double> times;
  int next = 13;  // the buttons, from the last (locked ones)
  const uint64_t views0 = view.sprites().row_view_bytes(), mends0 = view.layer_mends();
  for (auto _ : state) {
    sh::Object* button = sh::Console::resolve("IngredientsHolder/#" + std::to_string(next--) + "/#0");
    if (!button || !button->image()) {
      state.SkipWithError("no ingredient button left to switch off");
      break;
    }
    button->image()->enabled = false;
    const auto t0 = std::chrono::steady_clock::now();
    engine.frame(1.f / 60.f);
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    state.PauseTiming();
    for (int i = 0; i < 10; ++i) engine.frame(1.f / 60.f);
    state.ResumeTiming();
  }
  const uint64_t mends = view.layer_mends() - mends0;
  state.counters["median_ms"] = median(times);
  state.counters["mends"] = static_cast<double>(mends);
  state.counters["row_view_kib"] =
      mends ? static_cast<double>(view.sprites().row_view_bytes() - views0) / 1024.0 / static_cast<double>(mends) : 0;
  state.SetLabel(w.name);
  engine.set_renderer(nullptr);
  std::error_code ec;
  std::filesystem::remove_all(cache, ec);
}
BENCHMARK(BM_LayerMend)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("mending")
    ->Iterations(12)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_UnchangedLabels(benchmark::State& state) {
  Window w(true);
  if (!w.renderer) {
    state.SkipWithError("no renderer");
    return;
  }
  std::ostringstream xml;
  xml << "<scene name=\"Labels\"><object name=\"Canvas\" stretch=\"1\"><image color=\"#1f2a44\"/>";
  for (int i = 0; i < 100; ++i)
    xml << "<object name=\"L" << i << "\" pos=\"" << (i % 5) * 200 - 400 << "," << (i / 5) * 90 - 860
        << "\" size=\"190,80\"><text size=\"36\" outline=\"#000000\">Order &lt;b&gt;" << i
        << "&lt;/b&gt;</text></object>";
  xml << "</object></scene>";
  std::string error;
  auto scene = sh::parse_scene_text(xml.str(), "labels.xml", error);
  sh::EngineOptions opt;
  sh::Engine engine(opt);
  engine.world().load_parsed(scene);
  sh::sdl::SdlRenderer view(w.renderer);
  engine.set_renderer(&view);
  engine.frame(1.f / 60.f);
  const uint64_t before = sh::sdl::text_rasterisations();
  int64_t frames = 0;
  for (auto _ : state) {
    engine.frame(1.f / 60.f);
    ++frames;
  }
  state.counters["rasterisations_per_frame"] =
      static_cast<double>(sh::sdl::text_rasterisations() - before) / static_cast<double>(std::max<int64_t>(frames, 1));
  state.counters["labels"] = 100;
  engine.set_renderer(nullptr);
}
BENCHMARK(BM_UnchangedLabels)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ColdStart(benchmark::State& state) {
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("stackhouse-render-bench-" + std::to_string(getpid()));
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      const std::string d = data.string();
      execl(STACKHOUSE_BINARY, STACKHOUSE_BINARY, "--scene", "Showcase", "--frames", "1", "--quiet", "--data-dir",
            d.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(seconds);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the program did not start cleanly (run it by hand to see why)");
      break;
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
}
BENCHMARK(BM_ColdStart)->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::string why;
  if (!sh::desktop_available(why)) {
    std::printf(
        "render_bench: no display (%s); run it under xvfb-run, for example\n"
        "  xvfb-run -a -s \"-screen 0 1200x2000x24\" %s\n",
        why.c_str(), argv[0]);
    return 0;
  }
  sh::set_log_quiet(std::getenv("RENDER_BENCH_LOG") == nullptr);
  sh::register_game_components();
  sh::register_component<sh::ShowcaseDemo>();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::printf("render_bench: %s\n", SDL_GetError());
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  SDL_Quit();
  return 0;
}
