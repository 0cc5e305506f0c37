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
            "ok CHEF CHAMPIONSHIP");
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

// A burger left with the judges: the game quit or killed while the video offer is up (the
// place not drawn yet) or while the judges taste (drawn and paid). The next start judges a
// burger not yet paid with the usual odds, pays it once and says so; a paid one is not paid
// again.
TEST(ConsoleChampionship, ABurgerLeftWithTheJudgesIsJudgedAndPaidOnceAtTheNextStart) {
  struct Case {
    const char* what;
    bool answer_the_offer;
    bool kill;
  };
  const Case cases[] = {
      {"killed during the offer", false, true},
      {"quit during the offer", false, false},
      {"killed while the judges taste", true, true},
  };
  const std::string menu = "Canvas/PopUps/ChefChampionshipMenu/AnimationHolder";
  const std::string message = "Canvas/PopUps/PopUpMessage/AnimationHolder/Body/";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sh::test::TempDir dir;
    int paid_at_the_counter = 0;
    {
      ConsoleProcess run(
          {"--scene", "GamePlay", "--data-dir", dir.path().string(), "--set", "GlobalVariables.GameplayMode=0"});
      ASSERT_EQ(run("clock 2026-03-01 10:00:00"), "ok");
      ASSERT_EQ(run("wait 1.2"), "ok");
      ASSERT_EQ(run("tap " + message + "ButtonOk"), "ok");
      ASSERT_EQ(run("wait 2.1"), "ok");
      for (const char* tap : {"IngredientsHolder/#0/#0", "IngredientsHolder/#4/#0", "IngredientsHolder/#1/#0"})
        ASSERT_EQ(run(std::string("tap ") + tap), "ok") << tap;
      ASSERT_EQ(run("tap ButtonSubmit"), "ok");
      ASSERT_EQ(run("wait 0.6"), "ok");
      ASSERT_EQ(run("active " + menu + "/WatchVideoHolder"), "ok 1");
      if (c.answer_the_offer) {
        ASSERT_EQ(run("tap " + menu + "/WatchVideoHolder/Panel/ButtonNoThanks"), "ok");
        ASSERT_EQ(run("wait 1"), "ok");
        const std::string coins = run("pref-get coins");
        ASSERT_EQ(coins.rfind("ok int ", 0), 0u) << coins;
        paid_at_the_counter = std::stoi(coins.substr(7));
        ASSERT_GT(paid_at_the_counter, 0);
      }
      if (c.kill) {
        run.kill();
      } else {
        ASSERT_EQ(run("quit"), "ok");
        EXPECT_EQ(run.finish(), 0);
      }
    }
    ConsoleProcess next({"--scene", "MainScene", "--data-dir", dir.path().string()});
    ASSERT_EQ(next("clock 2026-03-01 10:05:00"), "ok");
    ASSERT_EQ(next("frames 3"), "ok");
    // The day's reward (the run starts on the real date) comes first.
    if (next("active Canvas/PopUps/DailyReward/Backdrop") == "ok 1") {
      EXPECT_EQ(next("active Canvas/PopUps/PopUpMessage"), "ok 0") << "one pop-up at a time";
      next("wait 0.5");
      EXPECT_EQ(next("tap Canvas/PopUps/DailyReward/AnimationHolder/Body/ButtonCollect"), "ok");
      next("wait 2.5");  // the day's +N counts up, holds, then the pop-up leaves
    }
    const std::string balance = next("pref-get coins");
    ASSERT_EQ(balance.rfind("ok int ", 0), 0u) << balance;
    EXPECT_EQ(next("pref-has ChefJudgementDue"), "ok 0");
    if (c.answer_the_offer) {
      EXPECT_EQ(next("active Canvas/PopUps/PopUpMessage"), "ok 0") << "paid at the counter, nothing to tell";
    } else {
      ASSERT_EQ(next("active Canvas/PopUps/PopUpMessage"), "ok 1");
      const std::string text = next("text " + message + "ContentHolder/TextBG/TextMessage");
      int prize = 0;
      for (int p : {500, 100, 50})
        if (text.find("place, +" + std::to_string(p) + " coins.") != std::string::npos) prize = p;
      EXPECT_NE(prize, 0) << text;
      EXPECT_EQ(text.rfind("ok The judges tasted the burger you left with them: ", 0), 0u) << text;
      EXPECT_EQ(next("text " + message + "HeaderHolder/TextHeader"), "ok CHEF CHAMPIONSHIP");
      EXPECT_EQ(next("text CoinHomeText"), "ok " + balance.substr(7));
      // Back closes the message, as its OK does.
      ASSERT_EQ(next("back"), "ok");
      ASSERT_EQ(next("wait 1.3"), "ok");
      EXPECT_EQ(next("active Canvas/PopUps/PopUpMessage"), "ok 0");
      EXPECT_EQ(next("get-static MenuManager popupType"), "ok 1");
    }
    // The cooldown began at the submission, five minutes ago.
    EXPECT_EQ(next("text Canvas/Menus/WorldChooserMenu/WorldChooseHolder/AnimationHolder/ModeHolder/DeselectedHolder/"
                   "ChefDeselected/ChefBlue/Available/TimerText"),
              "ok 01:55:00");
    ASSERT_EQ(next("quit"), "ok");
    next.finish();
    // Once: the start after does not pay again.
    ConsoleProcess again({"--scene", "MainScene", "--data-dir", dir.path().string()});
    ASSERT_EQ(again("clock 2026-03-01 10:06:00"), "ok");
    ASSERT_EQ(again("frames 3"), "ok");
    EXPECT_EQ(again("active Canvas/PopUps/PopUpMessage"), "ok 0");
    EXPECT_EQ(again("pref-get coins"), balance);
    again("quit");
    again.finish();
  }
}

}  // namespace
}  // namespace game::test
