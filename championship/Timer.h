// The championship cooldown clock of the main menu. Its remaining time is process-wide so
// the quit save can store it and a video reward can shorten it. (The clock's behaviour
// arrives with the main menu; the game state already saves the value.)
#pragma once

namespace game {

class Timer {
 public:
  // Remaining cooldown in seconds; 0 or less means the championship is available.
  static inline float counterTime = 7200.f;
};

}  // namespace game
