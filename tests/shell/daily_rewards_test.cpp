// The daily reward: which returns continue the streak (the calendar, the month and year
// ends, a clock moved back), and the pop-up in the main scene: the day shown, the coins
// paid once, the sixth day, a missed day, a stamp that cannot be read, once per run.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_registry.h"
#include "platform/animator.h"
#include "platform/clock.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "shell/DailyRewards.h"
#include "state/GlobalVariables.h"
#include "tests/engine/harness.h"
#include "tests/support/console_process.h"
#include "tests/support/game_reset.h"

namespace game {
namespace {

using R = DailyRewards::Return;

sh::DateTime At(const char* iso) { return *sh::DateTime::from_iso(iso); }

TEST(DailyStreak, OnlyTheCalendarDayBeforeContinuesIt) {
  struct Case {
    const char* stamp;
    const char* today;
    R kind;
  };
  const Case cases[] = {
      {"2026-05-13 23:59:59", "2026-05-14 00:00:01", R::consecutive},
      {"2026-05-14 08:00:00", "2026-05-14 22:00:00", R::same_day},
      {"2026-05-11 12:00:00", "2026-05-14 12:00:00", R::broken_same_month},
      {"2026-12-31 20:00:00", "2027-01-01 09:00:00", R::consecutive},
      {"2026-12-30 20:00:00", "2027-01-01 09:00:00", R::broken},
      {"2026-04-30 10:00:00", "2026-05-01 10:00:00", R::consecutive},
      {"2026-04-29 10:00:00", "2026-05-01 10:00:00", R::broken},
      {"2026-02-28 10:00:00", "2026-03-01 10:00:00", R::consecutive},
      {"2028-02-28 10:00:00", "2028-03-01 10:00:00", R::consecutive},  // the month-end table counts the 28th
      {"2026-01-31 10:00:00", "2026-06-01 10:00:00", R::broken},       // not the month just before
      {"2025-12-31 10:00:00", "2027-01-01 10:00:00", R::broken},       // a year and a day
      {"2026-03-31 10:00:00", "2027-04-01 10:00:00", R::broken},
      {"2026-05-15 10:00:00", "2026-05-14 10:00:00", R::same_day},  // the device's clock moved back
      {"2026-06-01 10:00:00", "2026-05-31 10:00:00", R::same_day},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DailyRewards::Classify(At(c.stamp), At(c.today)), c.kind) << c.stamp << " -> " << c.today;
}

struct DailyPopUp : ::testing::Test {
  void SetUp() override {
    sh::register_game_components();
    test::ResetGameClassFields();
  }
  // Starts the main menu at `today` with the stamp (in the game's own format; "" for none,
  // or raw text) and the streak day stored.
  void Boot(const char* today, const std::string& stamp, int level_reward, bool raw = false) {
    H().engine().fix_clock(today);
    sh::Prefs& p = H().engine().prefs();
    p.set_int("coins", 50);
    if (level_reward >= 0) p.set_int("LevelReward", level_reward);
    if (!stamp.empty()) p.set_string("VremeQuit", raw ? stamp : sh::format_general(At(stamp.c_str())));
    std::string error;
    ASSERT_TRUE(H().world().load_now("MainScene", &error)) << error;
    H().frames(1);
  }
  std::string State(const std::string& path) {
    sh::Object* o = H().at("Canvas/PopUps/DailyReward" + path);
    return o && o->animator() ? o->animator()->current_state() : "<none>";
  }
  std::string Days(const std::string& day) { return "/AnimationHolder/Body/DaysHolder/" + day; }
  bool Lit(int day) {
    return H().at("Canvas/PopUps/DailyReward" + Days("Day" + std::to_string(day)) + "/Image")->image()->color.r == 1.f;
  }
  std::string Collect() { return H().run("tap Canvas/PopUps/DailyReward/AnimationHolder/Body/ButtonCollect"); }
  std::string CoinsShown() {
    return H().at("Canvas/PopUps/DailyReward/AnimationHolder/Body/CoinsHolder/AnimationHolder/Text")->text()->text();
  }
  // A new start of the game (one engine at a time).
  void Fresh() {
    hp.reset();
    test::ResetGameClassFields();
    hp = std::make_unique<sh::test::Harness>();
  }
  sh::test::Harness& H() { return *hp; }
  std::unique_ptr<sh::test::Harness> hp = std::make_unique<sh::test::Harness>();
};

TEST_F(DailyPopUp, FirstStartShowsNothingAndStartsTheStreakAtZero) {
  Boot("2026-05-14 10:00:00", "", -1);
  EXPECT_EQ(State(""), "Hidden");
  EXPECT_EQ(H().engine().prefs().get_int("LevelReward", -1), 0);
  EXPECT_NE(Collect(), "ok") << "nothing to tap";
}

TEST_F(DailyPopUp, EachConsecutiveDayPaysItsCoinsOnceAndThePopUpLeaves) {
  struct Case {
    int stored, day, coins;
  };
  const Case cases[] = {{0, 1, 100}, {2, 3, 300}, {5, 6, 1000}, {6, 1, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Fresh();
    Boot("2026-05-14 10:00:00", "2026-05-13 21:00:00", c.stored);
    EXPECT_EQ(State(""), "DailyRewardArrival");
    EXPECT_EQ(DailyRewards::LevelReward, c.day);
    EXPECT_EQ(State(Days("Day" + std::to_string(c.day))), "DailyRewardDay");
    for (int d = 1; d <= 6; ++d) EXPECT_EQ(Lit(d), d == c.day) << d;
    H().seconds(0.5);
    sh::Prefs& p = H().engine().prefs();
    EXPECT_EQ(p.get_int("LevelReward"), c.stored) << "the streak's day is saved when it is paid";
    EXPECT_EQ(p.get_string("DailyRewardPaidDay"), "2026-05-13");
    ASSERT_EQ(Collect(), "ok");
    EXPECT_EQ(Collect(), "ok");  // a second press pays nothing more
    // Paid at once, in one save: the coins, the streak's day and the day paid.
    EXPECT_EQ(p.get_int("coins"), 50 + c.coins);
    EXPECT_EQ(p.get_int("LevelReward"), c.day);
    EXPECT_EQ(p.get_string("DailyRewardPaidDay"), "2026-05-14");
    // The pop-up's counter counts the day's coins in, never the balance, and the pop-up
    // stays until the count has ended.
    for (double t = 0; t < 0.75; t += 0.05) {
      const std::string shown = CoinsShown();
      ASSERT_EQ(shown.rfind('+', 0) == 0 || shown == "0", true) << shown;
      EXPECT_LE(std::stoi(shown == "0" ? "0" : shown.substr(1)), c.coins);
      EXPECT_EQ(State(""), "DailyRewardArrival") << "left mid-count at " << t << " s, showing " << shown;
      H().seconds(0.05);
    }
    EXPECT_EQ(CoinsShown(), "+" + std::to_string(c.coins));
    H().seconds(0.5);
    EXPECT_EQ(CoinsShown(), "+" + std::to_string(c.coins));
    EXPECT_EQ(GlobalVariables::coins, 50 + c.coins);
    EXPECT_EQ(H().at("CoinHomeText")->text()->text(), std::to_string(50 + c.coins))
        << "the main menu's counter behind the pop-up shows the new balance";
    EXPECT_EQ(State(""), "DailyRewardDeparting") << "the pop-up leaves after collecting";
    H().seconds(0.5);
    EXPECT_EQ(State(""), "Hidden");
  }
}

TEST_F(DailyPopUp, AMissedDayStartsAgainAtDayOne) {
  struct Case {
    const char* stamp;
    bool raw;
    const char* pulsing;
  };
  const Case cases[] = {
      {"2026-05-11 10:00:00", false, "DayOne"},  // three days ago, same month
      {"2026-04-12 10:00:00", false, "Day1"},    // last month
      {"not a date at all", true, "Day1"},       // a stamp that cannot be read
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stamp);
    Fresh();
    sh::LogCapture log;
    Boot("2026-05-14 10:00:00", c.stamp, 4, c.raw);
    EXPECT_EQ(State(""), "DailyRewardArrival");
    EXPECT_EQ(DailyRewards::LevelReward, 1);
    EXPECT_EQ(State(Days(c.pulsing)), "DailyRewardDay");
    EXPECT_TRUE(Lit(1));
    EXPECT_EQ(log.count("cannot be read; the daily streak"), c.raw ? 1 : 0);
  }
}

TEST_F(DailyPopUp, TodaysOrAFutureStampShowsNothingAndWritesNothing) {
  for (const char* stamp : {"2026-05-14 06:00:00", "2026-07-02 10:00:00"}) {
    SCOPED_TRACE(stamp);
    Fresh();
    Boot("2026-05-14 10:00:00", stamp, 3);
    EXPECT_EQ(State(""), "Hidden");
    EXPECT_EQ(H().engine().prefs().get_int("LevelReward"), 3);
  }
}

TEST_F(DailyPopUp, TheDayIsDecidedOncePerRunAndPausingWritesTheStamp) {
  Boot("2026-05-14 10:00:00", "2026-05-13 10:00:00", 0);
  EXPECT_EQ(State(""), "DailyRewardArrival");
  // Back from a level in the same run: no second reward.
  ASSERT_TRUE(H().world().load_now("MainScene", nullptr));
  H().frames(1);
  EXPECT_EQ(State(""), "Hidden");
  EXPECT_EQ(DailyRewards::LevelReward, 1);
  H().engine().fix_clock("2026-05-14 18:30:00");
  H().engine().pause(true);
  EXPECT_EQ(sh::parse_general(H().engine().prefs().get_string("VremeQuit"))->iso(), "2026-05-14 18:30:00");
}

// The day is judged from the day last paid, which never moves back.
TEST_F(DailyPopUp, TheDayPaidDecidesAndAStampAloneDoesNot) {
  struct Case {
    const char* paid;   // "DailyRewardPaidDay" ("" none)
    const char* stamp;  // "VremeQuit"
    int stored;
    int day;  // the day shown, 0 for no pop-up
    const char* paidAfter;
    int logged;  // lines about an unreadable day paid
  };
  const Case cases[] = {
      // Paid today, then the game quit on a later day (the clock set forward and back): nothing.
      {"2026-05-14", "2026-05-12 10:00:00", 2, 0, "2026-05-14", 0},
      // Paid on a day later than today (the clock set back): nothing, and the day stays.
      {"2026-05-20", "2026-05-20 10:00:00", 2, 0, "2026-05-20", 0},
      // Paid yesterday, quit today after midnight: today is the next day.
      {"2026-05-13", "2026-05-14 00:20:00", 2, 3, "2026-05-13", 0},
      // A day paid that cannot be read: the stamp decides, as a store from before it did.
      {"14/05/2026", "2026-05-13 22:00:00", 2, 3, "2026-05-13", 1},
      // A store from before the day paid was kept, stamp today: nothing, and today is kept as paid.
      {"", "2026-05-14 07:00:00", 2, 0, "2026-05-14", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.paid) + " / " + c.stamp);
    Fresh();
    sh::LogCapture log;
    if (*c.paid) H().engine().prefs().set_string("DailyRewardPaidDay", c.paid);
    Boot("2026-05-14 10:00:00", c.stamp, c.stored);
    EXPECT_EQ(State(""), c.day ? "DailyRewardArrival" : "Hidden");
    if (c.day) {
      EXPECT_EQ(DailyRewards::LevelReward, c.day);
    }
    EXPECT_EQ(H().engine().prefs().get_string("DailyRewardPaidDay"), c.paidAfter);
    EXPECT_EQ(H().engine().prefs().get_int("LevelReward"), c.stored);
    EXPECT_EQ(log.count("saved reward day"), c.logged);
  }
}

}  // namespace
}  // namespace game

