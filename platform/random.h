// Random numbers for the game: customer arrivals, orders, patience. A seeded Random
// gives the same sequence on every machine and standard library (the engine is
// std::mt19937 and the mapping to ranges is our own, not std's distributions), so a
// recorded seed replays a shift exactly.
#pragma once

#include <cstdint>
#include <random>

namespace sh {

class Random {
 public:
  // The float range is cut into this many evenly spaced values, ends included.
  static constexpr uint32_t kFloatSteps = 1u << 24;

  explicit Random(uint32_t seed = 5489u) : engine_(seed) {}
  void reseed(uint32_t seed) { engine_.seed(seed); }

  // An integer in [min, max_excluded), each equally likely. `min` when
  // max_excluded <= min. (Call with two ints; mixing int and float is ambiguous on
  // purpose.)
  int range(int min, int max_excluded);
  // A float in [min, max], both ends reachable: one of kFloatSteps evenly spaced
  // values from min to max. The arguments may come in either order.
  float range(float min, float max);
  // range(0.f, 1.f): 0 and 1 both possible.
  float value01() { return range(0.f, 1.f); }

  // The value range(min, max) gives for step `step` of kFloatSteps (0 is `min`,
  // kFloatSteps - 1 is `max`, exactly); larger steps count as the last one.
  static float float_at_step(uint32_t step, float min, float max);

 private:
  std::mt19937 engine_;
};

// The running game's random numbers; the engine owns it for the whole run. Only what shapes
// play draws from it (orders, customers, rival chefs), so a recorded seed replays a run the
// same in the window and headless.
Random& random();
// Random numbers for what only decorates (particles, idle motion): a stream of its own,
// seeded from the same seed, so decoration drawn in the window and not headless never moves
// the game's stream.
Random& decor_random();

}  // namespace sh
