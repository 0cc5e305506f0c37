// The championship cooldown as one pair: the time that was left ("ChefTimer") at a
// moment of the local clock ("VremeQuit"). The pair lives in memory for the whole process
// and the time left now is always worked out from it and the wall clock, so the cooldown
// runs on in a level, in the background and across a pause, not only while the main menu
// counts it down.
//
// Whenever the pair changes (a submission, a pause, a quit, a speed-up, a mend) both keys
// are written together, so the store always says "this much was left at that moment", and
// a start after a kill at any point counts on correctly. The moment never moves back: with
// the device's clock set back, no time passes until it is past the moment again, so setting
// the clock back and forth never shortens the cooldown.
#pragma once

#include "platform/clock.h"

namespace sh {
class Prefs;
}

namespace game {

// What the process knows of the cooldown. `known` false until the store was read in this run.
struct CooldownPair {
  bool known = false;
  float left = 0.f;  // seconds left at `at`, 0 to CooldownClock::kLongest
  sh::DateTime at;
};

class CooldownClock {
 public:
  using Pair = CooldownPair;
  static inline Pair pair;

  // Seconds of cooldown a submission starts, and the most a stored value may hold.
  static constexpr float kLongest = 7200.f;
  // What one speed-up video takes off.
  static constexpr float kSpeedUp = 1800.f;

  // Seconds left now (never below 0). Reads the store the first time it is needed.
  static float Left();
  // True while the championship is locked.
  static bool Running() { return Left() > 0.f; }

  // A championship was submitted: the full cooldown from now, written and saved.
  static void Start();
  // The speed-up video: half an hour off what is left, or all of it when that is less.
  // Written and saved; returns what is left.
  static float SpeedUp();
  // `seconds` left from now (clamped to 0 to kLongest), written and saved.
  static void Set(float seconds);
  // Writes the pair as it stands now (the pause and quit saves); the caller saves the store.
  static void Write(sh::Prefs& store);

 private:
  // Reads the pair from the store once, mending what cannot be right.
  static void Load(sh::Prefs& store, const sh::DateTime& now);
  // Moves the pair to `now` when the clock has passed its moment.
  static void Advance(const sh::DateTime& now);
};

}  // namespace game
