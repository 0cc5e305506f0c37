// Boosts bought in the goal pop-up: price, not enough coins, one purchase per level, the
// bought mark and the analytics line of a build without the Android activity.
#include <gtest/gtest.h>

#include "platform/prefs.h"
#include "tests/kitchen/kitchen_fixture.h"

namespace game::test {
namespace {

TEST(Boosts, BoughtWithExactlyThePriceRefusedBelowItAndOnlyOnce) {
  struct Case {
    const char* op;
    int price, slot;
    const char* analytics;
  };
  const Case cases[] = {{"ActivateHintPowerUp", 1000, 0, "HintPower"},
                        {"ActivateTipMasterPowerUp", 1500, 1, "TipMasterPower"},
                        {"ActivateHappyTimePowerUp", 800, 2, "HappyTimePower"}};
  auto flag = [](int slot) {
    return slot == 0   ? LevelGenerator::hintsPowerActive
           : slot == 1 ? LevelGenerator::tipsMasterPowerActive
                       : LevelGenerator::happyTimePowerActive;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    Kitchen kc(1, 60);
    const std::string call = std::string("call LevelGenerator LevelGenerator ") + c.op;
    const std::string bought_mark = "PowerslHolder/#" + std::to_string(c.slot) + "/#4";
    GlobalVariables::coins = c.price - 1;
    kc.h.run(call);
    EXPECT_FALSE(flag(c.slot));
    EXPECT_EQ(GlobalVariables::coins, c.price - 1);
    EXPECT_EQ(kc.State("CoinsHolder"), "NotEnoughCoins");
    GlobalVariables::coins = c.price;
    sh::LogCapture log;
    kc.h.run(call);
    EXPECT_TRUE(flag(c.slot));
    EXPECT_EQ(GlobalVariables::coins, 0);
    EXPECT_EQ(kc.h.engine().prefs().get_int("coins", -1), 0) << "saved at once";
    EXPECT_EQ(kc.h.run("active " + bought_mark), "ok 1");
    EXPECT_TRUE(log.has(std::string("Error Contacting Android - ") + c.analytics + "! "));
    // The goal pop-up's coin figure counts down to the balance.
    kc.h.seconds(1.0);
    EXPECT_EQ(kc.Text("NumberOfCoinsGoal"), "0");
    GlobalVariables::coins = 5000;
    kc.h.run(call);
    EXPECT_EQ(GlobalVariables::coins, 5000) << "a boost is bought once per level";
  }
}

// The goal pop-up's coin figure is the count-down's alone: after one purchase, and after
// a second one bought while the first still counts, it only ever goes down, to the
// balance; the header's figure shows the balance at once.
TEST(Boosts, TheGoalPopUpsCoinFigureCountsDownWithoutAFlicker) {
  for (int second_after : {-1, 4, 40}) {  // frames between the two purchases; -1: one purchase
    SCOPED_TRACE("second purchase after " + std::to_string(second_after) + " frames");
    Kitchen kc(1, 60, 1, true, /*set_up=*/false);
    GlobalVariables::coins = 5000;
    ASSERT_TRUE(kc.WaitUntilOpen("PopUpGoal"));
    ASSERT_EQ(kc.Text("NumberOfCoinsGoal"), "5000");
    ASSERT_EQ(kc.BuyBoost(1), "ok");  // hints, 1000
    const int want = second_after < 0 ? 4000 : 3200;
    int last = 5000;
    for (int f = 0; f < 120; ++f) {
      if (f == second_after) {
        ASSERT_EQ(kc.BuyBoost(3), "ok");  // happy time, 800
      }
      const int shown = std::stoi(kc.Text("NumberOfCoinsGoal"));
      EXPECT_LE(shown, last) << "frame " << f;
      EXPECT_GE(shown, want) << "frame " << f;
      last = shown;
      kc.h.frames(1);
    }
    EXPECT_EQ(last, want);
    EXPECT_EQ(GlobalVariables::coins, want);
    EXPECT_EQ(kc.Text("CoinsText"), std::to_string(want));
  }
}

TEST(Boosts, HintsMarkTheNextIngredientAndSideFood) {
  Kitchen kc(1, 60);
  GlobalVariables::coins = 1000;
  ASSERT_EQ(kc.BuyBoost(1), "ok");
  kc.Start();
  kc.SetOrder({1, 7, 2}, {3});
  auto arrow = [&](const char* holder, int index) {
    return kc.h.run(std::string("active ") + holder + "/#" + std::to_string(index) + "/#0/#0") == "ok 1";
  };
  EXPECT_TRUE(arrow("IngredientsHolder", 0));
  EXPECT_TRUE(arrow("SideFoodsHolder", 2));
  kc.TapIngredient(1);
  EXPECT_FALSE(arrow("IngredientsHolder", 0));
  EXPECT_TRUE(arrow("IngredientsHolder", 6));
  kc.TapSide(2);
  EXPECT_FALSE(arrow("SideFoodsHolder", 2));
}

}  // namespace
}  // namespace game::test
