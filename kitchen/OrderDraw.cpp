/*
 * Builds an order in steps that share one random source, so the order of the draws decides what a
 * seed gives. The customer comes first, then the number of side foods, whether there is a burger,
 * its layers, and last which side foods. The caller's memory is read and updated along the way,
 * which ties each order to the one before it.
 */
#include "kitchen/OrderDraw.h"

#include "platform/random.h"

namespace game {

int DrawCustomer(int customerTypes, int lastCustomer, sh::Random& rng) {
  int customer;
  do {
    // With a single type the repeat has to be accepted, or the loop would never end.
    customer = rng.range(0, customerTypes);
  } while (customer == lastCustomer && customerTypes > 1);
  return customer;
}

std::vector<int> DrawBurger(int maxLayers, const std::vector<int>& inPlay, sh::Random& rng) {
  // A filling is drawn by its place in the list of what is in play (the buns first), so an
  // ingredient that arrived out of number order is drawn like the others.
  const int size = static_cast<int>(inPlay.size());
  auto pick = [&](int first_place) {
    const int at = rng.range(first_place, size);
    return at >= 0 && at < size ? inPlay[static_cast<size_t>(at)] : at + 1;
  };
  const int n = rng.range(3, maxLayers + 1);
  std::vector<int> layers;
  int last = 1;
  for (int p = 0; p < n; ++p) {
    int ingredient;
    if (p == 0) {
      ingredient = 1;
    } else if (p == n - 1) {
      ingredient = 2;
    } else if (p == n - 2) {
      // Starting at place 2 skips both buns, so a filling lies under the top bun.
      do {
        ingredient = pick(2);
      } while (ingredient == last);
    } else {
      // Place 0 is allowed here, so a bottom bun can turn up in the middle, as in 1, 3, 1, 4, 2,
      // though not straight after another one.
      do {
        ingredient = pick(0);
      } while (ingredient == 2 || ingredient == last);
    }
    if (p != n - 1) last = ingredient;
    layers.push_back(ingredient);
  }
  return layers;
}

std::vector<int> DrawBurger(int maxLayers, int unlockedIngredients, sh::Random& rng) {
  std::vector<int> inPlay;
  for (int id = 1; id <= unlockedIngredients; ++id) inPlay.push_back(id);
  return DrawBurger(maxLayers, inPlay, rng);
}

std::vector<int> DrawSideFoods(int count, int unlockedSideFoods, sh::Random& rng) {
  std::vector<int> left;
  for (int s = 1; s <= unlockedSideFoods; ++s) left.push_back(s);
  std::vector<int> drawn;
  for (int i = 0; i < count && !left.empty(); ++i) {
    const int at = rng.range(0, static_cast<int>(left.size()));
    drawn.push_back(left[static_cast<size_t>(at)]);
    // Removing the drawn number prevents duplicates: from 1, 2, 3, place 1 gives 2 and leaves 1,
    // 3.
    left.erase(left.begin() + at);
  }
  return drawn;
}

Order DrawOrder(const OrderRules& rules, OrderMemory& memory, sh::Random& rng, const std::vector<int>& inPlay) {
  Order order;
  if (rules.customerTypes > 0) {
    order.customer = DrawCustomer(rules.customerTypes, memory.lastCustomer, rng);
    memory.lastCustomer = order.customer;
  }
  int sides = 0;
  // With 2 unlocked this gives 0, 1 or 2. The first order makes this draw too, then discards it.
  if (rules.unlockedSideFoods >= 1 && rules.unlockedSideFoods <= 4) sides = rng.range(0, rules.unlockedSideFoods + 1);
  if (memory.firstOrder) {
    memory.firstOrder = false;
    sides = 0;
    order.mainMeals = 1;
  } else if (sides == 0) {
    order.mainMeals = 1;
  } else {
    order.mainMeals = rng.range(0, 2);
  }
  // The side foods already drawn stay, so a forced burger comes with them.
  if (order.mainMeals == 0 && memory.lastMainMeals == 0) order.mainMeals = 1;
  memory.lastMainMeals = order.mainMeals;
  if (order.mainMeals == 1)
    order.ingredients = inPlay.empty() ? DrawBurger(rules.maxIngredientsPerOrder, rules.unlockedIngredients, rng)
                                       : DrawBurger(rules.maxIngredientsPerOrder, inPlay, rng);
  if (sides > 0) order.sideFoods = DrawSideFoods(sides, rules.unlockedSideFoods, rng);
  return order;
}

}  // namespace game
