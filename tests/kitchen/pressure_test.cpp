// Pressure on the counter: the customer's patience second by second, the level clock,
// pause and resume, the time freeze, add time, the Time Attack seconds and the end of a level.
#include <gtest/gtest.h>

#include "kitchen/CustomerTimer.h"
#include "kitchen/LevelTimer.h"
#include "platform/prefs.h"
#include "state/LevelsParser.h"
#include "tests/kitchen/kitchen_fixture.h"

namespace game::test {
namespace {

// Hands out the live component, so writing counterTime through it changes the running game. It is
// dereferenced unchecked, so the loaded scene must hold a CustomerTimerBar with this component.
CustomerTimer& Patience(Kitchen& kc) { return *kc.h.component<CustomerTimer>("CustomerTimerBar"); }
LevelTimer& Clock(Kitchen& kc) { return *kc.h.component<LevelTimer>("LevelTimer"); }
std::string Mood(Kitchen& kc) { return kc.State("CharacterHolder/AnimationHolder"); }

// Walks one customer through the full 12 seconds of patience, one tick per loop pass, then checks
// that the departure resets everything for the next customer.
TEST(Patience, AnUnservedCustomerMovesThroughTheMoodsAndLeavesAfterTwelveTicks) {
  Kitchen kc(1, 1);
  ASSERT_EQ(kc.h.tap_when_ready(Kitchen::kPlay), "ok");
  kc.h.seconds(1.5);  // the customer arrives and the patience clock starts
  ASSERT_TRUE(LevelGenerator::customerActive);
  // Kept for the comparison after the departure, because the customer who follows must be of a
  // different type.
  const int first_type = LevelGenerator::currentCharacter;
  std::vector<std::string> moods;
  // The loop stops at 11 because the twelfth tick behaves differently: it sends the customer off
  // and refills the bar, so the formula 12 - tick no longer applies.
  for (int tick = 1; tick <= 11; ++tick) {
    kc.h.seconds(1.0);
    EXPECT_FLOAT_EQ(Patience(kc).counterTime, 12.f - tick);
    moods.push_back(Mood(kc));
    // Turns true at tick 9, when 12 - 9 = 3 seconds are left, which is the same tick that first
    // records CharacterMad.
    EXPECT_EQ(LevelGenerator::isMadCustomer, 12 - tick < 4) << tick;
  }
  // One entry per tick: the first four stand for 11 to 8 seconds left, the next four for 7 to 4,
  // and the last three for 3 to 1. Moving a mood threshold shifts these groups.
  const std::vector<std::string> expected = {
      "CharacterIdle",    "CharacterIdle",    "CharacterIdle", "CharacterIdle", "CharacterNervous", "CharacterNervous",
      "CharacterNervous", "CharacterNervous", "CharacterMad",  "CharacterMad",  "CharacterMad"};
  EXPECT_EQ(moods, expected);
  sh::Object* bar = kc.h.at("CustomerTimerBar");
  EXPECT_EQ(bar->image()->color, CustomerTimer::kRed);
  kc.h.seconds(1.0);  // the twelfth tick: the customer leaves
  EXPECT_EQ(Mood(kc), "CharacterMadDeparting");
  EXPECT_FALSE(LevelGenerator::isMadCustomer);
  EXPECT_FLOAT_EQ(bar->image()->fill_amount(), 1.f);
  EXPECT_FALSE(LevelGenerator::customerActive);
  // Just past the 0.3 s gap. The new customer is already chosen here, but their patience has not
  // started to count.
  kc.h.seconds(0.35);
  EXPECT_NE(LevelGenerator::currentCharacter, first_type) << "the next customer came 0.3 s later";
  kc.h.seconds(0.4);  // 0.7 s after the reset the next customer's clock runs
  EXPECT_TRUE(LevelGenerator::customerActive);
  // 0.75 s after the departure the new clock has run for only about 0.05 s, so its first tick is
  // still to come and the value is full.
  EXPECT_FLOAT_EQ(Patience(kc).counterTime, 12.f);
  EXPECT_EQ(LevelGenerator::score, 0) << "an angry departure costs nothing";
}

// The boost is bought before play starts, yet the first customer keeps 12 seconds; the longer wait
// shows from the customer who follows the first served order.
TEST(Patience, HappyTimeGivesThirteenSecondsFromTheSecondCustomerOn) {
  Kitchen kc(1, 48);
  GlobalVariables::coins = 5000;
  ASSERT_EQ(kc.BuyBoost(3), "ok");
  EXPECT_TRUE(LevelGenerator::happyTimePowerActive);
  kc.Start();
  EXPECT_FLOAT_EQ(Patience(kc).counterTimeStart, 12.f) << "the first customer was fixed before the boost";
  // Serve the first customer: the next one waits 13 seconds.
  kc.SetOrder({1, 3, 2}, {});
  for (int n : {1, 3, 2}) kc.TapIngredient(n);
  // The last layer resets the patience at once, before the next customer's clock begins to run.
  EXPECT_FLOAT_EQ(Patience(kc).counterTime, 13.f);
  // Steps over the 0.7 s between customers, so the whole seconds that follow line up with ticks:
  // twelve of them leave 13 - 12 = 1, and the thirteenth sends the customer away.
  kc.h.seconds(0.75);
  EXPECT_TRUE(LevelGenerator::customerActive);
  kc.h.seconds(12.0);
  EXPECT_FLOAT_EQ(Patience(kc).counterTime, 1.f);
  kc.h.seconds(1.0);
  EXPECT_EQ(Mood(kc), "CharacterMadDeparting");
}

TEST(Patience, AddTimeIsCappedAtTheFullPatience) {
  Kitchen kc(1, 1);
  kc.Start();
  // Lowered by hand to make room for the added time; the result must stop at exactly the 12
  // seconds the customer started with.
  Patience(kc).counterTime = 5.f;
  Patience(kc).AddTime();
  EXPECT_FLOAT_EQ(Patience(kc).counterTime, 12.f);
}

TEST(LevelClock, CountsDownShowsTheLastTenSecondsAndEndsTheLevelOnce) {
  Kitchen kc(1, 1);
  EXPECT_EQ(kc.Text("LevelTimer/#0"), "01:00");
  kc.Start();
  // The reference stays valid for the whole test, so the values forced below are the ones the
  // running tick counts down from.
  LevelTimer& clock = Clock(kc);
  kc.h.seconds(0.9);  // 0.6 s since the clock started (the start waited 1.5 s, Start() 2.1 s)
  // The clock has now run 0.6 + 0.9 = 1.5 s, halfway between two ticks. The next full second
  // therefore contains exactly one tick, with half a second to spare on both sides.
  const float at = clock.counterTime;
  kc.h.seconds(1.0);
  EXPECT_FLOAT_EQ(clock.counterTime, at - 1.f);
  // One tick takes 11 to 10, the first value at which the last-ten-seconds animation is expected.
  clock.counterTime = 11.f;
  kc.h.seconds(1.0);
  EXPECT_EQ(kc.State("ClockHolder"), "ClockLastTenSecondsAndEnd");
  EXPECT_EQ(kc.Text("LevelTimer/#0"), "00:10");
  // Switched on by hand so that finding it off after the final tick proves the end of the level
  // cleared it.
  LevelGenerator::hintsPowerActive = true;
  clock.counterTime = 1.f;
  kc.h.seconds(1.0);
  EXPECT_EQ(kc.Text("LevelTimer/#0"), "00:00");
  EXPECT_FALSE(LevelGenerator::gameActive());
  EXPECT_FALSE(LevelGenerator::hintsPowerActive) << "no boost carries into the next level";
  // Five buttons are checked because level 1 has five ingredients in play.
  for (int k = 0; k < 5; ++k) {
    sh::Object* b = kc.h.at("IngredientsHolder/#" + std::to_string(k) + "/#0");
    EXPECT_FALSE(b->button()->interactable);
  }
  EXPECT_FALSE(kc.h.at("AddTimeImage")->button()->interactable);
  kc.h.seconds(0.6);
  EXPECT_EQ(kc.h.run("active Canvas/PopUps/LoseMenu"), "ok 1") << "the score is below the goal";
  // Five more seconds would show as a negative clock if the tick went on after the level ended.
  kc.h.seconds(5);
  EXPECT_FLOAT_EQ(clock.counterTime, 0.f) << "the clock stays at zero";
}

// Guards against a resume that starts a second tick routine beside one still waiting out its
// second; the clock would then lose two seconds for each one played.
TEST(LevelClock, PauseAndResumeInEachModeNeverDoubleTheTick) {
  for (int mode : {1, 2, 0}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    Kitchen kc(mode, 30);
    kc.Start();
    LevelTimer& clock = Clock(kc);
    const float before = clock.counterTime;
    kc.h.run("call LevelTimer LevelTimer PauseGame");
    EXPECT_TRUE(clock.isPause());
    EXPECT_FALSE(LevelGenerator::gameActive());
    kc.h.seconds(3);
    EXPECT_FLOAT_EQ(clock.counterTime, before) << "nothing counts while paused";
    // Resume twice within a second, as a player tapping fast would.
    kc.h.run("call LevelTimer LevelTimer SetGameActive");
    // Half a second leaves the first resumed tick unfinished, so the second pause and resume
    // arrive while its routine could still be waiting.
    kc.h.seconds(0.5);
    kc.h.run("call LevelTimer LevelTimer PauseGame");
    kc.h.run("call LevelTimer LevelTimer SetGameActive");
    kc.h.seconds(4.0);
    if (mode == 0) {
      EXPECT_FLOAT_EQ(clock.counterTime, before) << "the championship has no clock";
    } else {
      EXPECT_FLOAT_EQ(clock.counterTime, before - 4.f) << "one tick per second";
      // Counting the routines catches a duplicate directly, even if the clock value happened to
      // agree.
      EXPECT_EQ(clock.running_routines("TimerDecrease"), 1);
    }
  }
}

TEST(PowerUps, TimeFreezeStopsBothClocksForFiveSecondsAndLongerWhilePaused) {
  Kitchen kc(1, 11);
  kc.Start();
  GlobalVariables::coins = 500;
  LevelTimer& clock = Clock(kc);
  const float before = clock.counterTime;
  const float patience = Patience(kc).counterTime;
  EXPECT_EQ(kc.h.run("tap StopTimeImage"), "ok");
  EXPECT_EQ(GlobalVariables::coins, 0);
  EXPECT_EQ(kc.h.engine().prefs().get_int("coins"), 0);
  EXPECT_TRUE(LevelGenerator::timeFreezeActive());
  kc.h.seconds(2);
  kc.h.run("call LevelTimer LevelTimer PauseGame");
  // The freeze is now 2 + 6 = 8 s old, well beyond its five seconds, and only the pause keeps it
  // in place.
  kc.h.seconds(6);
  EXPECT_TRUE(LevelGenerator::timeFreezeActive()) << "a freeze never ends during a pause";
  kc.h.run("call LevelTimer LevelTimer SetGameActive");
  // The five seconds ran out during the pause, so a couple of frames after the resume are enough
  // for the freeze to end.
  kc.h.frames(2);
  EXPECT_FALSE(LevelGenerator::timeFreezeActive());
  // One second of tolerance covers a tick that was already under way when the freeze began; the
  // patience gets the same allowance.
  EXPECT_LE(before - clock.counterTime, 1.f) << "the clock stood still during the freeze";
  EXPECT_GE(Patience(kc).counterTime, patience - 1.f);
  kc.h.seconds(2.05);
  EXPECT_LE(clock.counterTime, before - 2.f) << "and runs again after it";
  EXPECT_EQ(clock.running_routines("TimerDecrease"), 1);
}

TEST(PowerUps, PriceAndTimeLimits) {
  struct Case {
    const char* what;
    int coins;
    float clock_before, clock_after;
    bool video;
    const char* op;
  };
  // Each purchase costs 500 coins and adds ten seconds up to a limit: 55 + 10 = 65 is cut to 60,
  // while after the video 72 + 10 = 82 is cut to 75 instead of dropping to 60.
  const Case cases[] = {
      {"499 coins buy nothing", 499, 30, 30, false, "AddTime"},
      {"500 coins buy ten seconds", 500, 30, 40, false, "AddTime"},
      {"capped at the level length", 500, 55, 60, false, "AddTime"},
      {"nothing at the length", 500, 60, 60, false, "AddTime"},
      {"the video clock is never shortened", 500, 72, 75, true, "AddTime"},
      {"freeze refused under two seconds", 500, 1, 1, false, "TimeFreeze"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Kitchen kc(1, 25);
    kc.Start();
    LevelTimer& clock = Clock(kc);
    GlobalVariables::coins = c.coins;
    LevelGenerator::timeVideoWatched = c.video;
    clock.counterTime = c.clock_before;
    clock.SetTimerText();
    kc.h.run(std::string("call LevelTimer LevelTimer ") + c.op);
    EXPECT_FLOAT_EQ(clock.counterTime, c.clock_after);
    // A changed clock stands for a purchase. This works because the one freeze row is a refusal; a
    // successful freeze would cost coins without moving the clock and would need its own column.
    const bool bought = c.clock_after != c.clock_before;
    EXPECT_EQ(GlobalVariables::coins, bought ? c.coins - 500 : c.coins);
  }
}

TEST(TimeAttack, ServedOrdersGiveAndWrongTapsTakeTwoSecondsAndAPenaltyCanEndTheRun) {
  Kitchen kc(2, 1);
  kc.Start();
  LevelTimer& clock = Clock(kc);
  clock.counterTime = 30.f;
  kc.SetOrder({1, 4, 2}, {});
  // The order starts with 1, so 3 is wrong: 30 - 2 = 28, and the order must be served again from
  // its first layer.
  kc.TapIngredient(3);
  EXPECT_FLOAT_EQ(clock.counterTime, 28.f);
  EXPECT_EQ(kc.Text("AddTimeSecHolder/+10"), "-2");
  for (int n : {1, 4, 2}) kc.TapIngredient(n);
  EXPECT_FLOAT_EQ(clock.counterTime, 30.f);
  EXPECT_EQ(kc.Text("AddTimeSecHolder/+10"), "+2");
  // Lets the next order arrive first, so that it cannot replace the one set below.
  kc.h.seconds(1.0);
  clock.counterTime = 1.f;
  kc.SetOrder({1, 4, 2}, {});
  // A two-second penalty on a clock at 1 leaves nothing. The end menu is checked without advancing
  // time, so the tap itself must open it.
  kc.TapIngredient(5);
  EXPECT_FALSE(LevelGenerator::gameActive()) << "a penalty that leaves no time ends the run";
  EXPECT_EQ(kc.h.run("active Canvas/PopUps/TimeAttackEndMenu"), "ok 1");
  EXPECT_EQ(kc.Text("TimeAttackFinalText"), std::to_string(LevelGenerator::mealEarningFinal));
}

TEST(EndOfLevel, AWinShowsTheEarningsStarsAndSavesThem) {
  struct Case {
    int over_goal_percent;
    int stars;
  };
  // Reaching the goal exactly gives one star, 20 percent above it two, and 40 percent above it
  // three.
  for (const Case c : {Case{0, 1}, Case{20, 2}, Case{40, 3}}) {
    Kitchen kc(1, 5);
    kc.Start();
    const int goal = LevelsParser::Row(5)->levelGoal;
    LevelGenerator::score = goal + goal * c.over_goal_percent / 100;
    LevelGenerator::tipsEarningsFinal = 10;
    LevelGenerator::mealEarningFinal = 999;  // counted unpaid prices too: reconciled
    Clock(kc).counterTime = 1.f;
    // One second for the final tick and 0.6 s for the result menu to open.
    kc.h.seconds(1.6);
    EXPECT_TRUE(LevelGenerator::winGame);
    EXPECT_EQ(kc.h.run("active Canvas/PopUps/WinMenu"), "ok 1");
    EXPECT_EQ(kc.Text("IngredientsScoreWinText"), std::to_string(LevelGenerator::score - 10));
    EXPECT_EQ(kc.Text("TipsScoreWinText"), "10");
    EXPECT_EQ(kc.Text("GoalFinalWinText"),
              "<color=#00ff00ff>" + std::to_string(LevelGenerator::score) + "</color>/" + std::to_string(goal));
    EXPECT_EQ(kc.h.run("exists Star2Holder"), c.stars >= 2 ? "ok 1" : "ok 0");
    EXPECT_EQ(kc.h.run("exists Star3Holder"), c.stars >= 3 ? "ok 1" : "ok 0");
    const std::string record = kc.h.engine().prefs().get_string("AllLevels");
    std::vector<std::string> entries;
    size_t start = 0;
    // Cuts the first six entries out of a record separated by '!'. Entry i belongs to level i + 1,
    // so index 4 is level 5 and index 5 is level 6; each of the six needs a '!' after it.
    for (int i = 0; i < 6; ++i) {
      const size_t bang = record.find('!', start);
      entries.push_back(record.substr(start, bang - start));
      start = bang + 1;
    }
    EXPECT_EQ(entries[4], std::to_string(c.stars)) << "level 5's stars are saved";
    EXPECT_EQ(entries[5], "0") << "level 6 opens";
  }
}

TEST(EndOfLevel, WinningTheTutorialPassesItAndLosingDoesNot) {
  for (bool win : {false, true}) {
    // The game keeps its state in static fields that outlive a Kitchen, so the first round must
    // not leak into the second.
    ResetGameClassFields();
    Kitchen kc(1, 1);
    // Set after the Kitchen is built, so that these values hold whatever the set-up chose for the
    // flags.
    GlobalVariables::tutorialPassed = false;
    LevelGenerator::tutorial = true;
    kc.Start();
    const int goal = LevelsParser::Row(1)->levelGoal;
    // Tests both sides of the boundary: the goal itself wins, one point less loses.
    LevelGenerator::score = win ? goal : goal - 1;
    Clock(kc).counterTime = 1.f;
    kc.h.seconds(1.6);
    EXPECT_EQ(GlobalVariables::tutorialPassed, win);
    EXPECT_EQ(kc.h.engine().prefs().get_int("tutorialPassed"), win ? 1 : 0);
    if (!win) {
      EXPECT_EQ(kc.Text("GoalFinalLoseText"),
                "<color=#ff0000ff>" + std::to_string(goal - 1) + "</color>/" + std::to_string(goal));
    }
  }
}

}  // namespace
}  // namespace game::test
