#include "platform/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/engine.h"

namespace sh {
namespace {

TEST(Random, IntRangeExcludesTheUpperBoundAndReachesEveryValue) {
  Random rng(42);
  std::map<int, int> seen;
  for (int i = 0; i < 100000; ++i) {
    const int v = rng.range(-3, 4);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 4);
    ++seen[v];
  }
  ASSERT_EQ(seen.size(), 7u);
  // Roughly even: each value near 1/7 of the draws (the bound is many standard
  // deviations wide; the seed is fixed, so this never flickers).
  for (const auto& [value, count] : seen) {
    // 100000 / 7 is 14285 in integer division, so a count from 13585 to 14985 passes.
    EXPECT_NEAR(count, 100000 / 7, 700) << value;
  }
}

TEST(Random, IntRangeEdges) {
  Random rng(7);
  EXPECT_EQ(rng.range(5, 5), 5);
  // Reversed bounds give the lower argument back, just as an empty range does.
  EXPECT_EQ(rng.range(5, 2), 5);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(rng.range(9, 10), 9);
  bool saw_negative = false, saw_positive = false;
  for (int i = 0; i < 1000; ++i) {
    // The width here is 2^32 - 1, which an int can't hold, so a signed max - min would overflow.
    const int v = rng.range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
    saw_negative |= v < 0;
    saw_positive |= v > 0;
  }
  EXPECT_TRUE(saw_negative && saw_positive);
}

TEST(Random, FloatStepsReachBothEndsExactly) {
  struct Case {
    float min, max;
  };
  const Case cases[] = {{0.f, 1.f},     {0.1f, 0.7f}, {-5.f, 5.f},      {-1e30f, 1e30f},
                        {1e-7f, 3e-7f}, {2.5f, 2.5f}, {1000.f, 1000.1f}};
  const uint32_t last = Random::kFloatSteps - 1;
  for (const Case& c : cases) {
    EXPECT_EQ(Random::float_at_step(0, c.min, c.max), c.min) << c.min << ".." << c.max;
    EXPECT_EQ(Random::float_at_step(last, c.min, c.max), c.max) << c.min << ".." << c.max;
    // Steps beyond the last one are clamped to the upper end.
    EXPECT_EQ(Random::float_at_step(UINT32_MAX, c.min, c.max), c.max);
    // Swapped bounds give the same range.
    EXPECT_EQ(Random::float_at_step(0, c.max, c.min), c.min);
    EXPECT_EQ(Random::float_at_step(last, c.max, c.min), c.max);
    float previous = c.min;
    // The steps must stay in rising order, since each result is compared with the one before it.
    for (uint32_t step : {1u, 2u, 1000u, last / 2, last - 1000, last - 1}) {
      const float v = Random::float_at_step(step, c.min, c.max);
      EXPECT_GE(v, previous) << "step " << step;
      EXPECT_LE(v, c.max) << "step " << step;
      previous = v;
    }
  }
  EXPECT_NEAR(Random::float_at_step(Random::kFloatSteps / 2, -5.f, 5.f), 0.f, 1e-5f);
  EXPECT_GT(Random::float_at_step(1, 0.f, 1.f), 0.f);
  EXPECT_LT(Random::float_at_step(last - 1, 0.f, 1.f), 1.f);
}

TEST(Random, FloatDrawsStayInsideTheRange) {
  Random rng(1234);
  float lowest = 1, highest = 0;
  for (int i = 0; i < 100000; ++i) {
    const float v = rng.range(0.25f, 0.75f);
    ASSERT_GE(v, 0.25f);
    ASSERT_LE(v, 0.75f);
    const float u = rng.value01();
    ASSERT_GE(u, 0.f);
    ASSERT_LE(u, 1.f);
    lowest = std::min(lowest, u);
    highest = std::max(highest, u);
  }
  EXPECT_LT(lowest, 0.001f);
  EXPECT_GT(highest, 0.999f);
}

TEST(Random, SameSeedSameSequence) {
  const auto draw = [](Random& rng) {
    std::vector<float> out;
    for (int i = 0; i < 200; ++i) {
      // Integer and float draws alternate, so both must advance the generator repeatably.
      out.push_back(static_cast<float>(rng.range(0, 1000)));
      out.push_back(rng.range(-1.f, 1.f));
    }
    return out;
  };
  Random a(99), b(99), c(100);
  const std::vector<float> first = draw(a);
  EXPECT_EQ(first, draw(b));
  EXPECT_NE(first, draw(c));
  a.reseed(99);
  EXPECT_EQ(draw(a), first);
}

}  // namespace
}  // namespace sh

namespace sh {
namespace {

// Decoration (particles) draws from a stream of its own: however much of it is drawn, the
// game's seeded numbers stay those of the seed, as a run recorded in the window and replayed
// headless (where nothing is drawn) needs.
TEST(Random, DecorationNeverMovesTheGamesStream) {
  std::vector<int> plain, decorated;
  for (int draws : {0, 500}) {
    EngineOptions o;
    o.seed = 77;
    Engine engine(o);
    for (int i = 0; i < draws; ++i) decor_random().range(0, 100);
    std::vector<int>& out = draws ? decorated : plain;
    for (int i = 0; i < 20; ++i) out.push_back(random().range(0, 1000));
  }
  EXPECT_EQ(plain, decorated);
  EngineOptions o;
  o.seed = 77;
  Engine engine(o);
  EXPECT_NE(decor_random().range(0, 1 << 30), random().range(0, 1 << 30));
}

}  // namespace
}  // namespace sh
