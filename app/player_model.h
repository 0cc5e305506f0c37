// Players modelled on people, for `--bot --player NAME` and the balance report: how long a
// person looks at an order, how long each tap takes (a reaction drawn from a right-skewed
// distribution plus the movement to the button, by Fitts's law on the real layout), how
// often a finger lands on the wrong ingredient, and how tips are noticed or missed. The
// steady player is the scripted bot of old: a tap every 0.4 s, never wrong.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct PlayerModel {
  std::string name;
  // Looking at a new order before the first tap: base + per_item × (layers + side foods).
  double read_base = 0, read_per_item = 0;
  // Reaction before each tap: log-normal with this median (s) and log-space spread.
  double reaction_median = 0, reaction_sigma = 0;
  // Movement: a + b × log2(distance / width + 1) seconds, canvas units.
  double fitts_a = 0, fitts_b = 0;
  // Chance a tap lands on a wrong ingredient: base + per_layer × (layers beyond three).
  double slip_base = 0, slip_per_layer = 0;
  // Noticing a tip on the counter: log-normal delay with this median (s); a share missed.
  double tip_median = 0, tip_miss = 0;
  // Buys every boost the goal pop-up offers (the report's separate row only).
  bool boosts = false;
};

// The modelled players by name: "novice", "average", "expert", and "expert+boosts" (the
// expert who buys boosts). "steady" is not among them: it is the scripted bot itself.
const std::vector<PlayerModel>& PlayerModels();
const PlayerModel* FindPlayerModel(std::string_view name);
// "steady", then the modelled players' names, joined by '|'.
std::string PlayerNames();

// The player's own random numbers: apart from the game's stream, so a modelled player never
// changes which customers come, and the same seed gives the same run on any machine (the
// standard library's distributions differ between implementations, these do not).
class PlayerRandom {
 public:
  explicit PlayerRandom(uint64_t seed);
  double uniform();  // [0, 1)
  double normal();   // mean 0, deviation 1
  double lognormal(double median, double sigma);
  int below(int n);  // [0, n)

 private:
  uint64_t state_;
  std::optional<double> spare_;
};

// Seconds from a tap on `from` to a tap on `to` (rectangles as the console's `rect` gives
// them: lower-left corner and size, canvas units).
struct Rect {
  double x = 0, y = 0, w = 0, h = 0;
};
double MovementTime(const PlayerModel& m, const Rect& from, const Rect& to);
double ReadingTime(const PlayerModel& m, int items);
double SlipChance(const PlayerModel& m, int layers);

}  // namespace game
