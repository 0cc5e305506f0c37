// The one frame loop: what a backend is asked, in which order, and how a run ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/headless/headless_backend.h"
#include "engine/run_loop.h"
#include "platform/frame.h"
#include "tests/engine/harness.h"

namespace sh::test {
namespace {

// Notes each call into the shared trace, so the backend's turns and the components'
// hooks read as one story.
class ScriptedBackend final : public Backend {
 public:
  // With 1, the first poll tests 1 > 0 and lets a frame run, and the second tests 0 > 0 and
  // reports the window closed. Each counted poll lowers the value, so set it again before another
  // run.
  int polls_before_close = -1;  // -1: the player never closes the window
  int limit_status = 0;
  float step = 0.25f;

  bool open(Engine&, Console&, int&) override { return note("open"); }
  bool poll(Engine&) override {
    note("poll");
    return polls_before_close < 0 || polls_before_close-- > 0;
  }
  float frame_time(Engine&) override { return step; }
  void frame(Engine& engine, float dt) override {
    // Noted before the engine runs, so the hooks of that frame follow it in the trace.
    note("frame");
    engine.frame(dt);
  }
  void pace() override { note("pace"); }
  int at_frame_limit(Engine&) override {
    note("limit");
    return limit_status;
  }
  void close(Engine&) override { note("close"); }

 private:
  // Returns true so that open can note its call and report success in one expression.
  bool note(const char* what) {
    trace().push_back(std::string("backend.") + what);
    return true;
  }
};

const char* kScene = R"(<scene name="Loop"><object name="P"><component class="Probe" label="P"/></object></scene>)";

// Drops the hooks that depend on how many frames ran or on when the scene was loaded. What is left
// is the backend's calls and rarer hooks such as P.quit, whose order the tests compare.
std::vector<std::string> without_updates(const std::vector<std::string>& t) {
  std::vector<std::string> out;
  for (const auto& e : t)
    if (e != "P.update" && e != "P.enabled" && e != "P.created" && e != "P.start") out.push_back(e);
  return out;
}

TEST(RunLoop, EachTurnPollsThenRunsAFrameThenPacesAndTheLimitEndsTheRun) {
  Harness h;
  h.load_text(kScene);
  clear_trace();
  ScriptedBackend backend;
  backend.limit_status = 3;
  RunOptions options;
  // The limit is noticed after polling: two full turns are followed by a third poll, and only then
  // is the backend asked what to do. Its answer, 3, becomes the result of the run.
  options.frames = 2;
  EXPECT_EQ(run(h.engine(), backend, h.console(), options), 3) << "the status of the frame limit";
  EXPECT_EQ(without_updates(trace()),
            (std::vector<std::string>{"backend.open", "backend.poll", "backend.frame", "backend.pace", "backend.poll",
                                      "backend.frame", "backend.pace", "backend.poll", "backend.limit", "P.quit",
                                      "backend.close"}))
      << "the engine quits (every quit hook) before the backend closes";
  // Two frames of 0.25 s.
  EXPECT_FLOAT_EQ(static_cast<float>(game_time()), 0.5f) << "each frame is the backend's frame time";
  EXPECT_TRUE(h.engine().quitting());
}

TEST(RunLoop, ClosingTheWindowOrTheGameQuittingEndsTheRunWithoutTheLimit) {
  {
    Harness h;
    h.load_text(kScene);
    clear_trace();
    ScriptedBackend backend;
    // One frame runs, then the second poll ends the loop. The result is 0 and at_frame_limit is
    // not called, but the engine still quits before the backend closes.
    backend.polls_before_close = 1;
    EXPECT_EQ(run(h.engine(), backend, h.console()), 0);
    EXPECT_EQ(without_updates(trace()),
              (std::vector<std::string>{"backend.open", "backend.poll", "backend.frame", "backend.pace", "backend.poll",
                                        "P.quit", "backend.close"}));
  }
  {
    Harness h;
    h.load_text(kScene);
    ScriptedBackend backend;
    // Quitting before the run puts P.quit in the trace, and clearing it afterwards means that a
    // second quit would show up. The loop still opens, polls once and closes.
    h.engine().quit();
    clear_trace();
    EXPECT_EQ(run(h.engine(), backend, h.console()), 0);
    EXPECT_EQ(without_updates(trace()), (std::vector<std::string>{"backend.open", "backend.poll", "backend.close"}))
        << "no frame after the game quit, and no second quit";
  }
}

TEST(RunLoop, TheHeadlessBackendStepsTheEngineFixedStep) {
  Harness h;
  h.load_text(kScene);
  // Passing false leaves out the console, so the run moves time by itself until the frame limit.
  HeadlessBackend backend(false);
  RunOptions options;
  options.frames = 60;
  EXPECT_EQ(run(h.engine(), backend, h.console(), options), 0);
  // The tolerance covers the rounding that builds up over 60 added steps.
  EXPECT_NEAR(game_time(), 1.0, 1e-4) << "60 frames of 1/60 s";
  EXPECT_FALSE(HeadlessBackend(true).free_running()) << "with the console, only its commands move time";
}

}  // namespace
}  // namespace sh::test
