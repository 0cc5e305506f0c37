/*
 * Checks how text becomes a Color and how a Color is written back. parse gives an optional-like
 * result, tested before it is used where refusal is possible, and to_hex answers eight lower-case
 * digits. Tables of accepted and refused text cover words and digit counts, and a sweep covers the
 * byte values.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/types.h"

namespace sh {
namespace {

TEST(Color, ParsesColourWordsAndHex) {
  struct Case {
    const char* text;
    const char* hex;
  };
  const Case cases[] = {
      {"aqua", "#00ffffff"},    {"black", "#000000ff"},    {"blue", "#0000ffff"},      {"brown", "#a52a2aff"},
      {"cyan", "#00ffffff"},    {"darkblue", "#0000a0ff"}, {"fuchsia", "#ff00ffff"},   {"green", "#008000ff"},
      {"grey", "#808080ff"},    {"gray", "#808080ff"},     {"lightblue", "#add8e6ff"}, {"lime", "#00ff00ff"},
      {"magenta", "#ff00ffff"}, {"maroon", "#800000ff"},   {"navy", "#000080ff"},      {"olive", "#808000ff"},
      {"orange", "#ffa500ff"},  {"purple", "#800080ff"},   {"red", "#ff0000ff"},       {"silver", "#c0c0c0ff"},
      {"teal", "#008080ff"},    {"white", "#ffffffff"},    {"yellow", "#ffff00ff"},    {"RED", "#ff0000ff"},
      {" lime ", "#00ff00ff"},  {"#12ab34", "#12ab34ff"},  {"#12AB34CD", "#12ab34cd"}, {"#00000000", "#00000000"},
      {"#f80", "#ff8800ff"},    {"#f808", "#ff880088"},
  };
  for (const Case& c : cases) {
    const auto color = Color::parse(c.text);
    ASSERT_TRUE(color) << c.text;
    EXPECT_EQ(color->to_hex(), c.hex) << c.text;
  }
  EXPECT_EQ(Color::parse("#ff0000"), Color::rgba8(255, 0, 0));
}

TEST(Color, RejectsOtherText) {
  for (const char* text : {"", "#", "#12", "#12345", "#1234567", "#123456789", "#gg0000", "redd", "re d", "ff0000",
                           "#ff00 00", "lightblu", "rgb(1,2,3)"})
    EXPECT_FALSE(Color::parse(text)) << '"' << text << '"';
}

TEST(Color, ToHexRoundsAndClamps) {
  // Half of 255 is 127.5, which must round up to 128, written 80; truncating would give 7f.
  EXPECT_EQ((Color{0.5f, 0.f, 1.f, 1.f}).to_hex(), "#8000ffff");
  // -1 clamps to 00 and 2 to ff, while 0.2 * 255 = 51 is written 33.
  EXPECT_EQ((Color{-1.f, 2.f, 0.2f, 0.f}).to_hex(), "#00ff3300");
  // Every byte value survives parse -> to_hex.
  const char* digits = "0123456789abcdef";
  // Splits v into its high and low digit: 171 is 10 * 16 + 11, so byte is "ab" and hex
  // "#ab00abab".
  for (int v = 0; v < 256; ++v) {
    const std::string byte{digits[v / 16], digits[v % 16]};
    const std::string hex = "#" + byte + "00" + byte + byte;
    EXPECT_EQ(Color::parse(hex)->to_hex(), hex);
  }
}

}  // namespace
}  // namespace sh
