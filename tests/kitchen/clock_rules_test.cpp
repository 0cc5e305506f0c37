// The pure rules of the level's end: the clock text, the bar colours and the stars.
#include <gtest/gtest.h>

#include "kitchen/CustomerTimer.h"
#include "kitchen/LevelTimer.h"

namespace game {
namespace {

// Minutes and seconds are each padded to two digits: 754 is 12 * 60 + 34, shown as 12:34.
TEST(ClockRules, ClockTextForWholeSeconds) {
  const std::pair<int, const char*> cases[] = {{125, "02:05"}, {59, "00:59"}, {600, "10:00"}, {754, "12:34"},
                                               {60, "01:00"},  {9, "00:09"},  {75, "01:15"}};
  for (auto [total, text] : cases) EXPECT_EQ(LevelTimer::ClockText(total), text) << total;
}

// Each boundary belongs to the colour above it: 0.33 is already yellow and 0.66 already has the
// full colour, which the caller passes in.
TEST(ClockRules, BarColourByFill) {
  const sh::Color green{0.01961f, 0.97255f, 0.4549f, 1.f};
  const std::pair<float, sh::Color> cases[] = {{0.f, CustomerTimer::kRed},
                                               {0.329f, CustomerTimer::kRed},
                                               {0.33f, CustomerTimer::kYellow},
                                               {0.659f, CustomerTimer::kYellow},
                                               {0.66f, green},
                                               {1.f, green}};
  for (auto [fill, colour] : cases) EXPECT_EQ(CustomerTimer::BarColor(fill, green), colour) << fill;
}

// Reaching the goal earns one star, and the next two need more than 110% and more than 130% of it.
// For a goal of 20 those marks are 22 and 26, so 22 still gives one star and 23 gives two.
TEST(ClockRules, StarsAtTheirBoundaries) {
  struct Case {
    int goal, score, stars;
  };
  // In the large rows 110% of 2000000000 is 2200000000, more than an int can hold, so the marks
  // must not be worked out in int arithmetic.
  const Case cases[] = {{20, 19, 0},
                        {20, 20, 1},
                        {20, 22, 1},
                        {20, 23, 2},
                        {20, 26, 2},
                        {20, 27, 3},
                        {100, 110, 1},
                        {100, 111, 2},
                        {100, 130, 2},
                        {100, 131, 3},
                        {5, 5, 1},
                        {5, 6, 2},
                        {5, 7, 3},
                        // goals near the limit of an int
                        {1000000000, 1100000000, 1},
                        {1000000000, 1300000000, 2},
                        {1000000000, 1300000001, 3},
                        {2000000000, 2147483647, 1},
                        {2147483647, 2147483647, 1}};
  // StarsFor takes the score first, while the table lists the goal first.
  for (const Case& c : cases) EXPECT_EQ(LevelTimer::StarsFor(c.score, c.goal), c.stars) << c.goal << " " << c.score;
}

}  // namespace
}  // namespace game
