// The order draw on its own: a seed replays the same orders, the kitchen shows exactly
// what the draw gives, and the edges of what a level allows.
#include <gtest/gtest.h>

#include <set>

#include "app/game_registry.h"
#include "kitchen/LevelGenerator.h"
#include "kitchen/OrderDraw.h"
#include "platform/random.h"
#include "state/GlobalVariables.h"
#include "tests/engine/harness.h"
#include "tests/support/game_reset.h"

namespace game {
namespace {

const OrderRules kLevel60{7, 14, 4, 10};

std::vector<Order> Draw(uint32_t seed, int count) {
  sh::Random rng(seed);
  OrderMemory memory;
  std::vector<Order> out;
  for (int i = 0; i < count; ++i) out.push_back(DrawOrder(kLevel60, memory, rng));
  return out;
}

bool Same(const Order& a, const Order& b) {
  return a.customer == b.customer && a.mainMeals == b.mainMeals && a.ingredients == b.ingredients &&
         a.sideFoods == b.sideFoods;
}

TEST(OrderDraw, ASeedReplaysTheSameOrdersAndTheKitchenShowsThem) {
  const std::vector<Order> first = Draw(1234, 50), again = Draw(1234, 50), other = Draw(4321, 50);
  int differing = 0;
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_TRUE(Same(first[i], again[i])) << "order " << i;
    differing += !Same(first[i], other[i]);
  }
  EXPECT_GT(differing, 25) << "another seed, other orders";

  // The kitchen draws from the game's random numbers in the same way, with nothing else
  // drawn in between: the same seed gives it the same orders to show.
  sh::register_game_components();
  test::ResetGameClassFields();
  sh::test::Harness h;
  h.load_text(
      R"(<scene name="Bare"><object name="LevelGenerator"><component class="LevelGenerator"/></object></scene>)");
  auto* k = h.component<LevelGenerator>("LevelGenerator");
  GlobalVariables::GameplayMode = 1;
  GlobalVariables::numberOfUnlockedIngredients = kLevel60.unlockedIngredients;
  k->maxNumberOfSideFoodOrders = kLevel60.unlockedSideFoods;
  k->maxNumberOfIngredientsPerOrder = kLevel60.maxIngredientsPerOrder;
  k->maxNumberOfCharachters = kLevel60.customerTypes;
  sh::random().reseed(1234);
  for (size_t i = 0; i < first.size(); ++i) {
    k->GenerateNewOrder();
    SCOPED_TRACE("order " + std::to_string(i));
    EXPECT_EQ(LevelGenerator::currentCharacter, first[i].customer);
    EXPECT_EQ(k->numberofMainMealOrders, first[i].mainMeals);
    EXPECT_EQ(k->ingredientsList, first[i].ingredients);
    EXPECT_EQ(k->sideFoodOrders, first[i].sideFoods);
  }
}

TEST(OrderDraw, EdgesOfWhatALevelAllows) {
  sh::Random rng(7);
  for (int i = 0; i < 200; ++i) {
    // One customer type: always that one, even right after it.
    EXPECT_EQ(DrawCustomer(1, 0, rng), 0);
    // The shortest burger: the buns round one filling, never a bun.
    const std::vector<int> burger = DrawBurger(3, 5, rng);
    ASSERT_EQ(burger.size(), 3u);
    EXPECT_EQ(burger.front(), 1);
    EXPECT_GE(burger[1], 3);
    EXPECT_EQ(burger.back(), 2);
    // More side foods asked for than there are: each one once, no more.
    const std::vector<int> sides = DrawSideFoods(6, 4, rng);
    EXPECT_EQ(std::set<int>(sides.begin(), sides.end()), (std::set<int>{1, 2, 3, 4}));
    EXPECT_TRUE(DrawSideFoods(2, 0, rng).empty());
  }
  // No side food in play and no customers (Time Attack at its start): burgers alone, nobody.
  OrderMemory memory;
  for (int i = 0; i < 50; ++i) {
    const Order o = DrawOrder({0, 14, 0, 10}, memory, rng);
    EXPECT_EQ(o.customer, -1);
    EXPECT_EQ(o.mainMeals, 1);
    EXPECT_TRUE(o.sideFoods.empty());
  }
  EXPECT_FALSE(memory.firstOrder);
}

// An ingredient that arrived out of number order is drawn, and the one it passed is not;
// the first N ids in play draw exactly the burgers of N ingredients.
TEST(OrderDraw, BurgersComeFromTheIdsInPlay) {
  sh::Random a(11), b(11), rng(3);
  for (int i = 0; i < 100; ++i)
    EXPECT_EQ(DrawBurger(10, std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}, a), DrawBurger(10, 8, b));
  std::set<int> drawn;
  for (int i = 0; i < 300; ++i)
    for (int layer : DrawBurger(10, std::vector<int>{1, 2, 3, 4, 5, 9}, rng)) drawn.insert(layer);
  EXPECT_EQ(drawn, (std::set<int>{1, 2, 3, 4, 5, 9}));
}

}  // namespace
}  // namespace game
