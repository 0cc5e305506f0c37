/*
 * Calendar arithmetic on dates that carry no time zone, and their reading and writing in the
 * user's locale. Arithmetic goes through a count of seconds since 1970: a date becomes days by
 * days_from_civil, is shifted as a plain integer and comes back by civil_from_days. Text goes
 * through a strftime-style pattern chosen per locale, which is probed first and replaced by a
 * fixed year-first pattern when it cannot round-trip. The current locale and its pattern sit in
 * one shared state, built on first use and changed by set_culture.
 */
#include "platform/clock.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <exception>
#include <iomanip>
#include <sstream>

namespace sh {
namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr const char* kFallbackPattern = "%Y-%m-%d %H:%M:%S";
constexpr const char* kCulturePattern = "%x %X";

// Rounds towards minus infinity, where C++ division rounds towards zero, so that times before 1970
// land in the right day: floor_div(-1, 86400) is -1, while -1 / 86400 is 0.
int64_t floor_div(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Days since 1970-01-01 of a proleptic Gregorian date (month 1..12, day linear).
int64_t days_from_civil(int64_t y, int64_t m, int64_t d) {
  // Years are counted from March here, so January and February belong to the year before and the
  // leap day comes last, where it shifts no other month.
  y -= m <= 2;
  const int64_t era = floor_div(y, 400);
  const int64_t yoe = y - era * 400;                                    // [0, 399]
  // With March as month 0, (153 * month + 2) / 5 is the number of days before the month: 0 for
  // March, 31 for April, 61 for May.
  const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;  // [0, 365] for valid d
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;            // [0, 146096]
  // 719468 days lie between 0000-03-01 and 1970-01-01, so the latter comes out as day 0.
  return era * 146097 + doe - 719468;
}

struct Civil {
  int64_t year;
  int month, day;
};

// The inverse of days_from_civil: finds the 400-year era, then the year in it, then the
// March-based month.
Civil civil_from_days(int64_t z) {
  z += 719468;
  const int64_t era = floor_div(z, 146097);
  const int64_t doe = z - era * 146097;
  // Leap days are taken out before dividing by 365. Day 1460 is the leap day that closes the
  // fourth year: (1460 - 1) / 365 gives 3, where 1460 / 365 would already give 4.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {yoe + era * 400 + (m <= 2), m, d};
}

bool is_leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1 to 12, since it indexes the table; valid() checks the month before it calls this.
int days_in_month(int y, int m) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && is_leap(y) ? 29 : kDays[m - 1];
}

// Weekday and day of the year are filled in as well, because a locale's date pattern may print
// them.
std::tm to_tm(const DateTime& t) {
  std::tm tm{};
  tm.tm_year = t.year - 1900;
  tm.tm_mon = t.month - 1;
  tm.tm_mday = t.day;
  tm.tm_hour = t.hour;
  tm.tm_min = t.minute;
  tm.tm_sec = t.second;
  const int64_t days = days_from_civil(t.year, t.month, t.day);
  tm.tm_wday = static_cast<int>(days + 4 - floor_div(days + 4, 7) * 7);  // 1970-01-01 was a Thursday
  tm.tm_yday = static_cast<int>(days - days_from_civil(t.year, 1, 1));
  tm.tm_isdst = 0;
  return tm;
}

std::string format_with(const DateTime& t, const std::locale& loc, const char* pattern) {
  try {
    const std::tm tm = to_tm(t);
    std::ostringstream out;
    out.imbue(loc);
    out << std::put_time(&tm, pattern);
    return out.str();
  } catch (const std::exception&) {
    // Empty text marks a failure; compute_pattern then finds no year in it and takes the fallback.
    return {};
  }
}

std::string_view trim(std::string_view s) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

std::optional<DateTime> parse_with(std::string_view text, const std::locale& loc, const char* pattern) {
  // Outer blanks go first, or a trailing one would count as unread text below.
  text = trim(text);
  if (text.empty()) return std::nullopt;
  try {
    std::tm tm{};
    // A month, day or time field that the pattern leaves untouched stays at -1000, and valid()
    // then turns the result down.
    tm.tm_year = tm.tm_mon = tm.tm_mday = tm.tm_hour = tm.tm_min = tm.tm_sec = -1000;
    std::istringstream in{std::string(text)};
    in.imbue(loc);
    in >> std::get_time(&tm, pattern);
    if (in.fail()) return std::nullopt;
    // The whole text must be used up.
    if (in.peek() != std::char_traits<char>::eof()) return std::nullopt;
    const DateTime t{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
    if (!t.valid()) return std::nullopt;
    return t;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The culture's own pattern is kept only when it writes four-digit years and reads
// back every probe exactly: late in a century (a two-digit "99" would read as 1999),
// early and late in the day (12-hour clocks), a leap day and odd seconds.
std::string compute_pattern(const std::locale& loc) {
  static constexpr std::array<DateTime, 5> kProbes = {{
      {2099, 12, 31, 23, 59, 58},
      {1971, 1, 2, 3, 4, 5},
      {2024, 2, 29, 12, 0, 7},
      {2000, 7, 15, 0, 30, 45},
      {2037, 11, 8, 13, 41, 19},
  }};
  for (const DateTime& probe : kProbes) {
    const std::string text = format_with(probe, loc, kCulturePattern);
    // The classic C locale writes the first probe as 12/31/99, which does not contain 2099, so it
    // gets the fallback.
    if (text.find(std::to_string(probe.year)) == std::string::npos) return kFallbackPattern;
    // A failed read is an empty optional, which differs from the probe and so rejects the pattern
    // too.
    if (parse_with(text, loc, kCulturePattern) != probe) return kFallbackPattern;
  }
  return kCulturePattern;
}

std::locale user_locale() {
  try {
    return std::locale("");
  } catch (const std::exception&) {
    return std::locale::classic();
  }
}

struct CultureState {
  std::locale loc;
  std::string pattern;
};

// culture() hands out a reference into this state, so a reference held across set_culture shows
// the new locale.
CultureState& culture_state() {
  static CultureState state = [] {
    std::locale loc = user_locale();
    std::string pattern = compute_pattern(loc);
    return CultureState{std::move(loc), std::move(pattern)};
  }();
  return state;
}

}  // namespace

bool DateTime::valid() const {
  if (year < 1 || year > 9999 || month < 1 || month > 12) return false;
  if (day < 1 || day > days_in_month(year, month)) return false;
  return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

std::optional<DateTime> DateTime::from_iso(std::string_view text) {
  // The length comes first, so the fixed positions read below all lie inside the text.
  if (text.size() != 19) return std::nullopt;
  if (text[4] != '-' || text[7] != '-' || (text[10] != ' ' && text[10] != 'T') || text[13] != ':' || text[16] != ':')
    return std::nullopt;
  bool ok = true;
  // A character that is not a digit clears ok but does not stop the reading; the numbers are then
  // thrown away.
  const auto number = [&](size_t pos, size_t len) {
    int v = 0;
    for (size_t i = pos; i < pos + len; ++i) {
      if (text[i] < '0' || text[i] > '9') ok = false;
      v = v * 10 + (text[i] - '0');
    }
    return v;
  };
  const DateTime t{number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2), number(17, 2)};
  if (!ok || !t.valid()) return std::nullopt;
  return t;
}

std::string DateTime::iso() const {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
  return buf;
}

// Fields out of range carry over instead of failing: month 14 of 2023 counts as February 2024,
// month 0 as the December before, and day 0 as the last day of the previous month.
int64_t DateTime::to_epoch_seconds() const {
  const int64_t months = static_cast<int64_t>(month) - 1;
  const int64_t y = year + floor_div(months, 12);
  const int64_t m = months - floor_div(months, 12) * 12 + 1;
  const int64_t days = days_from_civil(y, m, 1) + (static_cast<int64_t>(day) - 1);
  return days * kSecondsPerDay + static_cast<int64_t>(hour) * 3600 + static_cast<int64_t>(minute) * 60 + second;
}

// -1 splits into day -1 and 86399 seconds, which gives 1969-12-31 23:59:59; rest is never
// negative.
DateTime DateTime::from_epoch_seconds(int64_t seconds) {
  const int64_t days = floor_div(seconds, kSecondsPerDay);
  const int64_t rest = seconds - days * kSecondsPerDay;
  const Civil c = civil_from_days(days);
  return {static_cast<int>(c.year),   c.month, c.day, static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
          static_cast<int>(rest % 60)};
}

DateTime DateTime::plus_seconds(int64_t seconds) const { return from_epoch_seconds(to_epoch_seconds() + seconds); }

// Positive when b is the later one.
int64_t DateTime::seconds_between(const DateTime& a, const DateTime& b) {
  return b.to_epoch_seconds() - a.to_epoch_seconds();
}

// Local wall-clock time. to_epoch_seconds applies no zone offset, so its counts compare with one
// another and not with Unix time.
DateTime SystemClock::now() const {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  // A leap second shows as :60; the game's calendar has none.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec > 59 ? 59 : tm.tm_sec};
}

const std::locale& culture() { return culture_state().loc; }

void set_culture(const std::locale& loc) {
  CultureState& state = culture_state();
  // Worked out before loc is replaced, so an exception here leaves the old pair matching.
  state.pattern = compute_pattern(loc);
  state.loc = loc;
}

std::string general_pattern(const std::locale& loc) {
  const CultureState& state = culture_state();
  // The stored pattern spares the round of probes on each call for the current culture.
  if (loc == state.loc) return state.pattern;
  return compute_pattern(loc);
}

std::string format_general(const DateTime& t, const std::locale& loc) {
  const std::string pattern = general_pattern(loc);
  return format_with(t, loc, pattern.c_str());
}

std::optional<DateTime> parse_general(std::string_view text, const std::locale& loc) {
  const std::string pattern = general_pattern(loc);
  if (auto t = parse_with(text, loc, pattern.c_str())) return t;
  // Text in the fixed form, such as 2024-02-29 12:00:07, is thus accepted even when the culture's
  // own pattern does not match it.
  if (pattern != kFallbackPattern) return parse_with(text, loc, kFallbackPattern);
  return std::nullopt;
}

}  // namespace sh
