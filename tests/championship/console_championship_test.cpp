// A championship played through the program's console as a player plays it: the start
// message, the burger, the video offer watched, the judges and the leaderboard, and what is
// saved.
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/harness.h"
#include "tests/support/console_process.h"

namespace game::test {
namespace {

TEST(ConsoleChampionship, FromTheStartMessageToTheLeaderboard) {
  sh::test::TempDir dir;
  ConsoleProcess run({"--scene", "GamePlay", "--seed", "21", "--data-dir", dir.path().string(), "--set",
                      "GlobalVariables.GameplayMode=0"});
  const std::string menu = "Canvas/PopUps/ChefChampionshipMenu/AnimationHolder";
  ASSERT_EQ(run("wait 1.2"), "ok");
  EXPECT_EQ(run("text Canvas/PopUps/PopUpMessage/AnimationHolder/Body/HeaderHolder/TextHeader"),
            "ok Chef Championship");
  ASSERT_EQ(run("tap Canvas/PopUps/PopUpMessage/AnimationHolder/Body/ButtonOk"), "ok");
  ASSERT_EQ(run("wait 2.1"), "ok");
  for (const char* tap : {"IngredientsHolder/#0/#0", "IngredientsHolder/#8/#0", "SideFoodsHolder/#3/#0",
                          "IngredientsHolder/#2/#0", "IngredientsHolder/#1/#0"})
    EXPECT_EQ(run(std::string("tap ") + tap), "ok") << tap;
  EXPECT_EQ(run("get LevelGenerator LevelGenerator championshipallMealsOrder"), "ok 1|9|23|3|2");
  ASSERT_EQ(run("tap ButtonSubmit"), "ok");
  ASSERT_EQ(run("wait 0.4"), "ok");  // the pop-up opens
  EXPECT_EQ(run("active " + menu + "/WatchVideoHolder"), "ok 1") << "a video is ready: the offer";
  EXPECT_EQ(run("get-static GlobalVariables coins"), "ok 0") << "the place waits for the answer";
  EXPECT_EQ(run("pref-get ChefTimer"), "ok float 7200");
  EXPECT_EQ(run("pref-get ChefPlayed"), "ok int 1");
  EXPECT_EQ(run("pref-get ChefJudgementDue"), "ok int 1");

  ASSERT_EQ(run("tap " + menu + "/WatchVideoHolder/Panel/ButtonWatch"), "ok");
  ASSERT_EQ(run("frames 2"), "ok");
  EXPECT_EQ(run("active " + menu + "/WaitingForJudgesHolder"), "ok 1");
  const std::string coins = run("get-static GlobalVariables coins");
  EXPECT_TRUE(coins == "ok 500" || coins == "ok 100" || coins == "ok 50") << coins;
  EXPECT_EQ(run("pref-get coins"), "ok int " + coins.substr(3));
  EXPECT_EQ(run("pref-has ChefJudgementDue"), "ok 0");
  EXPECT_EQ(run("get-static LevelGenerator videoChampWatched"), "ok 0") << "used up on this burger";

  ASSERT_EQ(run("wait 6.5"), "ok");
  EXPECT_EQ(run("get-static MenuManager popupType"), "ok 4");
  EXPECT_EQ(run("anim " + menu + "/ChampionshipLeaderBoard").rfind("ok ChampionshipLeaderBoardArriving", 0), 0u);
  int you = 0;
  for (const char* label : {"Name1", "Name2", "Name3"}) you += run(std::string("text ") + label) == "ok YOU";
  EXPECT_EQ(you, 1);
  EXPECT_EQ(run("quit"), "ok");
  EXPECT_EQ(run.finish(), 0);
}

}  // namespace
}  // namespace game::test
