// Order generation: the invariants of every order over many seeded draws, by level shape.
#include <gtest/gtest.h>

#include <set>

#include "app/game_registry.h"
#include "kitchen/LevelGenerator.h"
#include "platform/random.h"
#include "state/GlobalVariables.h"
#include "tests/engine/harness.h"
#include "tests/support/game_reset.h"

namespace game {
namespace {

using sh::test::Harness;

// A kitchen controller alone: orders need no counter to be drawn.
const char* kBare =
    R"(<scene name="Bare"><object name="LevelGenerator"><component class="LevelGenerator"/></object></scene>)";

// The limits one kind of level sets. The test writes them into the generator, and CheckOrder uses
// the same numbers as bounds for what comes out.
struct Shape {
  int mode;
  int ingredients;  // in play
  int side_foods;   // in play
  // Counts both buns. The smallest burger has 3 layers, so a limit of 10 allows eight sizes, from
  // 3 to 10.
  int max_layers;
  int customer_types;
};

// Checks a freshly generated order, before anything is served from it. A failed ASSERT leaves just
// this helper, and the caller's loop carries on with the next order.
void CheckOrder(const LevelGenerator& k, const Shape& s) {
  const auto& list = k.ingredientsList;
  const bool burger = k.numberofMainMealOrders == 1;
  // Has to be an ASSERT: the list must hold layers whenever there is a burger, or front() and
  // back() below would read an empty vector.
  ASSERT_EQ(list.empty(), !burger);
  // A part the order does not have starts out as already checked, so a burger alone has its side
  // foods checked from the start.
  EXPECT_EQ(k.mainFoodFoodChecked, !burger);
  EXPECT_EQ(k.sideFoodChecked, k.numberOfSideFoodOrders == 0);
  EXPECT_TRUE(burger || k.numberOfSideFoodOrders > 0) << "an order is never empty";
  if (burger) {
    ASSERT_GE(list.size(), 3u);
    ASSERT_LE(static_cast<int>(list.size()), s.max_layers);
    EXPECT_EQ(static_cast<int>(list.size()), k.numberOfIngredientsForMainMeal);
    EXPECT_EQ(list.front(), 1);
    EXPECT_EQ(list.back(), 2);
    // Ids 1 and 2 are the buns and fillings start at 3. The bottom bun may come back in the middle
    // but not right under the top: 1,3,1,4,2 passes, while 1,4,1,2 fails here.
    const int before_top = list[list.size() - 2];
    EXPECT_GE(before_top, 3);
    EXPECT_LE(before_top, s.ingredients);
    for (size_t p = 1; p + 1 < list.size(); ++p) {
      EXPECT_NE(list[p], 2) << "the top bun is only ever the top layer";
      EXPECT_GE(list[p], 1);
      EXPECT_LE(list[p], s.ingredients);
    }
    // Starts at 1 to compare each layer with the one below it, buns included, so the layer on the
    // bottom bun cannot be another 1.
    for (size_t p = 1; p < list.size(); ++p) EXPECT_NE(list[p], list[p - 1]) << "neighbours differ";
  }
  const auto& sides = k.sideFoodOrders;
  EXPECT_EQ(static_cast<int>(sides.size()), k.numberOfSideFoodOrders);
  // A set drops duplicates, so the two sizes agree only when no side food is repeated.
  EXPECT_EQ(std::set<int>(sides.begin(), sides.end()).size(), sides.size()) << "each side food at most once";
  for (int sf : sides) {
    EXPECT_GE(sf, 1);
    EXPECT_LE(sf, s.side_foods);
  }
  EXPECT_EQ(k.sideFoodOrdersBackUp, sides);
}

TEST(Orders, InvariantsHoldOverManySeededOrdersInEveryShape) {
  sh::register_game_components();
  const Shape shapes[] = {
      {1, 5, 0, 5, 2},    // level 1
      {1, 6, 1, 6, 3},    // level 10
      {1, 14, 4, 10, 7},  // level 60
      {2, 14, 4, 10, 0},  // Time Attack
  };
  for (const Shape& s : shapes) {
    // The class fields are static and outlive the harness, so each shape must start from a reset.
    test::ResetGameClassFields();
    Harness h;
    h.load_text(kBare);
    auto* k = h.component<LevelGenerator>("LevelGenerator");
    GlobalVariables::GameplayMode = s.mode;
    GlobalVariables::numberOfUnlockedIngredients = s.ingredients;
    k->maxNumberOfSideFoodOrders = s.side_foods;
    k->maxNumberOfIngredientsPerOrder = s.max_layers;
    k->maxNumberOfCharachters = s.customer_types;
    // Neither value is a customer type of any shape, so no type counts as a repeat for the first
    // order.
    LevelGenerator::currentCharacter = -1;
    LevelGenerator::lastCharacter = 99;
    std::set<int> layer_counts, side_counts;
    int previous_type = -1, burgerless_in_a_row = 0, with_sides_and_burger = 0, with_sides = 0;
    for (int order = 0; order < 400; ++order) {
      k->GenerateNewOrder();
      SCOPED_TRACE("shape mode " + std::to_string(s.mode) + " ingredients " + std::to_string(s.ingredients) +
                   ", order " + std::to_string(order));
      CheckOrder(*k, s);
      if (order == 0) {
        EXPECT_EQ(k->numberofMainMealOrders, 1);
        EXPECT_EQ(k->numberOfSideFoodOrders, 0) << "the first order is a burger alone";
      }
      // Goes back to 0 at each burger. Two burgerless orders in a row would bring it to 2 and
      // fail.
      burgerless_in_a_row = k->numberofMainMealOrders == 0 ? burgerless_in_a_row + 1 : 0;
      EXPECT_LE(burgerless_in_a_row, 1) << "two orders without a burger never follow each other";
      if (k->numberOfSideFoodOrders > 0) {
        ++with_sides;
        // The number of main meals is 0 or 1 here, so adding it counts the orders that have both a
        // burger and side foods.
        with_sides_and_burger += k->numberofMainMealOrders;
      }
      if (!k->ingredientsList.empty()) layer_counts.insert(static_cast<int>(k->ingredientsList.size()));
      side_counts.insert(k->numberOfSideFoodOrders);
      if (s.mode == 1) {
        EXPECT_GE(LevelGenerator::currentCharacter, 0);
        EXPECT_LT(LevelGenerator::currentCharacter, s.customer_types);
        EXPECT_NE(LevelGenerator::currentCharacter, previous_type) << "the same customer type never twice in a row";
        previous_type = LevelGenerator::currentCharacter;
      } else {
        EXPECT_EQ(LevelGenerator::currentCharacter, -1) << "Time Attack has no customers";
      }
    }
    // Every burger size and side-food count the shape allows comes up.
    EXPECT_EQ(static_cast<int>(layer_counts.size()), s.max_layers - 2);
    // CheckOrder already bounds the counts, so finding this many different ones means each came
    // up: with four side foods there are five, from 0 to 4.
    EXPECT_EQ(static_cast<int>(side_counts.size()), s.side_foods + 1);
    if (s.side_foods == 0) {
      EXPECT_EQ(with_sides, 0) << "no side food in play: every order is a burger alone";
    }
    // The share is judged only on a fair sample. With 80 such orders, more than 20 and fewer than
    // 80 must also have a burger.
    if (with_sides > 50) {
      EXPECT_GT(with_sides_and_burger, with_sides / 4);
      EXPECT_LT(with_sides_and_burger, with_sides);
    }
  }
}

TEST(Orders, NewLooksNeverRepeatForATypeAndTimeAttackDressesNobody) {
  sh::register_game_components();
  test::ResetGameClassFields();
  Harness h;
  h.load_text(kBare);
  auto* k = h.component<LevelGenerator>("LevelGenerator");
  for (int t = 0; t < 7; ++t) {
    LevelGenerator::currentCharacter = t;
    int last = -1;
    for (int i = 0; i < 40; ++i) {
      k->NewCharacter();
      // Each type owns three looks in a row, starting at three times its number: type 2 has 6, 7
      // and 8.
      const int look = k->RandomCurrent(t);
      EXPECT_GE(look, 3 * t);
      EXPECT_LE(look, 3 * t + 2);
      EXPECT_NE(look, last);
      // NewCharacter also records its pick as the last look, which is what the next pick must
      // differ from.
      EXPECT_EQ(k->RandomLast(t), look);
      last = look;
    }
  }
  // With no customer type, NewCharacter must leave the looks alone. The first type's look stands
  // as the sample.
  LevelGenerator::currentCharacter = -1;
  const int before = k->character1RandomCurrent;
  k->NewCharacter();
  EXPECT_EQ(k->character1RandomCurrent, before);
}

}  // namespace
}  // namespace game
