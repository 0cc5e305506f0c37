// Serving and scoring on the real counter: right and wrong taps in every order shape,
// payments, the goal label, Time Attack seconds, and the championship burger rules.
#include <gtest/gtest.h>

#include <climits>

#include "platform/prefs.h"
#include "state/LevelsParser.h"
#include "tests/kitchen/kitchen_fixture.h"

namespace game::test {
namespace {

// Builds the world 1 layer sprite name, padded to two digits: Ing(3) gives "world1/ing/03". That
// is 13 characters plus the terminator, which fits the 16-byte buffer.
std::string Ing(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "world1/ing/%02d", n);
  return buf;
}

TEST(Serving, ABurgerServedLayerByLayerPaysItsLayers) {
  Kitchen kc(1, 1);
  kc.Start();
  // Replaces the generated order with a known one, so the expected price and sprites do not depend
  // on what the level drew.
  kc.SetOrder({1, 5, 3, 2}, {});
  const int coins = GlobalVariables::coins;
  for (int n : {1, 5, 3}) EXPECT_EQ(kc.TapIngredient(n), "ok");
  EXPECT_EQ(kc.Sprite("DeliveryHolder/#0"), Ing(1));
  EXPECT_EQ(kc.Sprite("DeliveryHolder/#2"), Ing(3));
  EXPECT_EQ(kc.State("DeliveryHolder/#2"), "IgredientArrival");
  // Each correct layer adds 1 to the price while score and coins wait for the finished order; the
  // fourth layer then pays all 4 together.
  EXPECT_EQ(kc.k().mealPrice, 3);
  EXPECT_EQ(kc.TapIngredient(2), "ok");
  EXPECT_EQ(LevelGenerator::score, 4);
  EXPECT_EQ(GlobalVariables::coins, coins + 4);
  EXPECT_EQ(kc.h.engine().prefs().get_int("coins"), coins + 4) << "coins are saved at once";
  EXPECT_EQ(kc.Sprite("CorrectHolder/#1"), kc.Sprite("ReferenceImage/CorrectImage"));
  EXPECT_EQ(kc.State("FoodDeliveryHolder"), "TrayDeparting");
  kc.h.seconds(0.5);
  EXPECT_EQ(kc.Text("CoinsText"), std::to_string(coins + 4)) << "the header has counted up to the balance";
  // The buttons are off until the next order, one second later.
  EXPECT_EQ(kc.TapIngredient(1), "error: 'IngredientsHolder/#0/#0' is not interactable");
  // Together with the half second above this passes the one-second gap, so the next order is on
  // the counter and its buttons work again.
  kc.h.seconds(1.0);
  EXPECT_EQ(LevelGenerator::mealEarningFinal, 4) << "the paid price is counted when the next order comes";
  EXPECT_FALSE(kc.k().ingredientsList.empty());
  EXPECT_EQ(kc.TapIngredient(1), "ok");
}

TEST(Serving, AWrongTapRestartsTheOrderAndLosesItsPrice) {
  Kitchen kc(1, 1);
  kc.Start();
  kc.SetOrder({1, 5, 3, 2}, {});
  kc.TapIngredient(1);
  // The second layer due is 5, so 3 is wrong and the 1 already earned by the first tap is dropped
  // as well.
  kc.TapIngredient(3);
  EXPECT_EQ(kc.k().mealPrice, 0);
  EXPECT_EQ(kc.k().currentIndexOfIngredient, 0);
  EXPECT_EQ(kc.k().ingredientsList, (std::vector<int>{1, 5, 3, 2})) << "the order itself stays";
  EXPECT_EQ(kc.Sprite("DeliveryHolder/#0"), kc.k().empty.name) << "the tray is emptied";
  EXPECT_EQ(kc.Sprite("CorrectHolder/#1"), kc.Sprite("ReferenceImage/IncorrectImage"));
  EXPECT_EQ(kc.State("CorrectHolder"), "CorrectArrival");
  for (int n : {1, 5, 3, 2}) kc.TapIngredient(n);
  // Had the price of the first tap survived the mistake, this would read 5.
  EXPECT_EQ(LevelGenerator::score, 4) << "served again from the start, it pays in full";
}

// Each row plays a list of taps against a fixed order. Side foods are ordered by number but tapped
// by index, so an order for {3, 1} is served with taps 2 and 0.
TEST(Serving, SideFoodsInAnyOrderAndTheMixedOrderRules) {
  struct Case {
    const char* what;
    std::vector<int> burger, sides;
    std::vector<std::pair<char, int>> taps;  // 'i' ingredient number, 's' side-food index
    int score;                               // after the taps
    int price;                               // mealPrice after the taps (if unpaid)
  };
  // In the served rows the score equals the items: three layers and two sides make 5. mealPrice
  // still shows the paid amount there, because it is read before the next order comes; a wrong tap
  // sets it to 0.
  const Case cases[] = {
      {"sides first, then the burger", {1, 4, 2}, {3, 1}, {{'s', 2}, {'s', 0}, {'i', 1}, {'i', 4}, {'i', 2}}, 5, 5},
      {"a side food twice is wrong", {1, 4, 2}, {3, 1}, {{'s', 2}, {'s', 2}}, 0, 0},
      {"side foods only: an ingredient is wrong", {}, {2}, {{'i', 1}}, 0, 0},
      {"side foods only, served", {}, {4, 2}, {{'s', 1}, {'s', 3}}, 2, 2},
      {"finished burger, side due, extra ingredient", {1, 6, 2}, {1}, {{'i', 1}, {'i', 6}, {'i', 2}, {'i', 7}}, 0, 0},
      {"a side food not ordered is wrong", {1, 6, 2}, {1}, {{'s', 3}}, 0, 0},
  };
  for (const Case& c : cases) {
    // The rows tap up to ingredient 7 and side-food index 3, so the level must have all of these
    // in play.
    Kitchen kc(1, 60);
    kc.Start();
    SCOPED_TRACE(c.what);
    kc.SetOrder(c.burger, c.sides);
    // "ok" means only that the button took the tap. A wrong item also answers "ok"; the score and
    // price below tell right from wrong.
    for (auto [kind, n] : c.taps) EXPECT_EQ(kind == 'i' ? kc.TapIngredient(n) : kc.TapSide(n), "ok");
    EXPECT_EQ(LevelGenerator::score, c.score);
    EXPECT_EQ(kc.k().mealPrice, c.price);
    // A score of 0 marks the rows that end in a wrong tap, where everything served so far must be
    // undone.
    if (c.score == 0) {
      EXPECT_EQ(kc.k().sideFoodOrders, c.sides) << "every side food is due again";
      EXPECT_EQ(kc.k().currentIndexOfIngredient, 0);
      EXPECT_EQ(kc.Sprite("DeliveryHolder/#0"), kc.k().empty.name);
      EXPECT_EQ(kc.Sprite("DeliverySideFoodHolder/#0"), kc.k().empty.name);
    }
  }
}

TEST(Serving, GoalLabelTurnsGreenOnceTheGoalIsReached) {
  Kitchen kc(1, 3);
  kc.Start();
  const int goal = LevelsParser::Row(3)->levelGoal;
  EXPECT_EQ(kc.Text("MainGoalText"), "0/" + std::to_string(goal));
  // Placed just below the goal so that two additions straddle it: goal - 5 + 3 stays at goal - 2,
  // and 7 more reach goal + 5.
  LevelGenerator::score = goal - 5;
  kc.k().AddPointsToScore(3);
  EXPECT_EQ(kc.Text("MainGoalText"), std::to_string(goal - 2) + "/" + std::to_string(goal));
  EXPECT_NE(kc.State("GoalHolder"), "GoalReach");
  kc.k().AddPointsToScore(7);
  EXPECT_EQ(kc.Text("MainGoalText"), "<color=green>" + std::to_string(goal + 5) + "</color>/" + std::to_string(goal));
  EXPECT_EQ(kc.State("GoalHolder"), "GoalReach");
  // Gives the goal animation time to move on, so a replay by the next payment would show as a
  // changed state.
  kc.h.seconds(3);
  const std::string after = kc.State("GoalHolder");
  kc.k().AddPointsToScore(4);
  EXPECT_EQ(kc.State("GoalHolder"), after) << "the goal animation plays once";
  // Double coins pay twice the coins, the same score.
  GlobalVariables::doubleCoins = true;
  const int coins = GlobalVariables::coins, score = LevelGenerator::score;
  kc.k().AddPointsToScore(6);
  EXPECT_EQ(GlobalVariables::coins, coins + 12);
  EXPECT_EQ(LevelGenerator::score, score + 6);
}

TEST(Serving, CoinsAndScoreStopAtTheLimitInsteadOfWrapping) {
  Kitchen kc(1, 3);
  kc.Start();
  GlobalVariables::doubleCoins = true;
  // Doubled, the 6 points are worth 12 coins, 9 more than the balance can take; the score has room
  // for 1 of its 6. Both must stop at INT_MAX.
  GlobalVariables::coins = INT_MAX - 3;
  LevelGenerator::score = INT_MAX - 1;
  kc.k().AddPointsToScore(6);
  EXPECT_EQ(GlobalVariables::coins, INT_MAX);
  EXPECT_EQ(LevelGenerator::score, INT_MAX);
  EXPECT_EQ(sh::prefs().get_int("coins"), INT_MAX) << "a wrapped balance would be saved as a debt";
  kc.h.seconds(0.5);
  EXPECT_EQ(kc.Text("CoinsText"), std::to_string(INT_MAX));
}

TEST(Serving, TimeAttackShowsTheBareScoreAndHasNoCustomers) {
  Kitchen kc(2, 1);
  EXPECT_EQ(kc.Text("MainGoalText"), "0");
  kc.Start();
  // -1 stands for no customer.
  EXPECT_EQ(LevelGenerator::currentCharacter, -1);
  kc.SetOrder({1, 9, 2}, {});
  for (int n : {1, 9, 2}) kc.TapIngredient(n);
  EXPECT_EQ(kc.Text("MainGoalText"), "3");
}

// A championship burger is built freely but within rules: bottom bun first, at most nine layers
// before the top bun, and nothing on top of that. Refused taps still answer "ok", so the layer
// index shows whether they counted.
TEST(Serving, ChampionshipBurgerRules) {
  Kitchen kc(0, 1);
  kc.Start();
  LevelGenerator& g = kc.k();
  EXPECT_TRUE(g.ingredientsList.empty()) << "no order in the championship";
  EXPECT_EQ(kc.TapIngredient(5), "ok");
  EXPECT_EQ(g.championshipMainOrderIndex, 0) << "the first layer must be the bottom bun";
  // The refused tap animates the bottom bun's button, the one the player has to use; at the
  // nine-layer limit the top bun's button is animated in the same way.
  EXPECT_EQ(kc.State("IngredientsHolder/#0"), "IngredientChampionshipWrongIdle");
  kc.TapIngredient(1);
  for (int n : {3, 1, 4, 5, 6, 7, 8, 9}) kc.TapIngredient(n);  // layers 2..9, the bottom bun may come again
  EXPECT_EQ(g.championshipMainOrderIndex, 9);
  kc.TapIngredient(10);
  EXPECT_EQ(g.championshipMainOrderIndex, 9) << "after nine layers only the top bun";
  EXPECT_EQ(kc.State("IngredientsHolder/#1"), "IngredientChampionshipWrongIdle");
  kc.TapIngredient(2);
  EXPECT_TRUE(g.championshipEndOrder);
  EXPECT_EQ(g.championshipMainOrderIndex, 10);
  // The burger is closed, so this tap adds no layer and the submit button pulses instead.
  kc.TapIngredient(4);
  EXPECT_EQ(kc.State("SubmitHolder"), "SubmitPulsing");
  kc.TapSide(2);
  kc.TapSide(2);
  kc.TapSide(0);
  // Holds accepted items only: the early 5, the 10 and the last 4 are absent. Side foods are
  // stored as 20 plus their index, and the second tap on index 2 adds nothing, which leaves 22 and
  // 20.
  EXPECT_EQ(g.championshipallMealsOrder, (std::vector<int>{1, 3, 1, 4, 5, 6, 7, 8, 9, 2, 22, 20}));
  EXPECT_EQ(g.championshipSideOrderIndex, 2);
  EXPECT_EQ(kc.Sprite("DeliveryHolder/#9"), Ing(2));
}

TEST(Serving, AShortChampionshipBurgerEndsWithItsTopBun) {
  Kitchen kc(0, 1);
  kc.Start();
  kc.TapIngredient(1);
  // Two buns alone are enough: the top bun may close the burger as soon as the bottom one lies
  // there.
  kc.TapIngredient(2);
  EXPECT_TRUE(kc.k().championshipEndOrder);
  EXPECT_EQ(kc.k().championshipMainOrderIndex, 2);
  EXPECT_EQ(kc.Sprite("DeliveryHolder/#1"), Ing(2));
}

}  // namespace
}  // namespace game::test
