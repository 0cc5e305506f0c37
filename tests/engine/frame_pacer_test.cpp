// Pacing frames without a vertical sync: the rate held on average, late frames made up,
// no rush after a stall, and no sleep where the present already waits for the display.
#include "engine/frame_pacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace sh {
namespace {

constexpr double kBudget = 1.0 / 60.0;

// Runs frames for `seconds` of simulated time: each takes work(i) seconds, then sleeps
// what the pacer asks, cut to whole milliseconds as SDL_Delay takes it, plus a tenth of
// a millisecond of lateness in waking. Gives the start time of every frame.
std::vector<double> run(double seconds, const std::function<double(int)>& work) {
  FramePacer pacer(kBudget);
  std::vector<double> starts;
  double now = 0;
  for (int i = 0; now < seconds; ++i) {
    starts.push_back(now);
    now += work(i);
    const double ms = std::floor(pacer.wait(now) * 1000.0);
    if (ms > 0) now += ms / 1000.0 + 0.0001;
  }
  return starts;
}

int frames_between(const std::vector<double>& starts, double from, double to) {
  int n = 0;
  for (double t : starts) n += t >= from && t < to;
  return n;
}

TEST(FramePacer, HoldsTheRateWhileFramesFitTheBudgetOnAverage) {
  struct Case {
    const char* what;
    std::function<double(int)> work;
  } cases[] = {
      {"light frames", [](int) { return 0.003; }},
      {"frames just inside the budget", [](int) { return 0.0160; }},
      // Every fourth frame takes 25 ms: a pacer that sleeps a budget from each frame's
      // start loses those 8 ms every time and shows about 55 frames a second.
      {"a slow frame among quick ones", [](int i) { return i % 4 == 0 ? 0.025 : 0.008; }},
  };
  for (const Case& c : cases) {
    const std::vector<double> starts = run(10.5, c.work);
    EXPECT_NEAR(frames_between(starts, 0.5, 10.5), 600, 1) << c.what;
  }
}

TEST(FramePacer, FramesOverTheBudgetRunBackToBackAndAStallIsNotMadeUp) {
  // Over budget: no sleep at all.
  FramePacer pacer(kBudget);
  double now = 0;
  for (int i = 0; i < 100; ++i) EXPECT_EQ(pacer.wait(now += 0.030), 0.0) << "frame " << i;

  // Quick frames with one of two seconds in the middle: the second after it has the
  // usual 60 frames, not a rush of the 120 the stall missed.
  const std::vector<double> starts = run(6, [](int i) { return i == 120 ? 2.0 : 0.004; });
  const double resumed = starts[121];
  EXPECT_LE(frames_between(starts, resumed, resumed + 1.0), 61);
  EXPECT_GE(frames_between(starts, resumed, resumed + 1.0), 59);
}

TEST(FramePacer, NeverSleepsWhenThePresentWaitsForTheDisplay) {
  // Each frame ends at the display's next refresh, a little slower than the budget as
  // most displays are (59.94 Hz), or at exactly its rate.
  for (double period : {1.0 / 59.94, 1.0 / 60.0}) {
    FramePacer pacer(kBudget);
    double max_sleep = 0;
    for (int i = 1; i <= 600; ++i) max_sleep = std::max(max_sleep, pacer.wait(i * period));
    EXPECT_LT(max_sleep, 0.0005) << "period " << period;
  }
}

}  // namespace
}  // namespace sh
