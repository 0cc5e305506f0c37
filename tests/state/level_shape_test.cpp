// The level shapes as data: what any level asks of the counter fits it, and a later level
// never takes back what an earlier one opened.
#include <gtest/gtest.h>

#include "state/LevelShape.h"
#include "tests/engine/harness.h"

namespace game {
namespace {

TEST(LevelShape, EveryLevelFitsTheCounterAndNoLevelTakesBackWhatAnEarlierOneOpened) {
  sh::test::Harness h;  // the counter's growth comes from the shipped catalogue
  LevelShape before = LevelModeShape(1);
  for (int level = 1; level <= 60; ++level) {
    const LevelShape s = LevelModeShape(level);
    SCOPED_TRACE("level " + std::to_string(level));
    // Fourteen counter buttons, four side foods, seven customer types, a ten-layer bubble;
    // a burger needs both buns and a filling (ingredient 3 up) under the top.
    EXPECT_GE(s.unlockedIngredients, 3);
    EXPECT_LE(s.unlockedIngredients, 14);
    EXPECT_GE(s.unlockedSideFoods, 0);
    EXPECT_LE(s.unlockedSideFoods, 4);
    EXPECT_GE(s.customerTypes, 1);
    EXPECT_LE(s.customerTypes, 7);
    EXPECT_GE(s.maxIngredientsPerOrder, 3);
    EXPECT_LE(s.maxIngredientsPerOrder, 10);
    EXPECT_GE(s.unlockedIngredients, before.unlockedIngredients);
    EXPECT_GE(s.unlockedSideFoods, before.unlockedSideFoods);
    EXPECT_GE(s.customerTypes, before.customerTypes);
    EXPECT_GE(s.maxIngredientsPerOrder, before.maxIngredientsPerOrder);
    before = s;
  }
  const LevelShape last = LevelModeShape(60);
  for (const LevelShape& full : {TimeAttackShape(), ChampionshipShape()}) {
    EXPECT_EQ(full.unlockedIngredients, last.unlockedIngredients) << "the other modes have everything";
    EXPECT_EQ(full.unlockedSideFoods, last.unlockedSideFoods);
  }
  for (const auto* unlocks : {&StartBoostUnlocks(), &PowerUpUnlocks()})
    for (size_t i = 1; i < unlocks->size(); ++i) EXPECT_LT((*unlocks)[i - 1].above, (*unlocks)[i].above);
}

}  // namespace
}  // namespace game
