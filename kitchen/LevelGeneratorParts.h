// What the units of LevelGenerator share among themselves (kitchen/LevelGenerator*.cpp); no
// other component includes it.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"
#include "state/Catalogue.h"
#include "state/GlobalVariables.h"

namespace game::kitchen_parts {

inline const sh::Color kWhite{1, 1, 1, 1};
// A bubble slot whose layer or side food is already on the tray.
inline const sh::Color kDone{1, 1, 1, 0.3f};

// The ids of the ingredients on the counter: as many as "numberOfUnlockedIngredients"
// counts, in the order the catalogue brings them.
inline std::vector<int> IngredientsInPlay() {
  return Catalogue::Shipped().FirstToArrive(GlobalVariables::numberOfUnlockedIngredients);
}

// A list of numbers for the log, each followed by a space.

inline std::string Ints(const std::vector<int>& v) {
  std::string out;
  for (int x : v) out += std::to_string(x) + " ";
  return out;
}

}  // namespace game::kitchen_parts
