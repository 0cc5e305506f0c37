// Start-up costs: a fresh process to the splash screen's first frame, and the splash
// screen to a loaded kitchen (level 1) by a background load.
//
// The program measured is the one of this build; STACKHOUSE_BENCH_BINARY names another.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/game_registry.h"
#include "audio/SoundManager.h"
#include "audio/SoundSettings.h"
#include "engine/engine.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "shell/IntroLoading.h"
#include "shell/LoadingScript.h"
#include "shell/SplashScene.h"
#include "state/GlobalVariables.h"

namespace {

const char* Binary() {
  const char* other = std::getenv("STACKHOUSE_BENCH_BINARY");
  return other && *other ? other : STACKHOUSE_BINARY;
}

// Runs the program once with its log sent to /dev/null; its exit status.
int RunOnce(const std::string& data_dir) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDERR_FILENO), dup2(null, STDOUT_FILENO);
    execl(Binary(), Binary(), "--headless", "--quiet", "--scene", "Splash", "--frames", "1", "--data-dir",
          data_dir.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Wall time of `stackhouse --headless --scene Splash --frames 1`: process start, the
// services, the splash scene, its first frame (which counts the start and asks for the
// main scene), quit.
void BM_ProcessStartToSplashFirstFrame(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / ("stackhouse-startup-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  if (RunOnce(dir.string()) != 0) {
    state.SkipWithError("the program cannot show the splash screen (are the shell's components registered?)");
    std::filesystem::remove_all(dir);
    return;
  }
  for (auto _ : state) {
    if (RunOnce(dir.string()) != 0) state.SkipWithError("the program failed");
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ProcessStartToSplashFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void RegisterAll() {
  sh::register_game_components();
  sh::register_component<game::SoundManager>();
  sh::register_component<game::SoundSettings>();
  sh::register_component<game::IntroLoading>();
  sh::register_component<game::SplashScene>();
  sh::register_component<game::LoadingScript>();
}

// From the splash screen (after its first frame) to the kitchen of level 1 switched in by
// load_scene_async("GamePlay"): wall time per load, and the frames it took.
void BM_SplashToGamePlayInBackground(benchmark::State& state) {
  RegisterAll();
  const auto log_path =
      std::filesystem::temp_directory_path() / ("stackhouse-startup-" + std::to_string(getpid()) + ".log");
  sh::set_log_file(log_path.string());
  sh::set_log_quiet(true);
  {
    sh::EngineOptions opt;
    opt.seed = 7;
    sh::Engine engine(opt);
    game::GlobalVariables::GameplayMode = 1;
    game::GlobalVariables::currentLevel = 1;
    game::GlobalVariables::numberOfWorldSelected = 1;
    std::string error;
    long long frames = 0, loads = 0;
    for (auto _ : state) {
      state.PauseTiming();
      if (!engine.world().load_now("Splash", &error)) {
        state.SkipWithError(("no splash scene: " + error).c_str());
        break;
      }
      engine.frame();
      state.ResumeTiming();
      auto load = sh::load_scene_async("GamePlay", &error);
      if (!load) {
        state.SkipWithError(("no gameplay scene: " + error).c_str());
        break;
      }
      while (!load->done()) {
        engine.frame();
        ++frames;
      }
      ++loads;
      if (sh::active_scene_name() != "GamePlay") state.SkipWithError("the kitchen did not replace the splash screen");
    }
    if (loads) state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(loads);
  }
  sh::set_log_file("");
  sh::set_log_quiet(false);
  std::filesystem::remove(log_path);
}
BENCHMARK(BM_SplashToGamePlayInBackground)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
