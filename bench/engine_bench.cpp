// Engine costs: one frame of a busy scene, and process start to a loaded scene.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/level_grid_scene.h"
#include "engine/engine.h"
#include "engine/pointer_input.h"
#include "engine/replay.h"
#include "engine/scene_file.h"
#include "platform/clock.h"
#include "platform/component.h"
#include "platform/object.h"

namespace {

// A component whose routine ticks every 0.1 s and touches its object.
class Spinner : public sh::Component {
 public:
  SH_COMPONENT(Spinner)
  static void bind(sh::ClassBinder<Spinner>& b) { SH_ROUTINE(b, Spin); }
  // Started by name: bind registers Spin, and the coroutine then runs on across frames until the
  // object's world is gone.
  void start() override { start_routine("Spin"); }
  sh::Routine Spin() {
    for (;;) {
      // The wait is what hands control back to the frame; without it this endless loop would never
      // let a frame finish.
      co_await sh::wait(0.1);
      object().rect().rotation += 1.f;
      ++ticks;
    }
  }
  int ticks = 0;
};

std::string busy_scene() {
  std::string s = R"(<scene name="Busy">
  <controller name="Bob" default="Loop">
    <state name="Loop" length="1" end="loop">
      <track property="pos" keys="0:0,0 0.5:0,20 1:0,0"/>
      <track property="scale" ease="inout" keys="0:1 0.5:1.1 1:1"/>
    </state>
  </controller>
  <object name="Canvas">)";
  // 10 panels x (1 + 49) objects = 500 objects; 5 animators and 5 routines per panel.
  for (int p = 0; p < 10; ++p) {
    s += "<object name=\"Panel" + std::to_string(p) + "\">";
    for (int i = 0; i < 49; ++i) {
      // Item names start again from Item0 in each panel, so a name alone does not pick out one
      // object; the positions run from 0 to 480.
      s += "<object name=\"Item" + std::to_string(i) + "\" pos=\"" + std::to_string(i * 10) +
           ",0\"><image sprite=\"x\"/>";
      // Items 0 to 4 bob, 5 to 9 spin and the other 39 only show an image, which makes 50
      // animators and 50 routines over the ten panels.
      if (i < 5) s += "<animator controller=\"Bob\"/>";
      if (i >= 5 && i < 10) s += "<component class=\"Spinner\"/>";
      s += "</object>";
    }
    s += "</object>";
  }
  return s + "</object></scene>";
}

