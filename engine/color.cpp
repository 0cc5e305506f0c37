/*
 * Turns colour text into Color values and back into hex. Text that starts with # is read digit by
 * digit and other text is looked up in a table of names; both ways end in rgba8 with channels from
 * 0 to 255, or in an empty result when nothing fits. Writing clamps and rounds the channels to
 * bytes, so to_hex gives the eight-digit form that parse accepts.
 */
#include "platform/types.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace sh {
namespace {

struct NamedColor {
  std::string_view name;
  uint32_t rgb;
};

// The colour words of the text markup, with the values rich text uses for them.
constexpr std::array<NamedColor, 23> kNamedColors = {{
    {"aqua", 0x00ffff},      {"black", 0x000000},   {"blue", 0x0000ff},    {"brown", 0xa52a2a},  {"cyan", 0x00ffff},
    {"darkblue", 0x0000a0},  {"fuchsia", 0xff00ff}, {"green", 0x008000},   {"grey", 0x808080},   {"gray", 0x808080},
    {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},    {"magenta", 0xff00ff}, {"maroon", 0x800000}, {"navy", 0x000080},
    {"olive", 0x808000},     {"orange", 0xffa500},  {"purple", 0x800080},  {"red", 0xff0000},    {"silver", 0xc0c0c0},
    {"teal", 0x008080},      {"white", 0xffffff},   {"yellow", 0xffff00},
}};

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// ASCII letters only, so the result does not depend on the locale.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Sizes are compared first because std::equal takes b's length on trust.
bool equals_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

// 0..255, rounded; NaN counts as 0.
int channel8(float v) {
  if (!(v > 0.f)) return 0;
  // Anything above 1 is cut to 255; 0.5 gives 127.5, which rounds to 128.
  return static_cast<int>(std::lround(std::min(v, 1.f) * 255.f));
}

}  // namespace

std::optional<Color> Color::parse(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;

  if (text.front() == '#') {
    const std::string_view digits = text.substr(1);
    std::array<int, 8> d{};
    // Must come before the loop, which would otherwise write past the eight slots of d.
    if (digits.size() > d.size()) return std::nullopt;
    for (size_t i = 0; i < digits.size(); ++i)
      if ((d[i] = hex_digit(digits[i])) < 0) return std::nullopt;
    switch (digits.size()) {
      case 3:  // #rgb: each digit doubled
        // 17 is 0x11, so the digit f becomes 255 and 8 becomes 136 (0x88).
        return rgba8(d[0] * 17, d[1] * 17, d[2] * 17);
      case 4:  // #rgba
        return rgba8(d[0] * 17, d[1] * 17, d[2] * 17, d[3] * 17);
      case 6:
        return rgba8(d[0] * 16 + d[1], d[2] * 16 + d[3], d[4] * 16 + d[5]);
      case 8:
        return rgba8(d[0] * 16 + d[1], d[2] * 16 + d[3], d[4] * 16 + d[5], d[6] * 16 + d[7]);
      default:
        // A lone #, or 1, 2, 5 or 7 digits.
        return std::nullopt;
    }
  }

  for (const NamedColor& c : kNamedColors) {
    if (!equals_ignoring_case(text, c.name)) continue;
    // For orange, 0xffa500, this gives 255, 165 and 0.
    return rgba8(static_cast<int>(c.rgb >> 16), static_cast<int>((c.rgb >> 8) & 0xff), static_cast<int>(c.rgb & 0xff));
  }
  return std::nullopt;
}

std::string Color::to_hex() const {
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", channel8(r), channel8(g), channel8(b), channel8(a));
  return buf;
}

}  // namespace sh
