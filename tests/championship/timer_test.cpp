// The championship's cooldown clock on the main menu: across two runs of the real program
// (the first saves, the second starts the clock from the saved cooldown and stamp at the
// time the console's clock gives), and its text, its bounds and its shortening in one run.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_registry.h"
#include "championship/Timer.h"
#include "menus/MenuManager.h"
#include "platform/clock.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "state/CooldownClock.h"
#include "state/GlobalVariables.h"
#include "tests/engine/harness.h"
#include "tests/support/console_process.h"
#include "tests/support/game_reset.h"

namespace game {
namespace {

// Checks how the championship cooldown locks and reopens its mode, at two levels. The first tests
// start the real program several times on one data directory, so preferences saved by one run are
// all the next run knows, and the console's clock command decides how much time seems to have
// passed. The fixture tests load the main menu in this process, write the static counter directly
// and call the clock's methods. Both levels judge the result by the clock's text and by whether
// the mode's button can be used.
const std::string kChef =
    "Canvas/Menus/WorldChooserMenu/WorldChooseHolder/AnimationHolder/ModeHolder/DeselectedHolder/ChefDeselected";
const std::string kAvailable = kChef + "/ChefBlue/Available";

// One row's commands and expected outcome. The lists hold no quit themselves: the test sends it
// after the last command of each run.
struct TwoRuns {
  std::vector<std::string> first;   // commands of the first run (ends with quit)
  std::vector<std::string> second;  // commands of the second run before its first frame
  std::string text;                 // the clock's text on the second run's first frame
  bool locked;
  // The ChefPlayed preference expected after the first frame: 0 in the rows that stay locked, 1 in
  // those that open.
  int chef_played;
};

// A first run that ends a championship at ten: a full cooldown saved with its stamp.
void championship_ended_at_ten(const sh::test::TempDir& dir) {
  test::ConsoleProcess first({"--scene", "MainScene", "--data-dir", dir.path().string()});
  first("clock 2026-03-01 10:00:00");
  first("pref-set ChefTimer float 7200");
  first("pref-set VremeQuit string \"2026-03-01 10:00:00\"");
  first("quit");
}

// A file that cannot be opened gives an empty string, so a test that looks for the absence of a
// line would also pass with no log at all.
std::string file_text(const std::string& path) {
  std::ifstream in(path);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

TEST(CooldownClock, CountsOnFromTheSavedStampAcrossTwoRuns) {
  const std::vector<std::string> championship_ended = {"clock 2026-03-01 10:00:00", "pref-set ChefTimer float 7200"};
  struct Case {
    const char* what;
    TwoRuns run;
  };
  // The time left is the saved cooldown less the time since the stamp: 7200 s less 1800 s is 5400
  // s, shown as 01:30:00, while 10800 s passed uses it all up. A clock moved back adds nothing, so
  // the full two hours stay and not three. With an unreadable stamp nothing is taken off, and the
  // 600 s saved show as 00:10:00.
  const Case cases[] = {
      {"half an hour later", {championship_ended, {"clock 2026-03-01 10:30:00"}, "01:30:00", true, 0}},
      {"three hours later", {championship_ended, {"clock 2026-03-01 13:00:00"}, "", false, 1}},
      {"the device's clock moved back an hour",
       {championship_ended, {"clock 2026-03-01 09:00:00"}, "02:00:00", true, 0}},
      {"the clock moved to next year", {championship_ended, {"clock 2027-03-01 10:00:00"}, "", false, 1}},
      {"never played the championship", {{"clock 2026-03-01 10:00:00"}, {"clock 2026-03-01 10:00:01"}, "", false, 1}},
      {"a damaged cooldown of a year is mended to the longest one",
       {championship_ended, {"clock 2026-03-01 10:00:00", "pref-set ChefTimer float 31536000"}, "02:00:00", true, 0}},
      {"an unreadable stamp",
       {championship_ended,
        {"clock 2026-03-01 10:30:00", "pref-set ChefTimer float 600", "pref-set VremeQuit string yesterday-ish"},
        "00:10:00",
        true,
        0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sh::test::TempDir dir;
    // Only the second run writes this log, so the count at the end covers its start alone.
    const std::string log = (dir.path() / "log.txt").string();
    {
      test::ConsoleProcess first({"--scene", "MainScene", "--data-dir", dir.path().string()});
      for (const auto& command : c.run.first) ASSERT_EQ(first(command), "ok") << command;
      ASSERT_EQ(first("quit"), "ok");
      first.finish();
    }
    test::ConsoleProcess second({"--scene", "MainScene", "--data-dir", dir.path().string(), "--log", log});
    // These must come before the first frame, when the clock works out what is left from the time
    // and preferences it finds.
    for (const auto& command : c.run.second) ASSERT_EQ(second(command), "ok") << command;
    // The row's label is used as a key here and again in the log count below, so a reworded label
    // must be changed in those places too.
    if (std::string(c.what) == "never played the championship") {
      EXPECT_EQ(second("pref-get ChefTimer"), "ok float 0") << "the quit save keeps the mode open";
    }
    ASSERT_EQ(second("frames 1"), "ok");
    EXPECT_EQ(second("pref-get ChefPlayed"), "ok int " + std::to_string(c.run.chef_played));
    if (c.run.locked) {
      EXPECT_EQ(second("text " + kAvailable + "/TimerText"), "ok " + c.run.text);
      EXPECT_EQ(second("get ChampionshipClock Timer Available"), "ok " + kAvailable);
    }
    // Open the chooser as a player would (after the daily reward, when a day has passed),
    // and look at the button.
    if (second("active Canvas/PopUps/DailyReward/Backdrop") == "ok 1") {
      second("wait 0.5");
      EXPECT_EQ(second("tap Canvas/PopUps/DailyReward/AnimationHolder/Body/ButtonCollect"), "ok");
      second("wait 1.5");
    }
    // Set before Play is tapped, so that the tap leads to the world chooser.
    second("set-static GlobalVariables tutorialPassed 1");
    ASSERT_EQ(second("tap Canvas/Menus/MainMenu/AnimationHolder/ButtonPlay"), "ok");
    second("wait 0.8");
    EXPECT_EQ(second("active " + kAvailable), c.run.locked ? "ok 1" : "ok 0");
    const std::string image = second("image " + kChef + "/ChefBlue");
    // The full white tint has to be there exactly when the mode is open; a locked button must show
    // some other colour.
    EXPECT_EQ(image.find("#ffffffff") != std::string::npos, !c.run.locked) << image;
    if (c.run.locked) {
      EXPECT_NE(second("tap " + kChef), "ok") << "the mode cannot be chosen while the cooldown runs";
    } else {
      EXPECT_EQ(second("tap " + kChef), "ok");
      EXPECT_EQ(second("get-static GlobalVariables GameplayMode"), "ok 0");
    }
    second("quit");
    second.finish();
    const std::string text = file_text(log);
    size_t unreadable = 0;
    const std::string line = "cannot be read; the championship cooldown";
    // Counts every occurrence by searching again from one character past the last match. The
    // warning must come once for the unreadable stamp, not once a frame, and not at all in the
    // other rows.
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++unreadable;
    EXPECT_EQ(unreadable, std::string(c.what) == "an unreadable stamp" ? 1u : 0u) << text;
  }
}

// A cooldown that ran out while the game was closed is saved as 0 at the next quit, not as
// the time since it ran out, which the start after would log as damage and mend.
TEST(CooldownClock, ACooldownThatRanOutIsSavedAsNone) {
  sh::test::TempDir dir;
  const std::string log = (dir.path() / "log.txt").string();
  championship_ended_at_ten(dir);
  {
    test::ConsoleProcess second({"--scene", "MainScene", "--data-dir", dir.path().string()});
    // Three hours after the stamp, 7200 s less 10800 s would be below zero, so this run has a
    // value that must not reach the preferences as it is.
    second("clock 2026-03-01 13:00:00");
    ASSERT_EQ(second("frames 1"), "ok");
    EXPECT_EQ(second("pref-get ChefPlayed"), "ok int 1");
    ASSERT_EQ(second("quit"), "ok");
    second.finish();
  }
  test::ConsoleProcess third({"--scene", "MainScene", "--data-dir", dir.path().string(), "--log", log});
  // Read before the first frame, so it shows what the second run saved and not what this start
  // made of it.
  EXPECT_EQ(third("pref-get ChefTimer"), "ok float 0");
  ASSERT_EQ(third("frames 1"), "ok");
  EXPECT_EQ(third("pref-get ChefPlayed"), "ok int 1");
  third("quit");
  third.finish();
  const std::string text = file_text(log);
  EXPECT_EQ(text.find("championship cooldown"), std::string::npos) << text;
}

TEST(CooldownClock, TheClockCountsDownOnceASecondWhileTheMainMenuIsOpen) {
  sh::test::TempDir dir;
  championship_ended_at_ten(dir);
  test::ConsoleProcess second({"--scene", "MainScene", "--data-dir", dir.path().string()});
  second("clock 2026-03-01 10:30:00");
  second("frames 1");
  EXPECT_EQ(second("text " + kAvailable + "/TimerText"), "ok 01:30:00");
  second("wait 1");
  EXPECT_EQ(second("text " + kAvailable + "/TimerText"), "ok 01:30:00") << "the device's clock has not moved";
  second("clock +1");
  second("wait 1");
  EXPECT_EQ(second("text " + kAvailable + "/TimerText"), "ok 01:29:59");
  second("clock +59");
  second("wait 1");
  EXPECT_EQ(second("text " + kAvailable + "/TimerText"), "ok 01:29:00");
  // The quit save keeps what is left, with a fresh stamp.
  second("clock 2026-03-01 10:31:00");
  ASSERT_EQ(second("quit"), "ok");
  second.finish();
  test::ConsoleProcess third({"--scene", "MainScene", "--data-dir", dir.path().string()});
  EXPECT_EQ(third("pref-get ChefTimer"), "ok float 5340");
  third("clock 2026-03-01 11:31:00");
  third("frames 1");
  EXPECT_EQ(third("text " + kAvailable + "/TimerText"), "ok 00:29:00");
}

// The cooldown across ordinary play: each case is a sequence of runs of the real program
// (a run starts in a scene and ends by its quit or by SIGKILL) with the device's clock moved
// between events, from a championship ended at ten with a full cooldown. What counts is what
// the last start finds saved and then shows.
TEST(CooldownClock, KeepsTimeAcrossPausesLevelsKillsSpeedUpsAndClockChanges) {
  const std::string play = "tap Canvas/Menus/MainMenu/AnimationHolder/ButtonPlay";
  const std::string speed_up = "tap " + kAvailable + "/ButtonSpeedUp";
  struct Case {
    const char* what;
    // Lines for the runs: "start SCENE" begins one, "quit" and "kill" end it, "until CMD => ANSWER"
    // waits up to five seconds of play for an answer, "expect CMD => ANSWER" checks one;
    // anything else is a console command.
    std::vector<std::string> lines;
    float saved;         // "ChefTimer" the last start finds
    const char* moment;  // "VremeQuit" it finds
    const char* shown;   // its clock text, or "" when the mode is open
  };
  const Case cases[] = {
      {"a pause of half an hour, then back and quit",
       {"start MainScene", "clock 2026-03-01 10:30:00", "frames 1", "pause", "clock +1800", "resume", "frames 1",
        "expect text " + kAvailable + "/TimerText => ok 01:00:00", "quit", "start MainScene",
        "clock 2026-03-01 11:00:00"},
       3600,
       "2026-03-01 11:00:00",
       "01:00:00"},
      {"killed in the background after a pause",
       {"start MainScene", "clock 2026-03-01 10:30:00", "frames 1", "pause", "kill", "start MainScene",
        "clock 2026-03-01 11:00:00"},
       5400,
       "2026-03-01 10:30:00",
       "01:00:00"},
      {"an hour in a level reached from the main menu, then quit there",
       {"start MainScene", "clock 2026-03-01 10:00:00", "frames 1", "collect the day's reward", play,
        "until scene => ok GamePlay", "clock 2026-03-01 11:00:00", "quit", "start MainScene",
        "clock 2026-03-01 11:00:00"},
       3600,
       "2026-03-01 11:00:00",
       "01:00:00"},
      {"paused in a level and killed there",
       {"start MainScene", "clock 2026-03-01 10:00:00", "frames 1", "collect the day's reward", play,
        "until scene => ok GamePlay", "clock 2026-03-01 10:30:00", "pause", "kill", "start MainScene",
        "clock 2026-03-01 11:00:00"},
       5400,
       "2026-03-01 10:30:00",
       "01:00:00"},
      {"a speed-up video, then a reload at the same clock",
       {"start MainScene", "clock 2026-03-01 10:30:00", "pref-set tutorialPassed int 1", "quit", "start MainScene",
        "clock 2026-03-01 10:30:00", "frames 1", "collect the day's reward", play, "wait 0.8", speed_up, "frames 2",
        "expect text " + kAvailable + "/TimerText => ok 01:00:00", "quit", "start MainScene",
        "clock 2026-03-01 10:30:00"},
       3600,
       "2026-03-01 10:30:00",
       "01:00:00"},
      {"a speed-up video, then killed",
       {"start MainScene", "clock 2026-03-01 10:30:00", "pref-set tutorialPassed int 1", "quit", "start MainScene",
        "clock 2026-03-01 10:30:00", "frames 1", "collect the day's reward", play, "wait 0.8", speed_up, "frames 2",
        "kill", "start MainScene", "clock 2026-03-01 10:40:00"},
       3600,
       "2026-03-01 10:30:00",
       "00:50:00"},
      {"the clock set back, a pause and a quit, then set right",
       {"start MainScene", "clock 2026-03-01 10:30:00", "frames 1", "clock 2026-03-01 08:00:00", "wait 1.1",
        "expect text " + kAvailable + "/TimerText => ok 01:30:00", "pause", "quit", "start MainScene",
        "clock 2026-03-01 10:45:00"},
       5400,
       "2026-03-01 10:30:00",
       "01:15:00"},
      {"the countdown ends while the world chooser is closed",
       {"start MainScene", "clock 2026-03-01 11:59:50", "pref-set tutorialPassed int 1", "quit", "start MainScene",
        "clock 2026-03-01 11:59:50", "frames 1", "collect the day's reward", "clock +15", "wait 1.5", play, "wait 0.8",
        "expect active " + kAvailable + " => ok 0", "expect tap " + kChef + " => ok", "quit", "start MainScene",
        "clock 2026-03-01 12:00:05"},
       0,
       "2026-03-01 12:00:05",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sh::test::TempDir dir;
    championship_ended_at_ten(dir);
    std::unique_ptr<test::ConsoleProcess> run;
    std::vector<std::string> lines = c.lines;
    lines.push_back("last");
    for (const std::string& line : lines) {
      auto split = [&](size_t from) {
        const size_t arrow = line.find(" => ");
        return std::pair{line.substr(from, arrow - from), line.substr(arrow + 4)};
      };
      if (line.rfind("start ", 0) == 0) {
        run = std::make_unique<test::ConsoleProcess>(
            std::vector<std::string>{"--scene", line.substr(6), "--data-dir", dir.path().string()});
      } else if (line == "quit") {
        ASSERT_EQ((*run)("quit"), "ok");
        EXPECT_EQ(run->finish(), 0);
      } else if (line == "kill") {
        run->kill();
      } else if (line == "collect the day's reward") {
        // The runs start on the real date, a day after the saved one: the reward comes first.
        if ((*run)("active Canvas/PopUps/DailyReward/Backdrop") == "ok 1") {
          (*run)("wait 0.5");
          EXPECT_EQ((*run)("tap Canvas/PopUps/DailyReward/AnimationHolder/Body/ButtonCollect"), "ok");
          (*run)("wait 1.5");
        }
      } else if (line.rfind("until ", 0) == 0) {
        const auto [command, answer] = split(6);
        bool seen = false;
        for (int i = 0; i < 50 && !(seen = (*run)(command) == answer); ++i) (*run)("wait 0.1");
        ASSERT_TRUE(seen) << command;
      } else if (line.rfind("expect ", 0) == 0) {
        const auto [command, answer] = split(7);
        EXPECT_EQ((*run)(command), answer) << command;
      } else if (line == "last") {
        // What the last start found saved, before its first frame; then what it shows.
        EXPECT_EQ((*run)("pref-get ChefTimer"), "ok float " + std::to_string(static_cast<int>(c.saved)));
        const std::string moment = (*run)("pref-get VremeQuit");
        const auto parsed = sh::parse_general(moment.substr(std::min<size_t>(moment.size(), 10)));
        EXPECT_EQ(parsed ? parsed->iso() : moment, c.moment);
        ASSERT_EQ((*run)("frames 1"), "ok");
        if (*c.shown) {
          EXPECT_EQ((*run)("text " + kAvailable + "/TimerText"), std::string("ok ") + c.shown);
          EXPECT_EQ((*run)("image " + kChef + "/ChefBlue").find("#ffffffff"), std::string::npos) << "locked";
        } else {
          EXPECT_NE((*run)("image " + kChef + "/ChefBlue").find("#ffffffff"), std::string::npos) << "open";
        }
        (*run)("quit");
        run->finish();
      } else {
        EXPECT_EQ((*run)(line), "ok") << line;
      }
    }
  }
}

// What a start makes of a saved pair that cannot be right, at noon: the time left, and the
// pair it writes back (both keys together) when it had to mend one.
TEST(CooldownPair, DamagedOrOddSavedValuesAreMendedAndWrittenBackTogether) {
  struct Case {
    const char* what;
    std::optional<float> stored;
    const char* moment;
    float left;
    float saved;           // "ChefTimer" afterwards
    const char* saved_at;  // "VremeQuit" afterwards
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"never played", std::nullopt, "", 0, -1, ""},
      {"not a number", nan, "2026-03-01 11:00:00", 0, 0, "2026-03-01 12:00:00"},
      {"negative", -50.f, "2026-03-01 11:00:00", 0, 0, "2026-03-01 12:00:00"},
      {"longer than a championship's", 1e9f, "2026-03-01 11:00:00", 3600, 3600, "2026-03-01 12:00:00"},
      {"an unreadable moment counts on from now", 600.f, "yesterday-ish", 600, 600, "2026-03-01 12:00:00"},
      {"a moment a week ahead counts on from now", 600.f, "2026-03-08 12:00:00", 600, 600, "2026-03-01 12:00:00"},
      {"a moment half an hour ahead: no time passes, nothing mended", 600.f, "2026-03-01 12:30:00", 600, 600,
       "2026-03-01 12:30:00"},
      {"an ordinary pair", 5400.f, "2026-03-01 11:30:00", 3600, 5400, "2026-03-01 11:30:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::ResetGameClassFields();
    sh::test::Harness h;
    h.engine().fix_clock("2026-03-01 12:00:00");
    sh::Prefs& store = h.engine().prefs();
    if (c.stored) store.set_float("ChefTimer", *c.stored);
    if (*c.moment) store.set_string("VremeQuit", c.moment);
    EXPECT_FLOAT_EQ(CooldownClock::Left(), c.left);
    if (c.saved < 0) {
      EXPECT_FALSE(store.has_key("ChefTimer"));
      continue;
    }
    EXPECT_FLOAT_EQ(store.get_float("ChefTimer"), c.saved);
    const auto at = sh::parse_general(store.get_string("VremeQuit"));
    EXPECT_EQ(at ? at->iso() : store.get_string("VremeQuit"), c.saved_at);
  }
  // The clock behind the moment: the cooldown waits for it, then counts on.
  test::ResetGameClassFields();
  sh::test::Harness h;
  h.engine().fix_clock("2026-03-01 12:00:00");
  h.engine().prefs().set_float("ChefTimer", 600.f);
  h.engine().prefs().set_string("VremeQuit", "2026-03-01 12:30:00");
  h.engine().move_clock(1200);
  EXPECT_FLOAT_EQ(CooldownClock::Left(), 600.f);
  h.engine().move_clock(900);  // 12:35
  EXPECT_FLOAT_EQ(CooldownClock::Left(), 300.f);
  h.engine().move_clock(-3600);  // set back again: it stands
  EXPECT_FLOAT_EQ(CooldownClock::Left(), 300.f);
}

// ---- one run -----------------------------------------------------------------------------

struct ClockInScene : ::testing::Test {
  void SetUp() override {
    sh::register_game_components();
    test::ResetGameClassFields();
    std::string error;
    h.engine().fix_clock("2026-03-01 10:00:00");
    h.engine().prefs().set_float("ChefTimer", 7200);
    h.engine().prefs().set_string("VremeQuit", "2026-03-01 10:00:00");
    ASSERT_TRUE(h.world().load_now("MainScene", &error)) << error;
    h.frames(1);
    // Open the world chooser: the clock finds the button by name among what is shown.
    GlobalVariables::tutorialPassed = true;
    ASSERT_EQ(h.run("tap Canvas/Menus/MainMenu/AnimationHolder/ButtonPlay"), "ok");
    h.seconds(0.8);
    timer = h.at("ChampionshipClock")->get_component<Timer>();
  }
  std::string Text() { return timer->timerText->text(); }
  bool Open() { return !h.at(kAvailable)->active_self() && h.at(kChef)->button()->interactable; }
  sh::test::Harness h;
  Timer* timer = nullptr;
};

TEST_F(ClockInScene, TextShowsHoursMinutesAndSecondsAndZeroOpensTheMode) {
  const std::vector<std::pair<float, std::string>> cases = {
      {7200.f, "02:00:00"}, {3630.f, "01:00:30"}, {3599.f, "00:59:59"}, {65.f, "00:01:05"}, {9.f, "00:00:09"}};
  // The text is made of whole hours, minutes and seconds, each padded to two digits: 3630 s is 1
  // h, 0 min and 30 s. Any whole second left keeps the mode locked.
  for (const auto& [t, text] : cases) {
    Timer::counterTime = t;
    timer->SetTimerText();
    EXPECT_EQ(Text(), text) << t;
    EXPECT_FALSE(Open()) << t;
  }
  // Half a second has no whole second left, so the text is all zeros and the mode opens before the
  // counter itself reaches 0.
  Timer::counterTime = 0.5f;
  timer->SetTimerText();
  EXPECT_EQ(Text(), "00:00:00");
  EXPECT_TRUE(Open());
}

TEST_F(ClockInScene, AddingTimeNeverPassesTheStartAndRemovingHasNoFloor) {
  timer->counterTimeStart = 100.f;
  Timer::counterTime = 90.f;
  // 90 + 60 would be 150, but the start value of 100 caps it, shown as 00:01:40.
  timer->AddOrRemoveTime(60);
  EXPECT_FLOAT_EQ(Timer::counterTime, 100.f);
  EXPECT_EQ(Text(), "00:01:40");
  // 100 - 200 stays at -100 in the counter; only the text stops at zero, and the mode opens as it
  // does at 0.
  timer->AddOrRemoveTime(-200);
  EXPECT_FLOAT_EQ(Timer::counterTime, -100.f);
  EXPECT_EQ(Text(), "00:00:00");
  EXPECT_TRUE(Open());
}

TEST_F(ClockInScene, UnderASecondLeftTheRoutineOpensTheModeAndKeepsTheLastText) {
  CooldownClock::Set(1.5f);
  Timer::counterTime = 1.5f;
  timer->SetTimerText();
  EXPECT_EQ(Text(), "00:00:01");
  h.engine().move_clock(1);
  h.seconds(1.05);
  EXPECT_FLOAT_EQ(Timer::counterTime, 0.5f);
  EXPECT_TRUE(Open());
  EXPECT_EQ(Text(), "00:00:00") << "the last tick wrote the text of what was left";
}

TEST_F(ClockInScene, TheTestShorteningTakesHalfAnHourOrOpensTheMode) {
  MenuManager& menu = *h.at("Canvas")->get_component<MenuManager>();
  CooldownClock::Set(2000.f);
  menu.testTimer();
  EXPECT_FLOAT_EQ(Timer::counterTime, 200.f);
  EXPECT_EQ(Text(), "00:03:20") << "shown at once";
  EXPECT_FLOAT_EQ(h.engine().prefs().get_float("ChefTimer"), 200.f);
  EXPECT_EQ(h.engine().prefs().get_int("ChefPlayed"), 0);
  EXPECT_FALSE(Open());
  CooldownClock::Set(1000.f);
  menu.testTimer();
  EXPECT_FLOAT_EQ(Timer::counterTime, 0.f);
  EXPECT_EQ(h.engine().prefs().get_int("ChefPlayed"), 1);
  EXPECT_TRUE(Open());
}

}  // namespace
}  // namespace game
