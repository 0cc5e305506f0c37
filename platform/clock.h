// Wall-clock date and time: what the game uses for daily rewards, "come back in
// two hours" timers and the last-played stamp in the save. Everything here is local
// civil time as the player's device shows it; there are no time zones.
#pragma once

#include <compare>
#include <cstdint>
#include <locale>
#include <optional>
#include <string>
#include <string_view>

namespace sh {

// A local civil date and time, to the second. Plain value; month 1..12, day 1..31.
// Arithmetic goes through a proleptic Gregorian day count, so differences are exact
// across month and year ends and leap days, and never depend on the machine's time
// zone or daylight-saving rules (a day is always 86400 s here).
struct DateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;

  friend auto operator<=>(const DateTime&, const DateTime&) = default;

  // True when every field is in range (day checked against the month, leap years
  // included; second 0..59).
  bool valid() const;

  // "YYYY-MM-DD HH:MM:SS" (a 'T' in place of the space is accepted). Empty when the
  // text has another shape or names an impossible date.
  static std::optional<DateTime> from_iso(std::string_view text);
  // "YYYY-MM-DD HH:MM:SS", zero padded.
  std::string iso() const;

  // Seconds since 1970-01-01 00:00:00 of the same civil calendar (negative before).
  // Out-of-range fields count on linearly (second 90 is a minute and a half, month 13
  // is January of the next year).
  int64_t to_epoch_seconds() const;
  static DateTime from_epoch_seconds(int64_t seconds);
  DateTime plus_seconds(int64_t seconds) const;
  // b - a, in seconds.
  static int64_t seconds_between(const DateTime& a, const DateTime& b);
};

// Where "now" comes from. The running game has one (see clock()); tests use a
// FixedClock so timers can be driven by hand.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime now() const = 0;
};

// The device's local time (localtime_r of the current time); read on every call.
class SystemClock : public Clock {
 public:
  DateTime now() const override;
};

// A clock that only moves when told to.
class FixedClock : public Clock {
 public:
  FixedClock() = default;
  explicit FixedClock(const DateTime& start) : now_(start) {}
  DateTime now() const override { return now_; }
  void set(const DateTime& t) { now_ = t; }
  // Moves the clock by `seconds` (negative goes back).
  void advance(int64_t seconds) { now_ = now_.plus_seconds(seconds); }

 private:
  DateTime now_;
};

// The running game's clock; the engine owns it for the whole run.
Clock& clock();

// ---- Date and time as text in the device culture
//
// The save stores "the last time played" as text in the culture's general
// date-and-time format and reads it back after a restart, so format and parse must
// agree exactly. The pattern is the culture's "%x %X" (time_put / time_get facets)
// when that round-trips a set of probe times to the second with a four-digit year;
// otherwise (the "C" culture writes "02/29/24", and a culture may drop the seconds)
// the culture-independent "%Y-%m-%d %H:%M:%S" is used instead. The choice is made
// once per culture and cached for the current one.

// The culture used when none is given: the user's locale (std::locale("")) on first
// use, or the classic "C" locale when the environment names one that isn't installed.
const std::locale& culture();
// Replaces the current culture (tests, or a settings screen). Not thread-safe with
// concurrent format/parse calls.
void set_culture(const std::locale& loc);

// The strftime-style pattern format_general/parse_general use for `loc`.
std::string general_pattern(const std::locale& loc = culture());

std::string format_general(const DateTime& t, const std::locale& loc = culture());
// Reads text written by format_general with the same culture. The whole text must
// match (surrounding spaces allowed). Text in the fallback pattern reads in every
// culture. Empty for anything else, impossible dates included; never throws.
std::optional<DateTime> parse_general(std::string_view text, const std::locale& loc = culture());

}  // namespace sh
