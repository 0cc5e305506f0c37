/*
 * Turns a stored value of whatever kind into the kind its key means. Each ReadSaved looks the key
 * up and returns a fitting value as it stands. Otherwise it works out a replacement, has Tell log
 * it and writes it back in the key's own kind, so the next read of that key is silent. NumberIn
 * supplies the number inside an odd value to the readers that need one.
 */
#include "state/SavedValues.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/log.h"
#include "platform/prefs.h"

namespace game {
namespace {

// Nine significant digits tell any two floats apart: 3 gives "3", and the float nearest 0.1 gives
// "0.100000001".
std::string Decimal(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

// What was found, for the log line.
std::string Found(const sh::PrefValue& v) {
  if (const int* i = std::get_if<int>(&v)) return "the integer " + std::to_string(*i);
  if (const float* f = std::get_if<float>(&v))
    return std::isnan(*f) ? std::string("no number (NaN or an empty value)") : "the real number " + Decimal(*f);
  const std::string& text = std::get<std::string>(v);
  return "the text \"" + text.substr(0, 40) + (text.size() > 40 ? "...\"" : "\"");
}

// The number a value plainly says: a number, or a text that is one number and nothing else
// (spaces around it allowed). Always finite: "inf", "nan" and "1e400" say no number.
std::optional<double> NumberIn(const sh::PrefValue& v) {
  if (const int* i = std::get_if<int>(&v)) return *i;
  if (const float* f = std::get_if<float>(&v)) return std::isfinite(*f) ? std::optional<double>(*f) : std::nullopt;
  const std::string& text = std::get<std::string>(v);
  const char* begin = text.data();
  const char* end = begin + text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(*begin))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(end[-1]))) --end;
  // from_chars accepts a minus sign but no plus, so a leading plus is stepped over first.
  if (begin < end && *begin == '+') ++begin;
  double d = 0;
  const auto r = std::from_chars(begin, end, d);
  // The whole trimmed text must be used up: "12 coins" stops at the space and so says no number.
  if (begin == end || r.ptr != end || r.ec != std::errc() || !std::isfinite(d)) return std::nullopt;
  return d;
}

void Tell(std::string_view key, const sh::PrefValue& found, const std::string& wanted, const std::string& used) {
  sh::log_warning("saved progress: \"" + std::string(key) + "\" held " + Found(found) + " where " + wanted +
                  " belongs; " + used + " used");
}

}  // namespace

std::optional<int> ReadSaved(sh::Prefs& store, std::string_view key, const Whole& kind) {
  const std::optional<sh::PrefValue> stored = store.get(key);
  if (!stored) return std::nullopt;
  if (const int* i = std::get_if<int>(&*stored); i && *i >= kind.lo && *i <= kind.hi) return *i;
  // 340.0 comes back as 340 without a log line. NaN is not equal to its own floor, so it goes on
  // to be mended.
  if (const float* f = std::get_if<float>(&*stored); f && std::floor(*f) == *f && *f >= kind.lo && *f <= kind.hi)
    return static_cast<int>(*f);
  int used = kind.fallback;
  // The clamp works on doubles before the cast, so a huge number cannot overflow the int. With
  // Whole{}, "1e12" becomes INT_MAX, -3 becomes 0 and 2.5 rounds to 3.
  if (const std::optional<double> n = NumberIn(*stored))
    used = static_cast<int>(std::clamp<double>(std::round(*n), kind.lo, kind.hi));
  Tell(key, *stored, "a whole number from " + std::to_string(kind.lo) + " to " + std::to_string(kind.hi),
       std::to_string(used));
  store.set_int(key, used);
  return used;
}

std::optional<float> ReadSaved(sh::Prefs& store, std::string_view key, const Real& kind) {
  const std::optional<sh::PrefValue> stored = store.get(key);
  if (!stored) return std::nullopt;
  if (const float* f = std::get_if<float>(&*stored); f && std::isfinite(*f)) return *f;
  if (const int* i = std::get_if<int>(&*stored)) return static_cast<float>(*i);
  float used = kind.fallback;
  // A number can be finite as a double and still too large for a float: "1e300" takes the
  // fallback.
  if (const std::optional<double> n = NumberIn(*stored); n && std::isfinite(static_cast<float>(*n)))
    used = static_cast<float>(*n);
  Tell(key, *stored, "a number", Decimal(used));
  store.set_float(key, used);
  return used;
}

std::optional<std::string> ReadSaved(sh::Prefs& store, std::string_view key, const Text& kind) {
  const std::optional<sh::PrefValue> stored = store.get(key);
  if (!stored) return std::nullopt;
  if (const std::string* s = std::get_if<std::string>(&*stored)) return *s;
  const std::optional<double> n = NumberIn(*stored);
  // The integer 7 becomes "7"; a value with no finite number in it, such as NaN, takes the
  // fallback.
  const std::string used = n ? Decimal(*n) : kind.fallback;
  Tell(key, *stored, "a text", "\"" + used + "\"");
  store.set_string(key, used);
  return used;
}

bool ReadSaved(sh::Prefs& store, std::string_view key, Flag) {
  const std::optional<sh::PrefValue> stored = store.get(key);
  if (!stored) return false;
  const std::optional<double> n = NumberIn(*stored);
  const bool owned = !(n && *n == 0);
  // Plain means a 0 or 1 held as a number. The text "0" does read as not owned, yet it is still
  // logged and rewritten as the integer 0.
  const bool plain =
      (std::holds_alternative<int>(*stored) || std::holds_alternative<float>(*stored)) && n && (*n == 0 || *n == 1);
  if (!plain) {
    Tell(key, *stored, "0 or 1", owned ? "1 (not plainly 0, so kept as owned or done)" : "0");
    store.set_int(key, owned ? 1 : 0);
  }
  return owned;
}

bool ReadSaved(sh::Prefs& store, std::string_view key, Presence) {
  const std::optional<sh::PrefValue> stored = store.get(key);
  if (!stored) return false;
  // Only the integer 1 passes silently; a real 1.0 is rewritten too.
  if (const int* i = std::get_if<int>(&*stored); !i || *i != 1) {
    Tell(key, *stored, "1", "1 (owned by the key's presence)");
    store.set_int(key, 1);
  }
  return true;
}

}  // namespace game
