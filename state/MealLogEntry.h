// One entry of the championship's meal log (the burger and sides on the tray, in the order
// they were put there), kept as the number the log holds: a layer is its ingredient's id,
// a side food 20 plus its place on the counter. The undo asks the entry which it is, so an
// ingredient added to the catalogue is taken back as a layer like the others.
#pragma once

#include "state/Catalogue.h"

namespace game {

struct MealLogEntry {
  static constexpr int kSideFoodBase = 20;

  int code = 0;

  static constexpr MealLogEntry Layer(int ingredient) { return {ingredient}; }
  static constexpr MealLogEntry Side(int index) { return {kSideFoodBase + index}; }

  constexpr bool is_layer() const { return code >= 1 && code < kSideFoodBase; }
  constexpr bool is_side() const { return code >= kSideFoodBase && code < kSideFoodBase + kSideFoodCount; }
  constexpr int ingredient() const { return code; }
  constexpr int side_index() const { return code - kSideFoodBase; }
};

// Every ingredient id reads as a layer, never as a side food.
static_assert(MealLogEntry::Layer(kIngredientCount).is_layer() && !MealLogEntry::Layer(kIngredientCount).is_side());

}  // namespace game
