/*
 * Builds a headless engine with a console on top, steps it frame by frame, and records what probe
 * components go through. Probes append to one trace list shared by the whole process, which each
 * new Harness empties, so two harnesses alive at once would mix their entries. A test loads a
 * scene, advances frames, then reads the trace or asks the console.
 */
#include "tests/engine/harness.h"

#include <unistd.h>
#include <atomic>
#include <random>

namespace sh::test {

std::vector<std::string>& trace() {
  static std::vector<std::string> t;
  return t;
}
void clear_trace() { trace().clear(); }
int count_in_trace(const std::string& entry) {
  int n = 0;
  for (const auto& e : trace()) n += e == entry;
  return n;
}

void Probe::bind(ClassBinder<Probe>& b) {
  SH_OP(b, Hit);
  SH_OP(b, Add);
  SH_OP(b, Say);
  SH_OP(b, Toggle);
  SH_OP(b, Target);
  SH_OP(b, Pair);
  SH_OP(b, SelfDestruct);
  SH_ROUTINE(b, Ticker);
  SH_ROUTINE(b, Steps);
  SH_FIELD(b, label);
  SH_FIELD(b, total);
  SH_FIELD(b, running);
  SH_FIELD(b, target);
  SH_STATIC(b, class_counter);
}

Routine Probe::Ticker() {
  while (running) {
    co_await wait(1.0);
    note("tick");
  }
}

Routine Probe::Steps() {
  note("step0");
  co_await next_frame();
  note("step1");
  co_await wait(0.5);
  note("step2");
}

Harness::Harness(std::filesystem::path data_dir) {
  register_component<Probe>();
  EngineOptions opt;
  opt.headless = true;
  opt.seed = 1234;
  opt.data_dir = std::move(data_dir);
  engine_ = std::make_unique<Engine>(opt);
  console_ = std::make_unique<Console>(*engine_);
  // Comes last, so entries left by an earlier test are gone before the first scene loads.
  clear_trace();
}

Harness::~Harness() = default;

void Harness::load_text(const std::string& xml) {
  std::string error;
  auto scene = parse_scene_text(xml, "test.xml", error);
  // A fatal assertion returns from this function only; the calling test carries on without the
  // scene.
  ASSERT_TRUE(scene) << error;
  world().load_parsed(scene);
}

std::string Harness::tap_when_ready(const std::string& path, double seconds) {
  std::string answer = run("tap " + path);
  // Adding 0.5 rounds to the nearest frame: 5 seconds allow 300 further tries after the first.
  for (int i = 0; answer != "ok" && i < static_cast<int>(seconds * 60 + 0.5); ++i) {
    frames(1);
    answer = run("tap " + path);
  }
  return answer;
}

void Harness::frames(int n) {
  for (int i = 0; i < n; ++i) engine_->frame();
}

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() / ("stackhouse-test-" + std::to_string(getpid()) + "-" +
                                                    std::to_string(counter++) + "-" + std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // With an error code, remove_all reports a failed removal instead of throwing out of the
  // destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace sh::test
