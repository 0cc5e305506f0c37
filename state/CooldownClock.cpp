#include "state/CooldownClock.h"

#include <cmath>
#include <string>

#include "platform/log.h"
#include "platform/prefs.h"
#include "state/SavedValues.h"

namespace game {
namespace {

// A moment more than this far ahead of the clock is not a clock set back a little while a
// cooldown ran but a stamp that cannot be trusted: waiting for it would lock the mode for
// as long as the clock was wrong.
constexpr int64_t kFarAhead = 86400;

std::string Seconds(float s) { return std::to_string(static_cast<int>(s)) + " s"; }

}  // namespace

void CooldownClock::Load(sh::Prefs& store, const sh::DateTime& now) {
  pair = Pair{true, 0.f, now};
  // Never played: nothing runs, and the first save writes 0 with the moment.
  if (!store.has_key("ChefTimer")) return;
  bool mended = false;
  // A value of a kind that says no number is mended by the accessor to 0; the moment must
  // then be written with it, as with every other mend.
  const std::optional<sh::PrefValue> raw = store.get("ChefTimer");
  const float stored = ReadSaved(store, "ChefTimer", Real{0.f}).value_or(0.f);
  if (store.get("ChefTimer") != raw) mended = true;
  pair.left = stored;
  // A cooldown is never longer than the one a championship starts; anything else is damage.
  if (!(stored >= 0.f && stored <= kLongest)) {
    pair.left = stored > kLongest ? kLongest : 0.f;
    sh::log_warning("the saved championship cooldown " + std::to_string(stored) + " s is outside 0 to " +
                    Seconds(kLongest) + "; it is mended to " + Seconds(pair.left));
    mended = true;
  }
  // With nothing left, the moment does not matter.
  if (pair.left > 0.f) {
    const std::string stamp = ReadSaved(store, "VremeQuit", Text{}).value_or("");
    const auto then = sh::parse_general(stamp);
    if (!then) {
      sh::log_warning("the saved quit time \"" + stamp +
                      "\" cannot be read; the championship cooldown counts on from " + Seconds(pair.left));
      mended = true;
    } else if (sh::DateTime::seconds_between(now, *then) > kFarAhead) {
      sh::log_warning("the saved quit time \"" + stamp +
                      "\" is more than a day ahead of the clock; the championship cooldown counts on from " +
                      Seconds(pair.left));
      mended = true;
    } else {
      pair.at = *then;
    }
  }
  if (mended) {
    Write(store);
    store.save();
  }
}

void CooldownClock::Advance(const sh::DateTime& now) {
  // Once nothing runs, the moment is simply the last time the clock was read.
  if (pair.left <= 0.f) {
    pair.left = 0.f;
    pair.at = now;
    return;
  }
  const int64_t passed = sh::DateTime::seconds_between(pair.at, now);
  if (passed <= 0) return;  // the clock is behind the moment: no time passes
  pair.left = passed >= static_cast<int64_t>(kLongest) ? 0.f : pair.left - static_cast<float>(passed);
  if (pair.left < 0.f) pair.left = 0.f;
  pair.at = now;
}

float CooldownClock::Left() {
  const sh::DateTime now = sh::clock().now();
  if (!pair.known) Load(sh::prefs(), now);
  Advance(now);
  return pair.left;
}

void CooldownClock::Set(float seconds) {
  Left();  // the moment moves to now, or stays ahead of a clock set back
  if (!(seconds > 0.f)) seconds = 0.f;
  if (seconds > kLongest) seconds = kLongest;
  pair.left = seconds;
  sh::Prefs& store = sh::prefs();
  Write(store);
  store.save();
}

void CooldownClock::Start() { Set(kLongest); }

float CooldownClock::SpeedUp() {
  const float left = Left();
  Set(left > kSpeedUp ? left - kSpeedUp : 0.f);
  return pair.left;
}

void CooldownClock::Write(sh::Prefs& store) {
  Left();
  store.set_float("ChefTimer", pair.left);
  store.set_string("VremeQuit", sh::format_general(pair.at));
}

}  // namespace game