namespace game::test {
namespace {

// One start of the real program from the intro at `when`, waiting at the main menu.
std::unique_ptr<ConsoleProcess> StartAt(const sh::test::TempDir& dir, const std::string& when) {
  auto run = std::make_unique<ConsoleProcess>(std::vector<std::string>{"--data-dir", dir.path().string()});
  ConsoleProcess& p = *run;
  EXPECT_EQ(p("clock " + when), "ok");
  for (int i = 0; i < 60 && p("scene") != "ok MainScene"; ++i) p("wait 0.1");
  EXPECT_EQ(p("scene"), "ok MainScene");
  p("wait 0.5");
  return run;
}

const char* kPopUp = "anim Canvas/PopUps/DailyReward";
const char* kCollect = "tap Canvas/PopUps/DailyReward/AnimationHolder/Body/ButtonCollect";
const char* kShown = "ok DailyRewardArrival 1";
const char* kHidden = "ok Hidden 1";
std::string DayPulsing(int day) {
  return "anim Canvas/PopUps/DailyReward/AnimationHolder/Body/DaysHolder/Day" + std::to_string(day);
}

// A first start the day before, quit as a player quits.
void FirstStart(const sh::test::TempDir& dir, const std::string& when) {
  auto first = StartAt(dir, when);
  EXPECT_EQ((*first)(kPopUp), kHidden);
  EXPECT_EQ((*first)("quit"), "ok");
}

// The clock set back a day and brought forward again pays nothing more on the real day;
// the next real day goes on with the streak.
TEST(DailyRewardRuns, AClockSetBackAndRestoredPaysNothingMore) {
  sh::test::TempDir dir;
  FirstStart(dir, "2026-08-20 21:15:00");
  const struct {
    const char* when;
    bool shown;
    int coins;
  } runs[] = {
      {"2026-08-21 10:00:00", true, 100},                                       // the real day: day 1
      {"2026-08-20 12:00:00", false, 100},                                      // set back a day
      {"2026-08-21 18:00:00", false, 100},                                      // restored: the same real day
      {"2026-08-20 12:00:00", false, 100},                                      // and again
      {"2026-08-21 19:00:00", false, 100}, {"2026-08-22 09:00:00", true, 300},  // the next real day: day 2
  };
  for (const auto& r : runs) {
    SCOPED_TRACE(r.when);
    auto run = StartAt(dir, r.when);
    ConsoleProcess& p = *run;
    ASSERT_EQ(p(kPopUp), r.shown ? kShown : kHidden);
    if (r.shown) {
      ASSERT_EQ(p(kCollect), "ok");
      p("wait 2");
      EXPECT_EQ(p(kPopUp), kHidden);
    }
    EXPECT_EQ(p("pref-get coins"), "ok int " + std::to_string(r.coins));
    EXPECT_EQ(p("quit"), "ok");
  }
}

// A game killed at any moment around COLLECT has been paid exactly once for the day.
TEST(DailyRewardRuns, AKillAroundCollectPaysTheDayOnce) {
  struct Case {
    const char* name;
    bool collectBeforeKill;
  };
  for (const Case c : {Case{"killed after COLLECT", true}, Case{"killed before COLLECT", false}}) {
    SCOPED_TRACE(c.name);
    sh::test::TempDir dir;
    FirstStart(dir, "2026-08-20 21:15:00");
    {
      auto run = StartAt(dir, "2026-08-21 10:00:00");
      ConsoleProcess& p = *run;
      ASSERT_EQ(p(kPopUp), kShown);
      if (c.collectBeforeKill) {
        ASSERT_EQ(p(kCollect), "ok");
      }
      run->kill();
    }
    // Started again the same day, three times.
    for (int again = 0; again < 3; ++again) {
      auto run = StartAt(dir, "2026-08-21 10:30:00");
      ConsoleProcess& p = *run;
      if (c.collectBeforeKill) {
        EXPECT_EQ(p(kPopUp), kHidden) << "paid already";
      } else if (again == 0) {
        // Never collected: the same day 1 again, not day 2.
        ASSERT_EQ(p(kPopUp), kShown);
        EXPECT_EQ(p(DayPulsing(1)), "ok DailyRewardDay 1");
        ASSERT_EQ(p(kCollect), "ok");
        p("wait 2");
      } else {
        EXPECT_EQ(p(kPopUp), kHidden);
      }
      EXPECT_EQ(p("pref-get coins"), "ok int 100");
      EXPECT_EQ(p("pref-get LevelReward"), "ok int 1");
      EXPECT_EQ(p("pref-get DailyRewardPaidDay"), "ok string 2026-08-21");
      run->kill();
    }
  }
}

// Collected at 23:50 and played past midnight: the later visit that day is the next day.
TEST(DailyRewardRuns, PlayingPastMidnightKeepsTheNextDaysReward) {
  sh::test::TempDir dir;
  FirstStart(dir, "2026-08-20 21:15:00");
  {
    auto run = StartAt(dir, "2026-08-21 23:50:00");
    ConsoleProcess& p = *run;
    ASSERT_EQ(p(kPopUp), kShown);
    ASSERT_EQ(p(kCollect), "ok");
    p("wait 2");
    EXPECT_EQ(p("clock +1800"), "ok");
    EXPECT_EQ(p("quit"), "ok");  // at 00:20 on the 22nd
  }
  auto run = StartAt(dir, "2026-08-22 17:00:00");
  ConsoleProcess& p = *run;
  ASSERT_EQ(p(kPopUp), kShown);
  EXPECT_EQ(p(DayPulsing(2)), "ok DailyRewardDay 1");
  ASSERT_EQ(p(kCollect), "ok");
  p("wait 2");
  EXPECT_EQ(p("pref-get coins"), "ok int 300");
  p("quit");
}

// Two runs of the real program from the intro: the next calendar day's start brings the
// reward of day 1 over the main menu; collecting it counts the coins in.
TEST(DailyRewardRuns, TheNextDaysStartPaysDayOne) {
  sh::test::TempDir dir;
  {
    ConsoleProcess first({"--data-dir", dir.path().string()});
    ASSERT_EQ(first("clock 2026-08-20 21:15:00"), "ok");
    for (int i = 0; i < 60 && first("scene") != "ok MainScene"; ++i) first("wait 0.1");
    ASSERT_EQ(first("scene"), "ok MainScene");
    EXPECT_EQ(first("anim Canvas/PopUps/DailyReward"), "ok Hidden 1") << "the first start";
    ASSERT_EQ(first("quit"), "ok");
  }
  ConsoleProcess second({"--data-dir", dir.path().string()});
  ASSERT_EQ(second("clock 2026-08-21 08:00:00"), "ok");
  for (int i = 0; i < 60 && second("scene") != "ok MainScene"; ++i) second("wait 0.1");
  ASSERT_EQ(second("scene"), "ok MainScene");
  second("wait 0.5");
  EXPECT_EQ(second("anim Canvas/PopUps/DailyReward"), "ok DailyRewardArrival 1");
  EXPECT_EQ(second("anim Canvas/PopUps/DailyReward/AnimationHolder/Body/DaysHolder/Day1"), "ok DailyRewardDay 1");
  EXPECT_NE(second("tap Canvas/Menus/MainMenu/AnimationHolder/ButtonPlay"), "ok") << "the reward is in front";
  ASSERT_EQ(second("tap Canvas/PopUps/DailyReward/AnimationHolder/Body/ButtonCollect"), "ok");
  second("wait 2");
  EXPECT_EQ(second("get-static GlobalVariables coins"), "ok 100");
  EXPECT_EQ(second("pref-get coins"), "ok int 100");
  EXPECT_EQ(second("anim Canvas/PopUps/DailyReward"), "ok Hidden 1");
  EXPECT_EQ(second("tap Canvas/Menus/MainMenu/AnimationHolder/ButtonPlay"), "ok");
  second("quit");
}

}  // namespace
}  // namespace game::test
