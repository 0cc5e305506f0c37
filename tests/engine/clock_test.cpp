/*
 * Checks calendar arithmetic on DateTime, its ISO text, the fixed and system clocks, and reading
 * and writing times in the format of a culture. Most expected values are written as ISO text and
 * turned into a DateTime by at(), so the later tests lean on from_iso, which has its own test of
 * accepted and refused text. The culture tests ask installed() for a locale and skip when the
 * machine lacks it, so a pass can cover fewer cultures than are listed. The last test changes the
 * default culture, which the tests share, and puts it back at the end.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace sh {
namespace {

// Bad text is recorded as a failure and gives a default DateTime, so the calling test goes on.
// EXPECT is needed here because gtest's ASSERT macros return without a value, which a function
// with a result does not allow.
DateTime at(std::string_view iso) {
  auto t = DateTime::from_iso(iso);
  EXPECT_TRUE(t) << iso;
  return t.value_or(DateTime{});
}

TEST(DateTime, DifferencesAcrossMonthYearAndLeapBoundaries) {
  struct Case {
    const char* from;
    const char* to;
    // 64 bits, because the 2038 row is 2147483648 seconds, one more than a signed 32-bit number
    // holds.
    int64_t seconds;
  };
  // In the first row one hour is left of Feb 28, Feb 29 adds 24 and March 1 adds one: 26 hours.
  // The same dates in 2023 give 2. Rows that run backwards expect negative seconds.
  const Case cases[] = {
      {"2024-02-28 23:00:00", "2024-03-01 01:00:00", 26 * 3600},  // through a leap day
      {"2023-02-28 23:00:00", "2023-03-01 01:00:00", 2 * 3600},
      {"2000-02-28 00:00:00", "2000-03-01 00:00:00", 2 * 86400},  // divisible by 400: leap
      {"1900-02-28 00:00:00", "1900-03-01 00:00:00", 1 * 86400},  // divisible by 100: not
      {"2023-12-31 23:59:59", "2024-01-01 00:00:01", 2},
      {"2024-01-31 12:00:00", "2024-02-01 12:00:00", 86400},
      {"2024-04-30 22:30:00", "2024-05-01 00:15:00", 6300},
      {"2023-01-01 00:00:00", "2024-01-01 00:00:00", 365 * 86400},
      {"2024-01-01 00:00:00", "2025-01-01 00:00:00", 366 * 86400},
      {"2024-03-01 00:00:00", "2024-02-29 00:00:00", -86400},
      // Known Unix times anchor the day count itself.
      {"1970-01-01 00:00:00", "2000-01-01 00:00:00", 946684800},
      {"1970-01-01 00:00:00", "2038-01-19 03:14:08", 2147483648LL},
      {"1970-01-01 00:00:00", "1969-12-31 23:59:59", -1},
  };
  for (const Case& c : cases) {
    const DateTime a = at(c.from), b = at(c.to);
    EXPECT_EQ(DateTime::seconds_between(a, b), c.seconds) << c.from << " -> " << c.to;
    // Each row is also added and subtracted, so plus_seconds is tried in both directions across
    // every boundary in the table.
    EXPECT_EQ(a.plus_seconds(c.seconds), b) << c.from << " + " << c.seconds;
    EXPECT_EQ(b.plus_seconds(-c.seconds), a) << c.to << " - " << c.seconds;
  }
}

// Walks two centuries a day at a time: every step is a valid date one day later, and
// each year has 365 days plus Feb 29 exactly in the Gregorian leap years.
TEST(DateTime, DayByDayWalkFollowsTheGregorianCalendar) {
  // Starts on January 1 so that the first year is counted whole. The range takes in 1900 and 2100,
  // which are not leap years, and 2000, which is.
  DateTime t = at("1896-01-01 12:00:00");
  int days_in_year = 0;
  bool saw_leap_day = false;
  while (t.year < 2105) {
    ASSERT_TRUE(t.valid()) << t.iso();
    // Today is counted before tomorrow is looked at, so December 31 is in the total when the year
    // changes.
    ++days_in_year;
    if (t.month == 2 && t.day == 29) saw_leap_day = true;
    const DateTime next = t.plus_seconds(86400);
    // Adding exactly 86400 seconds must leave the hour alone; noon keeps the walk far from
    // midnight.
    ASSERT_EQ(next.hour, 12) << next.iso();
    if (next.year != t.year) {
      // 1900 divides by 100 but not by 400, so it has 365 days; 2000 divides by 400 and has 366.
      const bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
      EXPECT_EQ(days_in_year, leap ? 366 : 365) << t.year;
      EXPECT_EQ(saw_leap_day, leap) << t.year;
      EXPECT_EQ(next.month, 1);
      EXPECT_EQ(next.day, 1);
      days_in_year = 0;
      saw_leap_day = false;
    } else if (next.month != t.month) {
      EXPECT_EQ(next.month, t.month + 1) << t.iso();
      EXPECT_EQ(next.day, 1) << t.iso();
    } else {
      EXPECT_EQ(next.day, t.day + 1) << t.iso();
    }
    t = next;
  }
}

TEST(DateTime, IsoRoundTripAndRejections) {
  for (const char* text :
       {"2024-02-29 23:59:59", "0001-01-01 00:00:00", "9999-12-31 23:59:59", "1969-07-20 20:17:40"}) {
    auto t = DateTime::from_iso(text);
    ASSERT_TRUE(t) << text;
    EXPECT_EQ(t->iso(), text);
  }
  // A T between date and time is read too, though iso() writes a space.
  EXPECT_EQ(DateTime::from_iso("2024-02-29T08:05:03"), (DateTime{2024, 2, 29, 8, 5, 3}));

  // Besides dates and times out of range, this covers the form itself: a one-digit month, slashes,
  // a letter in the seconds, a space at the end, and a sign in place of a year digit.
  for (const char* text :
       {"", "garbage", "2023-02-29 00:00:00", "2024-02-30 10:00:00", "2024-13-01 00:00:00", "2024-00-10 00:00:00",
        "2024-01-01 24:00:00", "2024-01-01 00:60:00", "2024-01-01 00:00:60", "2024-1-01 00:00:00",
        "2024-01-01 00:00:0x", "2024/01/01 00:00:00", "2024-01-01 00:00:00 ", "-024-01-01 00:00:00"})
    EXPECT_FALSE(DateTime::from_iso(text)) << '"' << text << '"';
}

TEST(DateTime, OrdersByDateThenTime) {
  EXPECT_LT(at("2023-12-31 23:59:59"), at("2024-01-01 00:00:00"));
  // The earlier time has the larger day and hour, so the month must decide first.
  EXPECT_LT(at("2024-01-31 10:00:00"), at("2024-02-01 09:00:00"));
  EXPECT_LT(at("2024-02-01 09:00:00"), at("2024-02-01 09:00:01"));
  EXPECT_EQ(at("2024-02-01 09:00:00"), (DateTime{2024, 2, 1, 9, 0, 0}));
}

TEST(DateTime, OutOfRangeFieldsCountOn) {
  // Built field by field, since from_iso refuses such values. Month 13 of 2023 is January 2024,
  // and second 90 is 00:01:30.
  EXPECT_EQ((DateTime{2023, 13, 1, 0, 0, 0}).to_epoch_seconds(), at("2024-01-01 00:00:00").to_epoch_seconds());
  EXPECT_EQ((DateTime{2024, 1, 1, 0, 0, 90}).to_epoch_seconds(), at("2024-01-01 00:01:30").to_epoch_seconds());
}

TEST(Clocks, FixedClockMovesOnlyWhenTold) {
  FixedClock clock(at("2024-12-31 23:59:30"));
  EXPECT_EQ(clock.now(), at("2024-12-31 23:59:30"));
  // 45 seconds from 23:59:30 is 00:00:15, which carries through minute, hour, day, month and year.
  clock.advance(45);
  EXPECT_EQ(clock.now(), at("2025-01-01 00:00:15"));
  clock.advance(-86400);
  EXPECT_EQ(clock.now(), at("2024-12-31 00:00:15"));
  clock.set(at("2030-06-01 08:00:00"));
  EXPECT_EQ(clock.now(), at("2030-06-01 08:00:00"));
}

TEST(Clocks, SystemClockGivesAValidLocalTime) {
  const SystemClock clock;
  const DateTime t = clock.now();
  EXPECT_TRUE(t.valid()) << t.iso();
  // A clock stuck at the Unix epoch would give a valid time too; the year rules that out. It
  // relies on the machine's own date being set.
  EXPECT_GE(t.year, 2024);
}

// ---- culture text

std::optional<std::locale> installed(const std::string& name) {
  // std::locale throws for a name the system does not know; that becomes an empty result, which
  // callers treat as a reason to skip.
  try {
    return std::locale(name);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

class CultureRoundTrip : public testing::TestWithParam<const char*> {};

TEST_P(CultureRoundTrip, ParseReadsBackWhatFormatWrote) {
  const auto loc = installed(GetParam());
  if (!loc) GTEST_SKIP() << GetParam() << " is not installed";
  const std::vector<DateTime> times = {
      at("2099-12-31 23:59:58"),                             // a two-digit year would read back as 1999
      at("1999-01-02 03:04:05"), at("2024-02-29 12:00:07"),  // noon
      at("2000-07-15 00:30:45"),                             // just after midnight
      at("2037-11-08 13:41:19"), at("2001-10-10 10:10:10"),
  };
  for (const DateTime& t : times) {
    const std::string text = format_general(t, *loc);
    // The year must appear in full, as two digits would not tell 1999 from 2099.
    EXPECT_NE(text.find(std::to_string(t.year)), std::string::npos) << text;
    EXPECT_EQ(parse_general(text, *loc), t) << GetParam() << ": \"" << text << "\"";
    EXPECT_EQ(parse_general(t.iso(), *loc), t) << "the fallback pattern reads in every culture";
  }
}

TEST_P(CultureRoundTrip, GarbageGivesNothing) {
  const auto loc = installed(GetParam());
  if (!loc) GTEST_SKIP() << GetParam() << " is not installed";
  // Starts from text this culture does accept, so the longer and the halved variants below fail
  // for the change made to them.
  const std::string written = format_general(at("2099-12-31 23:59:58"), *loc);
  // The explicit length of 20 keeps the zero byte and what follows it; without it the string would
  // end after the date.
  const std::vector<std::string> garbage = {
      "",
      "   ",
      "garbage",
      "2024-02-30 10:00:00",
      "2023-02-29 10:00:00",
      "99/99/9999 99:99:99",
      written + " and more",
      written.substr(0, written.size() / 2),
      std::string("2024-01-01\0 00:00:00", 20),
      std::string(5000, '9'),
      "\xff\xfe\x80",
      "%x %X",
  };
  for (const std::string& text : garbage) EXPECT_FALSE(parse_general(text, *loc)) << '"' << text << '"';
}

INSTANTIATE_TEST_SUITE_P(Locales, CultureRoundTrip, testing::Values("C", "en_US.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           // gtest allows letters, digits and underscores in these names, so
                           // en_US.UTF-8 becomes en_US_UTF_8.
                           std::string name = info.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

TEST(Culture, TwoDigitYearCultureUsesTheFallbackPattern) {
  // The classic culture's %x is %m/%d/%y.
  EXPECT_EQ(general_pattern(std::locale::classic()), "%Y-%m-%d %H:%M:%S");
  EXPECT_EQ(format_general(at("2099-12-31 23:59:58"), std::locale::classic()), "2099-12-31 23:59:58");
}

TEST(Culture, UsesTheCultureOwnFormatWhenItIsSafe) {
  const auto loc = installed("de_DE.UTF-8");
  if (!loc) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  // German dates carry a four-digit year, so the culture's own pattern is kept.
  EXPECT_EQ(general_pattern(*loc), "%x %X");
  EXPECT_NE(format_general(at("2099-12-31 23:59:58"), *loc).find("31.12.2099"), std::string::npos);
}

TEST(Culture, SetCultureChangesTheDefault) {
  // Kept for the last line of the test: without putting it back, tests run later in this process
  // would format with another culture.
  const std::locale before = culture();
  set_culture(std::locale::classic());
  EXPECT_EQ(culture(), std::locale::classic());
  EXPECT_EQ(format_general(at("2024-02-29 08:00:00")), "2024-02-29 08:00:00");
  EXPECT_EQ(parse_general("2024-02-29 08:00:00"), at("2024-02-29 08:00:00"));
  // A missing German locale leaves out this part and does not skip the test, so the classic checks
  // still count and the old culture is restored.
  if (const auto de = installed("de_DE.UTF-8")) {
    set_culture(*de);
    EXPECT_EQ(format_general(at("2024-02-29 08:00:00")), format_general(at("2024-02-29 08:00:00"), *de));
  }
  set_culture(before);
}

}  // namespace
}  // namespace sh
