// The main menu's costs: a fresh process to the main menu's first frame, the main menu to
// a loaded level through the loading panel (the curtain, the loading scene's second,
// the kitchen), and painting the level chooser's sixty buttons.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/game_registry.h"
#include "engine/console.h"
#include "engine/engine.h"
#include "menus/MenuManager.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "state/GlobalVariables.h"

namespace {

int RunOnce(const std::string& data_dir) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDERR_FILENO), dup2(null, STDOUT_FILENO);
    execl(STACKHOUSE_BINARY, STACKHOUSE_BINARY, "--headless", "--quiet", "--scene", "MainScene", "--frames", "1",
          "--data-dir", data_dir.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Wall time of `stackhouse --headless --scene MainScene --frames 1`: process start, the
// services, the main scene with its sixty buttons and pop-ups, its first frame, quit.
void BM_ProcessStartToMainMenuFirstFrame(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / ("stackhouse-mainmenu-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  if (RunOnce(dir.string()) != 0) {
    state.SkipWithError("the program cannot show the main menu");
    std::filesystem::remove_all(dir);
    return;
  }
  for (auto _ : state)
    if (RunOnce(dir.string()) != 0) state.SkipWithError("the program failed");
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ProcessStartToMainMenuFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

struct Quiet {
  Quiet() { sh::set_log_quiet(true); }
  ~Quiet() { sh::set_log_quiet(false); }
};

// From a level button's tap on the main menu to the kitchen of that level loaded: the
// curtain closes (0.6 s), the loading scene waits its second, the kitchen loads. Headless
// frames run as fast as they can; the counter gives the frames it took.
void BM_MainMenuToLoadedLevel(benchmark::State& state) {
  Quiet quiet;
  sh::register_game_components();
  long long frames = 0, loads = 0;
  for (auto _ : state) {
    state.PauseTiming();
    game::GlobalVariables::instance = nullptr;
    sh::EngineOptions opt;
    opt.seed = 3;
    auto engine = std::make_unique<sh::Engine>(opt);
    std::string error;
    if (!engine->world().load_now("MainScene", &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    engine->frame();
    auto* menu = sh::find_object("Canvas")->get_component<game::MenuManager>();
    state.ResumeTiming();
    menu->LoadLevel(1);
    int n = 0;
    while (sh::active_scene_name() != "GamePlay" && n < 600) {
      engine->frame();
      ++n;
    }
    engine->frame();  // the kitchen's first frame
    state.PauseTiming();
    if (sh::active_scene_name() != "GamePlay") state.SkipWithError("the kitchen did not load");
    frames += n + 1;
    ++loads;
    engine.reset();
    state.ResumeTiming();
  }
  if (loads) state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(loads);
}
BENCHMARK(BM_MainMenuToLoadedLevel)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// PrepareLevels with the level chooser open: sixty buttons painted for a half-won world.
void BM_PrepareLevels(benchmark::State& state) {
  Quiet quiet;
  sh::register_game_components();
  game::GlobalVariables::instance = nullptr;
  sh::EngineOptions opt;
  sh::Engine engine(opt);
  std::string error;
  if (!engine.world().load_now("MainScene", &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine.frame();
  auto* g = game::GlobalVariables::Instance();
  for (int i = 0; i < 30; ++i) g->world1Stars[i] = std::to_string(1 + i % 3);
  g->world1Stars[30] = "0";
  game::GlobalVariables::tutorialPassed = true;
  sh::Console console(engine);
  console.execute("tap Canvas/Menus/MainMenu/AnimationHolder/ButtonPlay");
  console.execute("wait 1");
  console.execute("tap WorldChooseHolder/AnimationHolder/ButtonPlay");
  auto* menu = sh::find_object("Canvas")->get_component<game::MenuManager>();
  for (auto _ : state) menu->PrepareLevels();
}
BENCHMARK(BM_PrepareLevels)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
