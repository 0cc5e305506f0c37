// Coins and counters only ever grow by adding. At the limits of an int they stop there
// instead of wrapping round to the other end (a rich player must never see a debt).
#pragma once

#include <limits>

namespace game {

constexpr int SaturatingAdd(int a, int b) {
  int sum = 0;
  if (__builtin_add_overflow(a, b, &sum))
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
  return sum;
}

}  // namespace game
