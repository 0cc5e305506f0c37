// Tips on the counter: their size by customer, places, collection and payment, the
// tip-master boost and the tips tutorial.
#include <gtest/gtest.h>

#include "kitchen/LevelTimer.h"
#include "kitchen/TipsCollect.h"
#include "platform/prefs.h"
#include "state/CharacterParser.h"
#include "tests/kitchen/kitchen_fixture.h"

namespace game::test {
namespace {

// Each test builds its own kitchen, serves customers through ServeCustomer and then reads the tip
// objects below this node. What it sees there is checked against the static counters in
// LevelGenerator and GlobalVariables, which the tests read before and after a tap. Time passes
// only when a test steps it with seconds() or frames(), so the waits between steps decide which
// tips are still arriving, lying or gone. Tips are addressed by child index, and the indices move
// down when an earlier tip leaves.
const char* kTips = "Canvas/MainMenu/AnimationHolder/RestorantHolder/Tips";

// Serves a one-burger order for a customer of `type`; the tip follows.
void ServeCustomer(Kitchen& kc, int type) {
  // Set before the order is finished, because the size of the tip that follows comes from this
  // type.
  LevelGenerator::currentCharacter = type;
  kc.SetOrder({1, 3, 2}, {});
  // The taps follow the order's own sequence. The last one completes it, and callers look for the
  // tip straight away without letting time pass.
  for (int n : {1, 3, 2}) EXPECT_EQ(kc.TapIngredient(n), "ok");
}

// The index counts the tips now on the counter, not the places: once the first tip has gone, the
// second answers to 0.
sh::Object* Tip(Kitchen& kc, int index) {
  sh::Object* tips = kc.h.at(kTips);
  return tips ? tips->child(index) : nullptr;
}

TEST(Tips, SizeByTheCustomersTipAndPaidWhenCollected) {
  struct Case {
    int type;  // customer type, by its tip in the shipped table
    int tip;
    bool extra1, extra2, extra3;
    const char* collect;
  };
  // Bigger tips show more extra parts: 5 shows none, 15 one, 22 two and 30 three. The collect
  // animation changes between 15 and 22.
  const Case cases[] = {{0, 5, false, false, false, "TipsCollectedShort"},
                        {2, 15, true, false, false, "TipsCollectedShort"},
                        {4, 22, true, true, false, "TipsCollected"},
                        {6, 30, true, true, true, "TipsCollected"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("customer type " + std::to_string(c.type));
    // A new kitchen for each case keeps the tip at child 0 and the tip count at 1.
    Kitchen kc(1, 60);
    kc.Start();
    ASSERT_EQ(CharacterParser::Row(c.type)->maxTip, c.tip);
    ServeCustomer(kc, c.type);
    sh::Object* tip = Tip(kc, 0);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->get_component<TipsCollect>()->tipsAmount, c.tip);
    EXPECT_EQ(tip->local_position(), (sh::Vec3{-39, 38, 0}));
    // The tip's first child carries the animator, and the three optional parts are its children 1
    // to 3.
    sh::Object* animated = tip->child(0);
    EXPECT_EQ(animated->child(1)->active_self(), c.extra1);
    EXPECT_EQ(animated->child(2)->active_self(), c.extra2);
    EXPECT_EQ(animated->child(3)->active_self(), c.extra3);
    EXPECT_EQ(LevelGenerator::numberOfTips, 1);
    // Read after serving and before the tap, so the differences below are the tip alone.
    const int score = LevelGenerator::score;
    const int coins = GlobalVariables::coins;
    EXPECT_EQ(kc.h.run(std::string("tap ") + kTips + "/#0"), "ok");
    EXPECT_EQ(animated->animator()->current_state(), std::string(c.collect));
    EXPECT_EQ(LevelGenerator::numberOfTips, 1) << "its place stays taken while it rises";
    kc.h.seconds(1.0);
    // Compared with the bare tip, not a difference, so this also needs the earnings to start at
    // zero in each new kitchen.
    EXPECT_EQ(LevelGenerator::tipsEarningsFinal, c.tip);
    EXPECT_EQ(LevelGenerator::score, score + c.tip);
    EXPECT_EQ(GlobalVariables::coins, coins + c.tip);
    EXPECT_EQ(kc.h.at(kTips)->child_count(), 0) << "the collected tip is gone";
    EXPECT_EQ(LevelGenerator::numberOfTips, 0) << "never below zero";
  }
}

TEST(Tips, ATipPaysOnceHoweverOftenItIsTapped) {
  Kitchen kc(1, 60);
  kc.Start();
  ServeCustomer(kc, 2);  // a tip of 15
  const int score = LevelGenerator::score, coins = GlobalVariables::coins;
  // A quick player taps the rising tip again and again until it has gone.
  int taps = 0;
  // Steps up to 60 frames and taps on every sixth, at most ten times, stopping once the tip has
  // gone. Only taps answered with "ok" are counted.
  for (int f = 0; f < 60 && kc.h.at(kTips)->child_count() > 0; ++f, kc.h.frames(1))
    if (f % 6 == 0) taps += kc.h.run(std::string("tap ") + kTips + "/#0") == "ok";
  ASSERT_GT(taps, 0);
  EXPECT_EQ(kc.h.at(kTips)->child_count(), 0);
  EXPECT_EQ(LevelGenerator::tipsEarningsFinal, 15);
  EXPECT_EQ(LevelGenerator::score, score + 15);
  EXPECT_EQ(GlobalVariables::coins, coins + 15);
  // The default of -1 makes a missing saved value fail instead of passing as zero.
  EXPECT_EQ(kc.h.engine().prefs().get_int("coins", -1), coins + 15) << "the saved coins too";
  EXPECT_EQ(LevelGenerator::numberOfTips, 0);
}

TEST(Tips, ANewTipTakesAPlaceNoTipLiesOn) {
  Kitchen kc(1, 60);
  kc.Start();
  const sh::Vec3 places[] = {{-39, 38, 0}, {42, 38, 0}, {52, -1, 0}, {-47, 6, 0}};
  for (int i = 0; i < 3; ++i) {
    ServeCustomer(kc, 0);
    kc.h.seconds(1.0);  // the next order
  }
  // The first tip is collected and has gone; the other two still lie on places 1 and 2.
  ASSERT_EQ(kc.h.run(std::string("tap ") + kTips + "/#0"), "ok");
  // Long enough for the collected tip to go, short enough for the two others to stay.
  kc.h.seconds(0.6);
  ASSERT_EQ(kc.h.at(kTips)->child_count(), 2);
  EXPECT_EQ(LevelGenerator::numberOfTips, 2);
  ServeCustomer(kc, 0);
  ASSERT_EQ(kc.h.at(kTips)->child_count(), 3);
  EXPECT_EQ(LevelGenerator::numberOfTips, 3);
  // The survivors have moved down to indices 0 and 1 but keep their positions. The count is 2
  // before the new tip comes, so choosing a place by count would give places[2], which is still
  // taken.
  EXPECT_EQ(Tip(kc, 0)->local_position(), places[1]);
  EXPECT_EQ(Tip(kc, 1)->local_position(), places[2]);
  EXPECT_EQ(Tip(kc, 2)->local_position(), places[0]) << "the freed place, not one a tip lies on";
  // The fourth takes the one place still free.
  kc.h.seconds(1.0);
  ServeCustomer(kc, 0);
  EXPECT_EQ(Tip(kc, 3)->local_position(), places[3]);
}

TEST(Tips, PlacesFillInOrderAndAFifthTipSharesTheLastPlace) {
  Kitchen kc(1, 60);
  kc.Start();
  // The last two entries are equal on purpose: the fifth tip lies on the fourth one's place.
  const sh::Vec3 places[] = {{-39, 38, 0}, {42, 38, 0}, {52, -1, 0}, {-47, 6, 0}, {-47, 6, 0}};
  for (int i = 0; i < 5; ++i) {
    ServeCustomer(kc, i % 2);
    sh::Object* tip = Tip(kc, i);
    ASSERT_NE(tip, nullptr) << i;
    EXPECT_EQ(tip->local_position(), places[i]) << "tip " << i;
    kc.h.seconds(1.0);  // the next order
  }
  // The count follows the tips, not the four places. The first tip is about five seconds old here
  // and must not have left yet.
  EXPECT_EQ(LevelGenerator::numberOfTips, 5);
  // Uncollected tips leave by themselves after their arrival and take their count along.
  kc.h.seconds(6.0);
  EXPECT_EQ(kc.h.at(kTips)->child_count(), 0);
  EXPECT_EQ(LevelGenerator::numberOfTips, 0);
}

TEST(Tips, TipMasterCollectsByItselfAfterOneSecond) {
  Kitchen kc(1, 60);
  // The coins must be there before the boost is bought, and the boost is bought before the level
  // starts.
  GlobalVariables::coins = 2000;
  ASSERT_EQ(kc.BuyBoost(2), "ok");
  EXPECT_TRUE(LevelGenerator::tipsMasterPowerActive);
  kc.Start();
  ServeCustomer(kc, 2);
  sh::Object* tip = Tip(kc, 0);
  ASSERT_NE(tip, nullptr);
  EXPECT_FALSE(tip->button()->interactable) << "a tip the boost collects cannot be tapped";
  const int earned = LevelGenerator::tipsEarningsFinal;
  // The two waits close in on the one-second delay: still arriving at 0.9 s, being collected at
  // 1.1 s.
  kc.h.seconds(0.9);
  EXPECT_EQ(tip->child(0)->animator()->current_state(), "TipsArriving");
  kc.h.seconds(0.2);
  EXPECT_EQ(tip->child(0)->animator()->current_state(), "TipsCollectedShort");
  kc.h.seconds(1.0);
  EXPECT_EQ(LevelGenerator::tipsEarningsFinal, earned + 15);
}

TEST(Tips, TheTutorialLevelsFirstTipPausesTheClocksUntilItIsTapped) {
  Kitchen kc(1, 1);
  // Both flags are set before Start. tipsTutorial is false while the lesson is still to come, and
  // the tap on the tip turns it true.
  LevelGenerator::tutorial = true;
  LevelGenerator::tipsTutorial = false;
  kc.Start();
  auto& clock = *kc.h.component<LevelTimer>("LevelTimer");
  ServeCustomer(kc, 1);
  EXPECT_FALSE(LevelGenerator::gameActive()) << "the clocks wait for the player";
  EXPECT_EQ(kc.State("TipsTutorialHolder"), "TipsTutorialArriving");
  EXPECT_EQ(kc.h.run(std::string("exists ") + kTips + "/#0/ArrowTips"), "ok 1");
  // counterTime counts down, so a paused clock keeps this value and a running one falls below it.
  const float held = clock.counterTime;
  kc.h.seconds(3);
  EXPECT_FLOAT_EQ(clock.counterTime, held);
  EXPECT_EQ(kc.h.run(std::string("tap ") + kTips + "/#0"), "ok");
  EXPECT_TRUE(LevelGenerator::gameActive());
  EXPECT_TRUE(LevelGenerator::tipsTutorial);
  EXPECT_EQ(kc.State("TipsTutorialHolder"), "TipsTutorialDeparting");
  // The extra 0.05 s leaves room for frame steps, so that a full two seconds have surely come off
  // the clock.
  kc.h.seconds(2.05);
  EXPECT_LE(clock.counterTime, held - 2.f) << "the clock runs again";
  EXPECT_EQ(kc.h.run("exists ArrowTips"), "ok 0");
  // The second tip neither pauses nor gets an arrow.
  ServeCustomer(kc, 0);
  EXPECT_TRUE(LevelGenerator::gameActive());
  EXPECT_EQ(kc.h.run("exists ArrowTips"), "ok 0");
}

std::string PressSpace(Kitchen& kc) { return PressKey(kc, ' '); }

// Keyboard play goes through the tips tutorial: Space takes the tip it waits for, and later
// always the oldest tip on the counter.
TEST(Tips, SpaceTakesTheOldestTipFromTheKeyboard) {
  Kitchen kc(1, 1);
  LevelGenerator::tutorial = true;
  LevelGenerator::tipsTutorial = false;
  kc.Start();
  // With an empty counter the key answers with a reason. The press does not use up the tutorial,
  // which still pauses for the tip served next.
  EXPECT_EQ(PressSpace(kc), "no tip on the counter can be taken");
  ServeCustomer(kc, 1);
  ASSERT_FALSE(LevelGenerator::gameActive()) << "the tutorial waits for its tip";
  EXPECT_EQ(PressSpace(kc), "ok");
  EXPECT_TRUE(LevelGenerator::gameActive()) << "the tutorial's tip, taken with Space";
  // Lets the tutorial's tip leave, so that the next two are the only ones on the counter.
  kc.h.seconds(2.05);
  ASSERT_EQ(kc.h.at(kTips)->child_count(), 0);
  for (int i = 0; i < 2; ++i) {
    ServeCustomer(kc, i == 0 ? 2 : 0);  // a tip of 15, then a smaller one
    kc.h.seconds(1.0);
  }
  ASSERT_EQ(kc.h.at(kTips)->child_count(), 2);
  const int coins = GlobalVariables::coins;
  EXPECT_EQ(PressSpace(kc), "ok");
  // The first tip is still on its way out here, so the second press has to skip it.
  kc.h.seconds(0.1);
  EXPECT_EQ(PressSpace(kc), "ok") << "the collected tip is passed over for the next";
  kc.h.seconds(0.3);
  // A lower bound, since the second tip may already have paid as well. A smaller tip paid alone
  // would stay under 15 and fail.
  EXPECT_GE(GlobalVariables::coins, coins + 15) << "the oldest tip first";
  kc.h.seconds(1.0);
  EXPECT_EQ(kc.h.at(kTips)->child_count(), 0) << "both tips taken";
  EXPECT_GT(GlobalVariables::coins, coins + 15);
}

}  // namespace
}  // namespace game::test
