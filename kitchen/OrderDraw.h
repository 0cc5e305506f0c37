// The draw of a customer's order: who comes, whether they want a burger, its layers and
// the side foods. Pure: everything it uses comes in as arguments and the random numbers
// from the given source, in a fixed order, so a seed replays the same orders. The kitchen
// (LevelGenerator) draws, then shows what was drawn.
//
// Ingredients are numbered from 1: 1 the bottom bun, 2 the top bun, 3 up the fillings;
// side foods from 1 up to the unlocked count.
#pragma once

#include <vector>

namespace sh {
class Random;
}

namespace game {

// What the level allows an order to hold.
struct OrderRules {
  int customerTypes = 0;           // 0: no customer is drawn (Time Attack)
  int unlockedIngredients = 5;     // the highest ingredient number in play, from 3
  int unlockedSideFoods = 0;       // 0 to 4
  int maxIngredientsPerOrder = 5;  // a burger has 3 up to this many layers
};

// What one order remembers of the ones before it.
struct OrderMemory {
  bool firstOrder = true;  // the first order of a level is a burger alone
  int lastMainMeals = -1;  // never two orders in a row without a burger
  int lastCustomer = 99;   // never the same customer type twice in a row (with two or more)
};

struct Order {
  int customer = -1;             // the customer type, 0 up; -1 when none was drawn
  int mainMeals = 0;             // 1: a burger is ordered
  std::vector<int> ingredients;  // bottom to top
  std::vector<int> sideFoods;    // in the order they are to be served
};

// A customer type other than the last one (when there are two types or more).
int DrawCustomer(int customerTypes, int lastCustomer, sh::Random& rng);
// A burger of 3 to `maxLayers` layers: the bottom bun, fillings (no top bun among them,
// never the same one twice in a row, no bun just under the top), the top bun.
std::vector<int> DrawBurger(int maxLayers, int unlockedIngredients, sh::Random& rng);
// The same from the ids in play (sorted, the buns 1 and 2 first).
std::vector<int> DrawBurger(int maxLayers, const std::vector<int>& inPlay, sh::Random& rng);
// `count` different side foods out of 1..unlockedSideFoods, in a random order.
std::vector<int> DrawSideFoods(int count, int unlockedSideFoods, sh::Random& rng);
// A whole order; updates `memory` for the next one.
// `inPlay`, when given, names the ingredient ids in play (buns first) in place of
// 1..rules.unlockedIngredients.
Order DrawOrder(const OrderRules& rules, OrderMemory& memory, sh::Random& rng, const std::vector<int>& inPlay = {});

}  // namespace game
