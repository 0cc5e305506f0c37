// Timed routines, delayed calls and the fixed order of a frame.
#include <gtest/gtest.h>

#include "platform/animator.h"
#include "platform/frame.h"
#include "platform/object.h"
#include "tests/engine/harness.h"

namespace sh::test {
namespace {

// The label becomes the prefix of the probe's trace entries, so the tests look for "P.tick",
// "P.Hit" and so on.
const char* kOne = R"(<scene name="One"><object name="P"><component class="Probe" label="P"/></object></scene>)";

// Dereferences without a check, so a scene holding an active P must be loaded first.
Probe& probe(Harness& h) { return *h.component<Probe>("P"); }

TEST(Routines, FirstStepRunsAtOnceThenOncePerFrameAfterItsWait) {
  Harness h;
  h.load_text(kOne);
  // Lets the created, enabled and start hooks run, so that the cleared trace holds nothing but the
  // routine's own entries.
  h.frames(1);
  clear_trace();
  probe(h).start_routine("Steps");
  EXPECT_EQ(trace(), (std::vector<std::string>{"P.step0"})) << "the first step runs inside the start call";
  h.frames(1);
  EXPECT_EQ(count_in_trace("P.step1"), 1);
  // wait(0.5) from the frame of step1: 30 frames of 1/60 s.
  h.frames(29);
  EXPECT_EQ(count_in_trace("P.step2"), 0);
  h.frames(1);
  EXPECT_EQ(count_in_trace("P.step2"), 1);
  // A routine that has run off its end no longer counts as running.
  EXPECT_EQ(probe(h).running_routines("Steps"), 0);
}

TEST(Routines, AWaitOfOneSecondEndsOnTheSixtiethFrame) {
  Harness h;
  h.load_text(kOne);
  clear_trace();
  probe(h).start_routine("Ticker");
  h.frames(59);
  EXPECT_EQ(count_in_trace("P.tick"), 0);
  h.frames(1);
  EXPECT_EQ(count_in_trace("P.tick"), 1);
  // 60 + 540 = 600 frames make ten seconds. If each wait ended even one frame late, the tenth tick
  // would fall after frame 600 and the count would be 9.
  h.frames(60 * 9);
  EXPECT_EQ(count_in_trace("P.tick"), 10) << "no drift over ten seconds of 1/60 s steps";
}

TEST(Routines, StartingANameTwiceRunsTwoAndStoppingTheNameStopsBoth) {
  Harness h;
  h.load_text(kOne);
  probe(h).start_routine("Ticker");
  h.frames(30);
  probe(h).start_routine("Ticker");
  EXPECT_EQ(probe(h).running_routines("Ticker"), 2);
  // Frame 60: the first instance has waited its second and ticks, while the second, started at
  // frame 30, is halfway. The second ticks at frame 90, before the first is due again at 120.
  h.frames(30);
  EXPECT_EQ(count_in_trace("P.tick"), 1);
  h.frames(30);
  EXPECT_EQ(count_in_trace("P.tick"), 2) << "the second instance ticks on its own schedule";
  probe(h).stop_routine("Ticker");
  EXPECT_EQ(probe(h).running_routines("Ticker"), 0);
  // Runs to frame 210. Left alone, the two instances would have ticked four more times, at 120,
  // 150, 180 and 210.
  h.frames(120);
  EXPECT_EQ(count_in_trace("P.tick"), 2);
}

TEST(Routines, AFlagClearedDuringAWaitStillGetsOneMoreStep) {
  Harness h;
  h.load_text(kOne);
  probe(h).start_routine("Ticker");
  h.frames(30);
  // Ticker tests the flag only at the top of its loop, so clearing it at frame 30 cannot cut the
  // wait short. The tick comes at frame 60, and then the loop ends.
  probe(h).running = false;  // the routine is inside wait(1)
  h.frames(30);
  EXPECT_EQ(count_in_trace("P.tick"), 1) << "the begun wait ends with one more step";
  h.frames(120);
  EXPECT_EQ(count_in_trace("P.tick"), 1);
  EXPECT_EQ(probe(h).running_routines("Ticker"), 0);
}

TEST(Routines, WaitsFollowTheTimeScaleAndEndWithTheirObject) {
  Harness h;
  h.load_text(kOne);
  // At half speed a frame advances 1/120 s, so the one-second wait takes 120 frames instead of 60.
  set_time_scale(0.5f);
  // Taken while P is active and kept, because a path whose first segment is inactive finds nothing
  // and probe(h) would then dereference null.
  Probe& p = probe(h);
  p.start_routine("Ticker");
  h.frames(60);
  EXPECT_EQ(count_in_trace("P.tick"), 0);
  h.frames(60);
  EXPECT_EQ(count_in_trace("P.tick"), 1);
  // Back at full speed, the 180 frames below are three seconds, enough for three more ticks had
  // the routine survived.
  set_time_scale(1.f);
  find_object("P")->set_active(false);
  EXPECT_EQ(p.running_routines("Ticker"), 0) << "deactivating stops the routines";
  h.frames(180);
  EXPECT_EQ(count_in_trace("P.tick"), 1);
}

TEST(Routines, UnknownRoutineNameIsReportedNotRun) {
  Harness h;
  h.load_text(kOne);
  // Must exist before the call whose message it is to catch.
  LogCapture log;
  EXPECT_FALSE(probe(h).start_routine("Nope"));
  EXPECT_TRUE(log.has_fragment("Probe has no routine named 'Nope'"));
}

TEST(DelayedCalls, RunInDueOrderAndAreNotCancelledByDeactivation) {
  Harness h;
  h.load_text(kOne);
  h.frames(1);
  clear_trace();
  Probe& p = probe(h);
  // Queued out of order on purpose: the 0.5 s call is added last but must be the one that has run
  // by frame 30. The test ends at one second, so the SelfDestruct due at three never runs.
  p.invoke("Hit", 1.0);
  p.invoke("SelfDestruct", 3.0);
  p.invoke("Hit", 0.5);
  h.frames(30);
  EXPECT_EQ(p.hits, 1);
  find_object("P")->set_active(false);
  h.frames(30);
  EXPECT_EQ(p.hits, 2) << "a delayed call still runs on a deactivated object";
}

TEST(DelayedCalls, AreDroppedWithTheirObject) {
  Harness h;
  h.load_text(kOne);
  Probe& p = probe(h);
  p.invoke("Hit", 1.0);
  destroy(&p.object());
  // Two seconds, well past the one second at which Hit was due.
  h.frames(120);
  EXPECT_EQ(count_in_trace("P.Hit"), 0);
}

// Records each step of the frame into the trace.
class Recorder : public Component {
 public:
  SH_COMPONENT(Recorder)
  static void bind(ClassBinder<Recorder>& b) {
    // Both are called by name, Delayed through invoke() and Event through the controller's op
    // attribute, so both need binding. Loop does not, as start() passes the routine itself.
    SH_OP(b, Delayed);
    SH_OP(b, Event);
  }
  void start() override {
    start_routine(Loop(), "Loop");
    object().animator()->play("Go");
  }
  void update() override {
    trace().push_back("update");
    // The first update falls in the test's warm-up frame, so the second is in the traced one. With
    // a delay of zero the call still waits for its place after the routines of that frame.
    if (++updates == 2) invoke("Delayed", 0.0);
  }
  Routine Loop() {
    for (;;) {
      co_await next_frame();
      trace().push_back("routine");
    }
  }
  void Delayed() { trace().push_back("delayed"); }
  void Event() { trace().push_back("event"); }
  int updates = 0;
};

TEST(FrameOrder, UpdatesThenRoutinesThenDelayedCallsThenAnimators) {
  // The scene names the class as text, so it has to be registered before the scene is loaded.
  register_component<Recorder>();
  Harness h;
  h.load_text(R"(
<scene name="Order">
  <controller name="Ev" default="Idle">
    <state name="Idle"/>
    <state name="Go" length="1" end="loop"><event time="0.02" op="Event"/></state>
  </controller>
  <object name="R"><animator controller="Ev"/><component class="Recorder"/></object>
</scene>)");
  h.frames(1);  // start: the routine and the animation begin; the clip is at 1/60 s
  clear_trace();
  h.frames(1);
  // The event sits at 0.02 s. The clip stands at about 0.0167 s after the first frame and 0.0333 s
  // after the second, so the event is crossed in the traced frame and appears there once.
  EXPECT_EQ(trace(), (std::vector<std::string>{"update", "routine", "delayed", "event"}));
}

}  // namespace
}  // namespace sh::test
