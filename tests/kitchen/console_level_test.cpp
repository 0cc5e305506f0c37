// Whole levels through the program's console: a won level, a lost level and a Time
// Attack run, played by reading the order and tapping the counter as a player would.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <sstream>

#include "tests/engine/harness.h"
#include "tests/support/console_process.h"

namespace game::test {
namespace {

struct LevelRun {
  explicit LevelRun(int mode, int level)
      : process({"--scene", "GamePlay", "--seed", "5", "--data-dir", dir.path().string(), "--set",
                 "GlobalVariables.GameplayMode=" + std::to_string(mode), "--set",
                 "GlobalVariables.currentLevel=" + std::to_string(level), "--set",
                 "GlobalVariables.tutorialPassed=1"}) {
    EXPECT_EQ(process("wait 2.5"), "ok");  // the set-up, then the start pop-up
  }
  std::string operator()(const std::string& c) { return process(c); }
  bool active() { return process("get-static LevelGenerator gameActive") == "ok 1"; }
  // Serves orders until the clock ends the level (or `most` orders are served); returns
  // how many were served.
  int ServeUntilTheEnd(int most = 400) {
    int served = 0;
    for (int guard = 0; guard < most; ++guard) {
      if (process("get-static LevelGenerator gameStarted") == "ok 1" && !active() &&
          process("get LevelTimer LevelTimer counterTime") == "ok 0")
        break;
      const auto burger = ListNumbers(process("get LevelGenerator LevelGenerator ingredientsList"));
      const auto sides = ListNumbers(process("get LevelGenerator LevelGenerator sideFoodOrders"));
      bool all_ok = true;
      for (int s : sides) all_ok &= process("tap SideFoodsHolder/#" + std::to_string(s - 1) + "/#0") == "ok";
      for (int n : burger) all_ok &= process("tap IngredientsHolder/#" + std::to_string(n - 1) + "/#0") == "ok";
      served += all_ok && (!burger.empty() || !sides.empty());
      // Collect a tip if one lies on the counter.
      process("tap Canvas/MainMenu/AnimationHolder/RestorantHolder/Tips/#0");
      process("wait 1.1");
    }
    process("wait 1");
    return served;
  }
  sh::test::TempDir dir;
  ConsoleProcess process;
};

// The console's `load` replaces the kitchen as the game's own RESTART does: each visit
// opens with its goal pop-up, whether the kitchen was left idle or in play.
TEST(ConsoleLevel, LoadingTheKitchenAgainStartsAFreshVisit) {
  LevelRun run(1, 3);
  EXPECT_EQ(run("anim PopUpGoal"), "ok Open 1");
  EXPECT_EQ(run("load GamePlay"), "ok");
  EXPECT_EQ(run("wait 2.5"), "ok");
  EXPECT_EQ(run("anim PopUpGoal"), "ok Open 1") << "a second load";
  EXPECT_EQ(run("tap PopUpGoal/AnimationHolder/Body/ButtonPlay"), "ok");
  EXPECT_EQ(run("wait 2"), "ok");
  EXPECT_TRUE(run.active());
  EXPECT_EQ(run("load GamePlay"), "ok");
  EXPECT_FALSE(run.active()) << "play of the last visit does not run on";
  EXPECT_EQ(run("wait 2.5"), "ok");
  EXPECT_EQ(run("anim PopUpGoal"), "ok Open 1") << "a load during play";
}

TEST(ConsoleLevel, APlayedLevelIsWonWithStarsSaved) {
  LevelRun run(1, 1);
  ASSERT_EQ(run("tap PopUpGoal/AnimationHolder/Body/ButtonPlay"), "ok");
  ASSERT_EQ(run("wait 1.6"), "ok");
  ASSERT_TRUE(run.active());
  const int served = run.ServeUntilTheEnd();
  EXPECT_GT(served, 10);
  EXPECT_EQ(run("text LevelTimer/#0"), "ok 00:00");
  EXPECT_EQ(run("get-static LevelGenerator winGame"), "ok 1");
  EXPECT_EQ(run("active Canvas/PopUps/WinMenu"), "ok 1");
  const std::string record = run("pref-get AllLevels");
  EXPECT_EQ(record.rfind("ok string 3!0!-1", 0), 0u) << record;
  EXPECT_EQ(run("quit"), "ok");
}

TEST(ConsoleLevel, AnIdleLevelIsLostAndSavesNothing) {
  LevelRun run(1, 2);
  ASSERT_EQ(run("tap PopUpGoal/AnimationHolder/Body/ButtonPlay"), "ok");
  ASSERT_EQ(run("wait 63"), "ok");
  EXPECT_EQ(run("get-static LevelGenerator winGame"), "ok 0");
  EXPECT_EQ(run("active Canvas/PopUps/LoseMenu"), "ok 1");
  EXPECT_EQ(run("text GoalFinalLoseText").rfind("ok <color=#ff0000ff>0</color>/", 0), 0u);
  EXPECT_EQ(run("pref-get AllLevels").rfind("ok string 0!-1", 0), 0u);
}

TEST(ConsoleLevel, ATimeAttackRunEndsWithItsResult) {
  LevelRun run(2, 1);
  // Time Attack starts from its message pop-up.
  ASSERT_EQ(run("tap PopUpMessage/AnimationHolder/Body/ButtonOk"), "ok");
  ASSERT_EQ(run("wait 1.6"), "ok");
  // Every served order wins two seconds, so a quick player could go on for ever: serve
  // twelve, then let the clock run out.
  const int served = run.ServeUntilTheEnd(12);
  EXPECT_EQ(served, 12);
  EXPECT_EQ(run("active Canvas/PopUps/TimeAttackEndMenu"), "ok 0");
  ASSERT_EQ(run("wait 62"), "ok");
  EXPECT_EQ(run("active Canvas/PopUps/TimeAttackEndMenu"), "ok 1");
  const std::string meals = run("get-static LevelGenerator mealEarningFinal");
  EXPECT_EQ(run("text TimeAttackFinalText"), meals);
  EXPECT_NE(meals, "ok 0");
}

TEST(ConsoleLevel, TheBotPlaysEveryModeAsASteadyPlayer) {
  struct Case {
    const char* what;
    std::vector<std::string> sets;
    std::string starts;  // the printed line starts so
    std::string has;     // and holds this
    int status;
  };
  const Case cases[] = {
      // A fresh store: the first level brings the tips tutorial, whose tip the bot taps.
      {"the tutorial level", {"GlobalVariables.currentLevel=1"}, "bot: level 1, mode 1: won with ", "", 0},
      {"a later level", {"GlobalVariables.currentLevel=12"}, "bot: level 12, mode 1: won with ", "", 0},
      {"Time Attack", {"GlobalVariables.GameplayMode=2"}, "bot: Time Attack: the time ran out with ", "", 0},
      {"the championship",
       {"GlobalVariables.GameplayMode=0"},
       "bot: Chef Championship: built a burger of 6 layers",
       " of 3, prize ",
       0},
      {"a level the table does not know",
       {"GlobalVariables.currentLevel=99"},
       "bot: the level could not be set up (see the log)",
       "",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sh::test::TempDir dir;
    std::vector<std::string> args = {STACKHOUSE_BINARY, "--headless", "--bot",
                                     "--quiet",         "--data-dir", dir.path().string()};
    for (const std::string& s : c.sets) {
      args.push_back("--set");
      args.push_back(s);
    }
    int status = 0;
    const std::string out = RunProgram(args, "", status);
    EXPECT_EQ(out.rfind(c.starts, 0), 0u) << out;
    EXPECT_NE(out.find(c.has), std::string::npos) << out;
    if (const size_t at = out.find(" of 3, prize "); at != std::string::npos) {
      const std::string prize = out.substr(at + 13, out.find(' ', at + 13) - at - 13);
      EXPECT_TRUE(prize == "500" || prize == "100" || prize == "50") << "the prize the place paid: " << out;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.status) << out;
  }
}

}  // namespace
}  // namespace game::test
