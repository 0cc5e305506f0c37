// The shape of a level: how many ingredients, side foods and customer types are in play,
// how tall a burger may be, and which start boosts and in-level power-ups the level
// opens. It grows with the level number in the level mode; Time Attack and the
// championship have everything unlocked. The figures are the tables in LevelShape.cpp; what
// is on the counter follows the catalogue's level unlocks (state/Catalogue.h).
#pragma once

#include <vector>

namespace game {

struct LevelShape {
  int maxIngredientsPerOrder = 0;  // a burger's most layers (0: the mode orders no burgers)
  int customerTypes = 0;           // 0: no customers come (Time Attack, championship)
  int unlockedIngredients = 14;
  int unlockedSideFoods = 4;
};

// What a level of the level mode holds; levels past the tables are like the last one.
LevelShape LevelModeShape(int level);
// Time Attack: every ingredient and side food, ten layers, no customers.
LevelShape TimeAttackShape();
// The championship: every ingredient and side food; the player builds, nobody orders.
LevelShape ChampionshipShape();

// Something a level opens once its number is above `above`; `key` is the store's flag
// that says it was opened ("BoostHints"), `slot` its row or button.
struct LevelUnlock {
  int above;
  int slot;
  const char* key;
};
// The start boosts of the goal pop-up (row `slot` of its boosts holder), in every mode.
const std::vector<LevelUnlock>& StartBoostUnlocks();
// The in-level power-ups (slot 0: stop the time, 1: add time), in the timed modes.
const std::vector<LevelUnlock>& PowerUpUnlocks();

}  // namespace game