void BM_FrameOfBusyScene(benchmark::State& state) {
  // Registered before the scene is parsed and loaded, because its text names the class Spinner.
  sh::register_component<Spinner>();
  sh::EngineOptions opt;
  opt.seed = 1;
  sh::Engine engine(opt);
  std::string error;
  auto scene = sh::parse_scene_text(busy_scene(), "busy.xml", error);
  if (!scene) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine.world().load_parsed(scene);
  // One frame ahead of the timed loop keeps first-frame work out of the figure; the routines are
  // counted after it.
  engine.frame();
  state.counters["objects"] = static_cast<double>(scene->object_count);
  state.counters["routines"] = static_cast<double>(engine.world().routine_count());
  for (auto _ : state) engine.frame();
}
BENCHMARK(BM_FrameOfBusyScene)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same frame with a finger pressing and releasing every tenth frame, without (range 0)
// and with (range 1) the run's recording attached, as every run has it (engine/replay.h):
// what recording costs a frame.
void BM_FrameOfBusySceneRecorded(benchmark::State& state) {
  sh::register_component<Spinner>();
  sh::EngineOptions opt;
  opt.seed = 1;
  sh::Engine engine(opt);
  std::string error;
  auto scene = sh::parse_scene_text(busy_scene(), "busy.xml", error);
  if (!scene) {
    state.SkipWithError(error.c_str());
    return;
  }
  sh::ReplayStart start;
  start.version = sh::build_version();
  start.scene = "busy";
  start.clock = engine.clock().now().iso();
  // Built for both ranges, so that attaching it is the only difference in setup between them.
  sh::Recorder recorder(start, engine.prefs());
  if (state.range(0) == 1) recorder.attach(engine);
  engine.world().load_parsed(scene);
  engine.frame();
  sh::PointerInput finger;
  sh::World& world = engine.world();
  int n = 0;
  for (auto _ : state) {
    // The count goes up first, so the first tap comes on the tenth iteration; press and release
    // are queued together and both reach the world in that one step.
    if (++n % 10 == 0) {
      finger.push(sh::PointerInput::Kind::down, {5, 5});
      finger.push(sh::PointerInput::Kind::up, {5, 5});
    }
    world.step(1.f / 60.f, [&] { finger.apply(world); });
  }
  // The extra one is the frame run before the loop: 999 iterations are divided by 1000.
  state.counters["bytes_per_frame"] = static_cast<double>(recorder.buffer().size()) / static_cast<double>(n + 1);
  recorder.detach();
}
BENCHMARK(BM_FrameOfBusySceneRecorded)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// One headless frame of the sixty-button level grid while a finger drags it up and
// down (range 1), and while nothing touches it (range 0): pointer, scroll motion, frame.
void BM_FrameOfScrollingLevelGrid(benchmark::State& state) {
  sh::EngineOptions opt;
  opt.seed = 1;
  sh::Engine engine(opt);
  std::string error;
  auto scene = sh::parse_scene_text(sh::bench::level_grid_scene(), "grid.xml", error);
  if (!scene) {
    state.SkipWithError(error.c_str());
    return;
  }
  sh::World& world = engine.world();
  world.load_parsed(scene);
  engine.frame();
  sh::PointerInput finger;
  const bool dragging = state.range(0) == 1;
  // Pressed once and never released: the press waits in the queue and is applied in the first
  // timed step, together with that step's move.
  if (dragging) finger.push(sh::PointerInput::Kind::down, {0, -120});
  float y = -120, dy = 20;
  for (auto _ : state) {
    if (dragging) {
      y += dy;
      // The first turn comes at 420, after 27 moves from -120; the next at -620, 52 moves later.
      // One step back lands on a limit, which is not past it, so the direction does not flip
      // twice.
      if (y > 400 || y < -600) dy = -dy;
      finger.push(sh::PointerInput::Kind::move, {0, y});
    }
    world.step(1.f / 60.f, [&] { finger.apply(world); });
  }
  state.counters["objects"] = static_cast<double>(scene->object_count);
  state.counters["dragging"] = finger.dragging() ? 1 : 0;
}
BENCHMARK(BM_FrameOfScrollingLevelGrid)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("dragging")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Wall time of `stackhouse --headless --scene Small --frames 1`: start, load, one frame, quit.
void BM_ProcessStartToLoadedScene(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / ("stackhouse-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "assets" / "scenes");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // scene file before a child process reads it.
  std::ofstream(dir / "assets" / "scenes" / "Small.xml")
      << "<scene name=\"Small\"><object name=\"Canvas\"><object name=\"Title\"><text>Stackhouse</text></object>"
         "<object name=\"Bar\"><image sprite=\"ui/bar\" fill=\"0.5\"/></object></object></scene>";
  const std::string assets = (dir / "assets").string(), data = (dir / "data").string();
  for (auto _ : state) {
    const pid_t pid = fork();
    if (pid == 0) {
      execl(STACKHOUSE_BINARY, STACKHOUSE_BINARY, "--headless", "--quiet", "--scene", "Small", "--frames", "1",
            "--assets", assets.c_str(), "--data-dir", data.c_str(), static_cast<char*>(nullptr));
      // Reached only when execl fails. _exit skips the exit handlers and stream buffers copied
      // from the parent, and 127 makes the check below report the failure.
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal counts as failed too, since it has no exit code to read.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the program failed");
  }
  std::filesystem::remove_all(dir);
}
// Real time, because the work happens in a child process and the benchmark's own CPU time would
// miss it. Three repetitions of 20 make 60 launches, with the folder made afresh for each
// repetition.
BENCHMARK(BM_ProcessStartToLoadedScene)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
