// A level from the player's side: when play can start and that it starts once, a level
// reached again through the loading scene, the end of the time (nothing answers, the
// score stands) and a Time Attack run that ends under the ice. Every test taps only what
// shows and waits as a player would.
#include <gtest/gtest.h>

#include "audio/SoundManager.h"
#include "kitchen/LevelTimer.h"
#include "platform/audio.h"
#include "tests/kitchen/kitchen_fixture.h"

namespace game::test {
namespace {

const char* kPlay = Kitchen::kPlay;
const char* kOk = Kitchen::kOk;
const char* kTips = "Canvas/MainMenu/AnimationHolder/RestorantHolder/Tips";

// The start control of a mode and the pop-up it sits on.
const char* StartControl(int mode) { return mode == 2 ? kOk : kPlay; }
const char* StartPopUp(int mode) { return mode == 2 ? "PopUpMessage" : "PopUpGoal"; }

TEST(LevelFlow, PlayTakesTapsOnlyOnceTheLevelIsSetUpAndADoubleTapStartsItOnce) {
  for (int mode : {1, 2}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    Kitchen kc(mode, 3, 1, true, /*set_up=*/false);
    sh::LogCapture log;
    // However early the player hits the spot, nothing starts before the set-up: the
    // control itself is off (the message pop-up is not even shown yet), whatever else
    // lies over it.
    const std::string off = mode == 2 ? "is not active" : "is not interactable";
    for (int f = 0; f < 55; ++f) {
      const std::string answer = kc.h.run(std::string("tap ") + StartControl(mode));
      EXPECT_NE(answer.find(off), std::string::npos) << "frame " << f << ": " << answer;
      kc.h.frames(1);
    }
    EXPECT_EQ(log.count("Ingredient List "), 0) << "no order before the set-up";
    ASSERT_TRUE(kc.WaitUntilOpen(StartPopUp(mode)));
    ASSERT_EQ(kc.h.run(std::string("tap ") + StartControl(mode)), "ok");
    const std::vector<int> first = kc.k().ingredientsList;
    ASSERT_FALSE(first.empty());
    kc.h.frames(1);
    kc.h.run(std::string("tap ") + StartControl(mode));  // the second click of a double click
    kc.h.seconds(2.1);
    EXPECT_TRUE(LevelGenerator::gameActive());
    EXPECT_EQ(log.count("Ingredient List "), 1) << "one start of play, one first order";
    EXPECT_EQ(kc.k().ingredientsList, first);
    // The bubble shows the order being served.
    for (size_t i = 0; i < first.size(); ++i)
      EXPECT_EQ(kc.Sprite("MainMealOrder/#" + std::to_string(i)),
                kc.k().IngredientsSprites[static_cast<size_t>(first[i] - 1)].name)
          << "layer " << i;
    EXPECT_TRUE(kc.ServeOrder());
  }
}

// Each way of leaving a level and coming back to the kitchen: the header shows the
// player's coins from the first frame, PLAY answers as soon as the level can start, and
// the first customer served leaves a tip.
TEST(LevelFlow, ALevelReachedAgainStartsLikeTheFirst) {
  struct Case {
    const char* name;
    int mode, level;
    const char* menu;    // the menu left from
    const char* button;  // its leaving control, below the menu
    int want_level;
  };
  const Case cases[] = {
      {"AGAIN from the pause menu", 1, 3, "PopUpPause", "AnimationHolder/Body/ContentHolder/ButtonRestart", 3},
      {"NEXT from the win menu", 1, 1, "WinMenu", "AnimationHolder/WinHolder/AnimationHolder/ButtonsHolder/ButtonNext",
       2},
      {"AGAIN from the win menu", 1, 1, "WinMenu",
       "AnimationHolder/WinHolder/AnimationHolder/ButtonsHolder/ButtonRestart", 1},
      {"AGAIN after Time Attack", 2, 12, "TimeAttackEndMenu", "AnimationHolder/Body/ButtonsHolder/ButtonRestart", 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Kitchen kc(c.mode, c.level);
    GlobalVariables::coins = 1234;
    ASSERT_TRUE(kc.WaitUntilOpen(StartPopUp(c.mode)));
    ASSERT_EQ(kc.h.run(std::string("tap ") + StartControl(c.mode)), "ok");
    kc.h.seconds(2.1);
    ASSERT_TRUE(kc.ServeOrder());
    if (std::string(c.menu) == "PopUpPause") {
      ASSERT_EQ(kc.h.run("tap ButtonPause"), "ok");
    } else if (c.mode == 1) {
      kc.PlayToTheEnd();
    } else {
      kc.h.seconds(64);  // Time Attack: no more serving, the clock runs out
    }
    ASSERT_TRUE(kc.WaitUntilOpen(c.menu));
    const int coins = GlobalVariables::coins;
    ASSERT_GT(coins, 1234);
    ASSERT_EQ(kc.h.run(std::string("tap Canvas/PopUps/") + c.menu + "/" + c.button), "ok");
    sh::LogCapture log;
    ASSERT_TRUE(kc.WaitForScene("GamePlay"));
    EXPECT_EQ(GlobalVariables::currentLevel, c.want_level);
    EXPECT_EQ(kc.Text("CoinsText"), std::to_string(coins)) << "the header on the level's first frame";
    ASSERT_EQ(kc.TapOnTheWay({StartControl(c.mode)}), "ok");
    kc.h.seconds(2.1);
    EXPECT_EQ(kc.Text("CoinsText"), std::to_string(coins));
    ASSERT_TRUE(kc.ServeOrder());
    if (c.mode == 1) {
      EXPECT_EQ(kc.h.run(std::string("exists ") + kTips + "/#0"), "ok 1") << "the first customer tips";
      EXPECT_FALSE(log.has_fragment("has no row in the customer table"));
    }
  }
}

// Serves the last order of the level with under a second on the clock, so that its
// successor is due after the time is up.
void ServeTheLastOrder(Kitchen& kc) {
  auto& clock = *kc.h.component<LevelTimer>("LevelTimer");
  for (int guard = 0; guard < 100 && clock.counterTime > 4.f; ++guard) {
    kc.ServeOrder();
    kc.h.run(std::string("tap ") + kTips + "/#0");
    kc.h.seconds(1.1);
  }
  // The next order arrives; the player finishes it in the last second.
  for (int f = 0; f < 600 && clock.counterTime > 1.f; ++f) kc.h.frames(1);
  for (int f = 0; f < 120 && kc.k().ingredientsList.empty(); ++f) kc.h.frames(1);
  ASSERT_TRUE(kc.ServeOrder());
  ASSERT_EQ(kc.Text("LevelTimer/#0"), "00:01");
}

TEST(LevelFlow, OnceTheTimeIsUpNothingOnTheCounterAnswersAndTheScoreStands) {
  Kitchen kc(1, 3);
  ASSERT_TRUE(kc.WaitUntilOpen("PopUpGoal"));
  ASSERT_EQ(kc.h.run(std::string("tap ") + kPlay), "ok");
  kc.h.seconds(2.1);
  ServeTheLastOrder(kc);
  sh::LogCapture log;
  kc.h.seconds(1.0);
  ASSERT_EQ(kc.Text("LevelTimer/#0"), "00:00");
  kc.h.seconds(0.6);  // the result follows half a second after the time is up
  const std::string menu = LevelGenerator::winGame ? "WinMenu" : "LoseMenu";
  ASSERT_TRUE(kc.WaitUntilOpen(menu));
  const int score = LevelGenerator::score, coins = GlobalVariables::coins;
  const std::string result = kc.Text(LevelGenerator::winGame ? "GoalFinalWinText" : "GoalFinalLoseText");
  kc.h.seconds(1.0);  // well past the moment the next order was due
  EXPECT_EQ(log.count("Ingredient List "), 0) << "no order after the time is up";
  for (int k = 0; k < 5; ++k) EXPECT_NE(kc.TapIngredient(k + 1), "ok") << "ingredient " << k + 1;
  // The customer served last left a tip; it lies there but pays no more.
  EXPECT_EQ(kc.h.run(std::string("exists ") + kTips + "/#0"), "ok 1");
  EXPECT_NE(kc.h.run(std::string("tap ") + kTips + "/#0"), "ok");
  kc.h.seconds(1.0);
  EXPECT_EQ(LevelGenerator::score, score);
  EXPECT_EQ(GlobalVariables::coins, coins);
  EXPECT_EQ(kc.Text(LevelGenerator::winGame ? "GoalFinalWinText" : "GoalFinalLoseText"), result);
  EXPECT_EQ(kc.Text("LevelTimer/#0"), "00:00");
}

TEST(LevelFlow, ATimeAttackRunThatEndsUnderTheIceStaysEnded) {
  Kitchen kc(2, 12);  // the time freeze is unlocked after level 10
  GlobalVariables::coins = 600;
  ASSERT_TRUE(kc.WaitUntilOpen("PopUpMessage"));
  ASSERT_EQ(kc.h.run(std::string("tap ") + kOk), "ok");
  kc.h.seconds(2.1);
  auto& clock = *kc.h.component<LevelTimer>("LevelTimer");
  for (int f = 0; f < 4000 && kc.Text("LevelTimer/#0") != "00:02"; ++f) kc.h.frames(1);
  ASSERT_EQ(kc.Text("LevelTimer/#0"), "00:02");
  ASSERT_EQ(kc.h.run("tap StopTimeImage"), "ok");
  ASSERT_TRUE(LevelGenerator::timeFreezeActive());
  // Two wrong picks under the ice take the clock below zero; the tick already under way
  // ends the run.
  for (int i = 0; i < 2; ++i) ASSERT_EQ(kc.TapIngredient(2), "ok");
  kc.h.seconds(1.1);
  ASSERT_EQ(kc.h.run("active Canvas/PopUps/TimeAttackEndMenu"), "ok 1");
  const std::string result = kc.Text("TimeAttackFinalText");
  kc.h.seconds(5.0);  // the ice melts
  EXPECT_FALSE(LevelGenerator::timeFreezeActive());
  EXPECT_FALSE(LevelGenerator::gameActive());
  const float left = clock.counterTime;
  kc.h.seconds(2.0);
  EXPECT_FLOAT_EQ(clock.counterTime, left) << "the clock stays stopped";
  EXPECT_EQ(kc.Text("LevelTimer/#0"), "00:00");
  EXPECT_FALSE(SoundManager::Instance()->TimeCountDown->is_playing()) << "no countdown over the result";
  EXPECT_EQ(kc.h.run("active Canvas/PopUps/TimeAttackEndMenu"), "ok 1");
  EXPECT_EQ(kc.Text("TimeAttackFinalText"), result);
  EXPECT_NE(kc.TapIngredient(1), "ok");
}

}  // namespace
}  // namespace game::test
