#include "app/player_model.h"

#include <algorithm>
#include <cmath>

namespace game {

// The players, one row each. Where the shape of each figure comes from:
//  - reaction: Card, Moran & Newell, "The Psychology of Human-Computer Interaction" (1983),
//    the Model Human Processor's perceive-decide-act cycle, some 0.1 s for its fast operator
//    to some 0.3 s for its slow one; Luce, "Response Times" (1986), on reaction times being
//    right-skewed, which a log-normal draw gives;
//  - movement: MacKenzie, "Fitts' law as a research and design tool in human-computer
//    interaction" (Human-Computer Interaction, 1992), the form a + b log2(D / W + 1); Bi, Li
//    & Zhai, "FFitts law: modeling finger touch with Fitts' law" (CHI 2013), the same law for
//    a finger on a touch screen;
//  - wrong taps: Henze, Rukzio & Boll, "100,000,000 taps" (MobileHCI 2011): on phone-sized
//    targets a few taps in a hundred miss, more on smaller targets and for the hurried;
//  - reading an order: Rayner, "Eye movements in reading and information processing"
//    (Psychological Bulletin, 1998), a fixation of some 0.2 to 0.3 s, here one an item
//    after a first look.
// The numbers are ours within those ranges, set so that on this counter's layout (buttons
// 124 units wide, most taps one to three bits of Fitts's index apart) a tap takes a median
// of about 0.23 s for the expert, 0.35 s for the average player and 0.5 s for the novice:
// build/balance prints what they came to, and `--bot --player NAME --verbose` logs each tap.
const std::vector<PlayerModel>& PlayerModels() {
  static const std::vector<PlayerModel> models = {
      //  name      read  /item  react  sigma  fitts a   b    slip  /layer tip  miss  boosts
      {"novice", 0.90, 0.30, 0.20, 0.40, 0.08, 0.100, 0.030, 0.0060, 1.4, 0.30, false},
      {"average", 0.60, 0.20, 0.14, 0.32, 0.06, 0.070, 0.015, 0.0030, 0.9, 0.15, false},
      {"expert", 0.35, 0.12, 0.09, 0.25, 0.04, 0.045, 0.005, 0.0015, 0.6, 0.05, false},
      {"expert+boosts", 0.35, 0.12, 0.09, 0.25, 0.04, 0.045, 0.005, 0.0015, 0.6, 0.05, true},
  };
  return models;
}

const PlayerModel* FindPlayerModel(std::string_view name) {
  for (const PlayerModel& m : PlayerModels())
    if (m.name == name) return &m;
  return nullptr;
}

std::string PlayerNames() {
  std::string out = "steady";
  for (const PlayerModel& m : PlayerModels()) out += "|" + m.name;
  return out;
}

PlayerRandom::PlayerRandom(uint64_t seed) : state_(seed ^ 0x5bd1e9955bd1e995ULL) {}

double PlayerRandom::uniform() {
  // splitmix64: small, fast and the same everywhere.
  uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) * 0x1.0p-53;
}

double PlayerRandom::normal() {
  if (spare_) {
    const double v = *spare_;
    spare_.reset();
    return v;
  }
  // Box and Muller's pair; 1 - u keeps the logarithm away from 0.
  const double u = 1.0 - uniform(), v = uniform();
  const double r = std::sqrt(-2.0 * std::log(u));
  spare_ = r * std::sin(2.0 * M_PI * v);
  return r * std::cos(2.0 * M_PI * v);
}

double PlayerRandom::lognormal(double median, double sigma) { return median * std::exp(sigma * normal()); }

int PlayerRandom::below(int n) { return n <= 0 ? 0 : std::min(n - 1, static_cast<int>(uniform() * n)); }

double MovementTime(const PlayerModel& m, const Rect& from, const Rect& to) {
  const double dx = (to.x + to.w / 2) - (from.x + from.w / 2);
  const double dy = (to.y + to.h / 2) - (from.y + from.h / 2);
  const double distance = std::sqrt(dx * dx + dy * dy);
  // The target's smaller side is the width that counts for a finger coming from anywhere.
  const double width = std::max(1.0, std::min(to.w, to.h));
  return m.fitts_a + m.fitts_b * std::log2(distance / width + 1.0);
}

double ReadingTime(const PlayerModel& m, int items) { return m.read_base + m.read_per_item * std::max(0, items); }

double SlipChance(const PlayerModel& m, int layers) {
  return std::clamp(m.slip_base + m.slip_per_layer * std::max(0, layers - 3), 0.0, 1.0);
}

}  // namespace game
