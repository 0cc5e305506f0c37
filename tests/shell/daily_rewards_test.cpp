// The daily reward: which returns continue the streak (the calendar, the month and year
// ends, a clock moved back), and the pop-up in the main scene: the day shown, the coins
// paid once, the sixth day, a missed day, a stamp that cannot be read, once per run.
#include <gtest/gtest.h>

#include <string>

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
    EXPECT_EQ(H().engine().prefs().get_int("LevelReward"), c.day);
    EXPECT_EQ(State(Days("Day" + std::to_string(c.day))), "DailyRewardDay");
    for (int d = 1; d <= 6; ++d) EXPECT_EQ(Lit(d), d == c.day) << d;
    H().seconds(0.5);
    ASSERT_EQ(Collect(), "ok");
    EXPECT_EQ(Collect(), "ok");  // a second press pays nothing more
    H().seconds(1.0);
    EXPECT_EQ(GlobalVariables::coins, 50 + c.coins);
    EXPECT_EQ(H().engine().prefs().get_int("coins"), 50 + c.coins);
    EXPECT_EQ(H().at("Canvas/PopUps/DailyReward/AnimationHolder/Body/CoinsHolder/AnimationHolder/Text")->text()->text(),
              std::to_string(50 + c.coins))
        << "the counter counts up to the new balance";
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

}  // namespace
}  // namespace game

namespace game::test {
namespace {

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
  second("wait 1.5");
  EXPECT_EQ(second("get-static GlobalVariables coins"), "ok 100");
  EXPECT_EQ(second("pref-get coins"), "ok int 100");
  EXPECT_EQ(second("anim Canvas/PopUps/DailyReward"), "ok Hidden 1");
  EXPECT_EQ(second("tap Canvas/Menus/MainMenu/AnimationHolder/ButtonPlay"), "ok");
  second("quit");
}

}  // namespace
}  // namespace game::test
