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
                 "GlobalVariables.currentLevel=" + std::to_string(level), "--set", "GlobalVariables.tutorialPassed=1"}) {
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

TEST(ConsoleLevel, TheBotPlaysALevelByItself) {
  sh::test::TempDir dir;
  int status = 0;
  const std::string out = RunProgram({STACKHOUSE_BINARY, "--headless", "--bot", "--quiet", "--data-dir", dir.path().string(), "--set",
                                  "GlobalVariables.currentLevel=12"},
                                     "", status);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
  EXPECT_EQ(out.rfind("bot: level 12, mode 1: won with ", 0), 0u) << out;
  // A level the table does not know is refused, with a non-zero status.
  const std::string refused = RunProgram({STACKHOUSE_BINARY, "--headless", "--bot", "--quiet", "--data-dir", dir.path().string(), "--set",
                                      "GlobalVariables.currentLevel=99"},
                                         "", status);
  EXPECT_EQ(refused, "bot: the level could not be set up (see the log)\n");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
}

}  // namespace
}  // namespace game::test
