/*
 * Turns a level number into limits of play: step tables give burger height and customer types, the
 * catalogue gives the counter's contents, and the other modes get fixed shapes.
 */
#include "state/LevelShape.h"

#include <initializer_list>
#include <utility>

#include "state/Catalogue.h"

namespace game {
namespace {

// rows: (highest level of the row, value); levels above every row get `last`.
int FromTable(int level, std::initializer_list<std::pair<int, int>> rows, int last) {
  // The first row reaching the level wins, so rows must rise: level 10 passes {9, 5} and takes 6
  // from {19, 6}.
  for (const auto& [upto, value] : rows)
    if (level <= upto) return value;
  return last;
}

}  // namespace

LevelShape LevelModeShape(int level) {
  LevelShape s;
  s.maxIngredientsPerOrder = FromTable(level, {{9, 5}, {19, 6}, {29, 7}, {39, 8}, {49, 9}}, 10);
  s.customerTypes = FromTable(level, {{4, 2}, {14, 3}, {24, 4}, {34, 5}, {44, 6}}, 7);
  // The counter grows as the catalogue's unlocks arrive.
  const Catalogue& catalogue = Catalogue::Shipped();
  s.unlockedIngredients = static_cast<int>(catalogue.IngredientsInPlay(level).size());
  s.unlockedSideFoods = catalogue.SidesInPlay(level);
  return s;
}

// Values fill the fields by position, so reordering LevelShape's members would change their
// meaning here.
LevelShape TimeAttackShape() { return {10, 0, kIngredientCount, kSideFoodCount}; }

LevelShape ChampionshipShape() { return {0, 0, kIngredientCount, kSideFoodCount}; }

const std::vector<LevelUnlock>& StartBoostUnlocks() {
  // Built once and kept, so the returned reference stays valid; 7 means open from level 8.
  static const std::vector<LevelUnlock> unlocks = {
      {7, 0, "BoostHints"}, {31, 1, "BoostMagnet"}, {47, 2, "BoostHappines"}};
  return unlocks;
}

const std::vector<LevelUnlock>& PowerUpUnlocks() {
  static const std::vector<LevelUnlock> unlocks = {{10, 0, "PowerUpFreezeTime"}, {20, 1, "PowerUpAddTime"}};
  return unlocks;
}

}  // namespace game
