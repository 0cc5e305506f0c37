// What holds a level and what lets it go again, played as a player plays: PLAY in the
// goal pop-up, the back key or the pause button, RESUME, the tip of the tips tutorial and
// the time freeze. While something holds the level, the clock, the customer's patience,
// the next order and the counter all wait; letting go gives back only what it held.
#include <gtest/gtest.h>

#include "kitchen/CustomerTimer.h"
#include "kitchen/LevelTimer.h"
#include "tests/kitchen/kitchen_fixture.h"

namespace game::test {
namespace {

const char* kPlay = "PopUpGoal/AnimationHolder/Body/ButtonPlay";
const char* kResume = "PopUpPause/AnimationHolder/Body/ContentHolder/ButtonResume";
const char* kTips = "Canvas/MainMenu/AnimationHolder/RestorantHolder/Tips";

struct Level {
  explicit Level(int level, bool tutorial_passed = true) : kc(1, level, 1, tutorial_passed) {}
  // The goal pop-up opens a second after the set-up; the player reads it and taps PLAY.
  void PressPlay() {
    kc.h.seconds(0.5);
    ASSERT_EQ(kc.h.run(std::string("tap ") + kPlay), "ok");
  }
  void Resume() {
    kc.h.seconds(0.4);  // the pause pop-up opens
    ASSERT_EQ(kc.h.run(std::string("tap ") + kResume), "ok");
  }
  float Clock() { return kc.h.component<LevelTimer>("LevelTimer")->counterTime; }
  float Patience() { return kc.h.component<CustomerTimer>("CustomerTimerBar")->counterTime; }
  // Serves the order on the counter by tapping its items.
  void ServeOrder() {
    LevelGenerator& g = kc.k();
    for (int s : std::vector<int>(g.sideFoodOrders)) ASSERT_EQ(kc.TapSide(s - 1), "ok");
    for (int n : std::vector<int>(g.ingredientsList)) ASSERT_EQ(kc.TapIngredient(n), "ok");
  }
  Kitchen kc;
};

// The back key pressed at any moment of the start of play holds all of it until RESUME:
// the clock, the patience and the first order (its buttons). The tray came with the first
// order and stays in place.
TEST(PlayHolds, ThePauseHoldsTheStartOfPlayFromWhateverMomentItIsPressed) {
  struct Case {
    double after_play;
    const char* when;
  };
  for (const Case c : {Case{0.3, "before the clock starts"}, Case{1.2, "just before the clock starts"},
                       Case{1.7, "before the tray is called for"}}) {
    SCOPED_TRACE(c.when);
    Level l(3);
    l.PressPlay();
    l.kc.h.seconds(c.after_play);
    ASSERT_EQ(l.kc.h.run("back"), "ok");
    l.kc.h.seconds(1.1);  // a tick whose second had begun still lands
    ASSERT_EQ(l.kc.h.run("active Canvas/PopUps/PopUpPause"), "ok 1");
    const float clock = l.Clock(), patience = l.Patience();
    l.kc.h.seconds(4);
    EXPECT_FALSE(LevelGenerator::gameActive());
    EXPECT_FLOAT_EQ(l.Clock(), clock);
    EXPECT_FLOAT_EQ(l.Patience(), patience);
    EXPECT_EQ(l.kc.State("FoodDeliveryHolder"), "TrayArriving") << "the tray stays in place";
    l.Resume();
    l.kc.h.seconds(2.2);
    EXPECT_TRUE(LevelGenerator::gameActive());
    EXPECT_LT(l.Clock(), clock) << "the clock runs after RESUME";
    EXPECT_LT(l.Patience(), 12.f);
    EXPECT_EQ(l.kc.State("FoodDeliveryHolder"), "TrayArriving");
    l.ServeOrder();
    EXPECT_GT(LevelGenerator::score, 0);
  }
}

TEST(PlayHolds, TheFirstOrderIsServedOnlyOncePlayRuns) {
  Level l(3);
  l.PressPlay();
  l.kc.h.seconds(0.5);
  EXPECT_EQ(l.kc.TapIngredient(1).rfind("error:", 0), 0u) << "the tray is not there yet";
  l.kc.h.seconds(1.1);
  EXPECT_EQ(l.kc.TapIngredient(1), "ok");
}

// A freeze bought in the start's 1.5 s holds the clocks from the moment they would begin:
// the clock and the patience wait under the ice and count only once it has gone.
TEST(PlayHolds, AFreezeBoughtDuringTheStartHoldsTheClocksWhenTheyBegin) {
  Level l(12);
  GlobalVariables::coins = 600;
  l.PressPlay();
  l.kc.h.seconds(0.3);
  ASSERT_EQ(l.kc.h.run("tap StopTimeImage"), "ok");
  ASSERT_TRUE(LevelGenerator::timeFreezeActive());
  l.kc.h.seconds(1.5);  // the start is over, the ice is not
  const float clock = l.Clock(), patience = l.Patience();
  l.kc.h.seconds(2.5);  // still within the freeze's 5 s
  EXPECT_FALSE(LevelGenerator::gameActive());
  EXPECT_FLOAT_EQ(l.Clock(), clock) << "no tick under the ice";
  EXPECT_FLOAT_EQ(l.Patience(), patience);
  l.kc.h.seconds(2.2);  // the freeze is over
  EXPECT_FALSE(LevelGenerator::timeFreezeActive());
  EXPECT_TRUE(LevelGenerator::gameActive());
  l.kc.h.seconds(1.1);
  EXPECT_LT(l.Clock(), clock);
  EXPECT_LT(l.Patience(), patience);
}

// A pause in the middle of a time freeze leaves the patience frozen; the freeze ends after
// the resume and only then the patience and the clock count again.
TEST(PlayHolds, APauseDuringATimeFreezeKeepsThePatienceFrozen) {
  Level l(12);
  GlobalVariables::coins = 600;
  l.PressPlay();
  l.kc.h.seconds(2.2);
  ASSERT_EQ(l.kc.h.run("tap StopTimeImage"), "ok");
  l.kc.h.seconds(1.1);  // a tick whose second had begun still lands
  const float clock = l.Clock(), patience = l.Patience();
  ASSERT_EQ(l.kc.h.run("tap ButtonPause"), "ok");
  l.Resume();
  l.kc.h.seconds(1.5);  // still within the freeze's 5 s
  EXPECT_FALSE(LevelGenerator::gameActive());
  EXPECT_TRUE(LevelGenerator::timeFreezeActive());
  EXPECT_FLOAT_EQ(l.Patience(), patience) << "no drain under the ice";
  EXPECT_FLOAT_EQ(l.Clock(), clock);
  l.kc.h.seconds(3.3);  // the freeze is over
  EXPECT_FALSE(LevelGenerator::timeFreezeActive());
  EXPECT_TRUE(LevelGenerator::gameActive());
  EXPECT_LT(l.Patience(), patience);
  EXPECT_LT(l.Clock(), clock);
}

// While the tips tutorial waits for the tap on its tip, nothing of the level moves on: no
// next order, no serving, no tips piling up, and RESUME after a pause restarts nothing.
TEST(PlayHolds, TheTipsTutorialHoldsOrdersAndClocksThroughAPause) {
  Level l(1, /*tutorial_passed=*/false);
  ASSERT_TRUE(LevelGenerator::tutorial);
  l.PressPlay();
  l.kc.h.seconds(2.2);
  l.ServeOrder();
  ASSERT_TRUE(LevelGenerator::tipsTutorialWaiting());
  const float clock = l.Clock(), patience = l.Patience();
  const int score = LevelGenerator::score;
  l.kc.h.seconds(3);
  EXPECT_TRUE(l.kc.k().mainFoodFoodChecked) << "no next order while the tutorial waits";
  EXPECT_EQ(l.kc.TapIngredient(1).rfind("error:", 0), 0u);
  ASSERT_EQ(l.kc.h.run("tap ButtonPause"), "ok");
  l.Resume();
  l.kc.h.seconds(3);
  EXPECT_FALSE(LevelGenerator::gameActive()) << "RESUME does not end what the tutorial holds";
  EXPECT_FLOAT_EQ(l.Clock(), clock);
  EXPECT_FLOAT_EQ(l.Patience(), patience);
  EXPECT_EQ(LevelGenerator::score, score);
  EXPECT_EQ(LevelGenerator::numberOfTips, 1);
  EXPECT_EQ(l.kc.h.run(std::string("exists ") + kTips + "/#0/ArrowTips"), "ok 1");
  // No customer at the counter and no order in the bubble while nothing can be served.
  EXPECT_EQ(l.kc.State("CharacterHolder/AnimationHolder"), "CharacterOffStage");
  EXPECT_EQ(l.kc.Sprite("MainMealOrder/#0"), "ui/blank");
  EXPECT_EQ(l.kc.Sprite("DeliveryHolder/#0"), "ui/blank") << "the tray came back empty";
  // The tap on the tip lets the level go on: the next order and both clocks.
  ASSERT_EQ(l.kc.h.run(std::string("tap ") + kTips + "/#0"), "ok");
  EXPECT_FALSE(LevelGenerator::tipsTutorialWaiting());
  EXPECT_TRUE(LevelGenerator::gameActive());
  EXPECT_FALSE(l.kc.k().mainFoodFoodChecked) << "the held order comes";
  EXPECT_NE(l.kc.Sprite("MainMealOrder/#0"), "ui/blank");
  l.kc.h.seconds(2.1);
  EXPECT_EQ(l.kc.State("CharacterHolder/AnimationHolder"), "CharacterIdle") << "its customer walked in";
  EXPECT_LT(l.Clock(), clock);
  l.ServeOrder();
  EXPECT_GT(LevelGenerator::score, score);
}

}  // namespace
}  // namespace game::test
