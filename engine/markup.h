// The text markup of labels, read into styled runs for the desktop's text renderer.
//
// Known tags: <color=NAME>, <color=#rrggbb[aa]> (any form Color::parse takes, quotes
// allowed), <size=N> (canvas pixels) or <size=N%> (of the size around it), <b>, <i>,
// each closed by </color>, </size>, </b>, </i>. A closing tag with nothing open is
// dropped. Anything else between angle brackets (an unknown tag, a colour that does not
// parse, a lone '<') stays in the text as written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace sh {

struct TextStyle {
  Color color{1, 1, 1, 1};
  float size = 40.f;  // canvas pixels
  bool bold = false;
  bool italic = false;
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct TextRun {
  std::string text;  // may hold '\n'
  TextStyle style;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Runs in reading order; neighbours with the same style are merged, empty runs dropped.
std::vector<TextRun> parse_markup(std::string_view text, const TextStyle& base);

// The text without its tags (what parse_markup's runs spell, joined).
std::string strip_markup(std::string_view text);

}  // namespace sh
