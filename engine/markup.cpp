/*
 * Splits label text into styled runs in one pass from left to right. parse_markup finds each pair
 * of brackets and gives its inside to State::apply, which changes the open styles; text between
 * tags gets the style State::now builds from them. Whatever apply refuses stays in the text, and
 * strip_markup joins the runs of the same parser, so both agree on what is a tag.
 */
#include "engine/markup.h"

#include <cstdlib>

namespace sh {
namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::string_view unquote(std::string_view s) {
  s = trim(s);
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) s = s.substr(1, s.size() - 2);
  return trim(s);
}

// "48" or "150%" (of `current`); false when it is neither or not positive.
bool parse_size(std::string_view s, float current, float& out) {
  s = unquote(s);
  bool percent = false;
  if (!s.empty() && s.back() == '%') {
    percent = true;
    s.remove_suffix(1);
  }
  if (s.empty()) return false;
  // strtof needs a terminated string, and stopping before its end rejects input such as 48px.
  const std::string copy(s);
  char* end = nullptr;
  const float v = std::strtof(copy.c_str(), &end);
  // The negated test also rejects NaN. The limit holds for the number written, so 10000% passes
  // and gives 4000 at a current size of 40.
  if (end != copy.c_str() + copy.size() || !(v > 0.f) || v > 10000.f) return false;
  out = percent ? current * v / 100.f : v;
  return true;
}

struct State {
  TextStyle base;
  // Stacks, so that a closing tag returns to the enclosing value; bold and italic need only a
  // depth.
  std::vector<Color> colors;
  std::vector<float> sizes;
  int bold = 0;
  int italic = 0;

  TextStyle now() const {
    TextStyle s = base;
    if (!colors.empty()) s.color = colors.back();
    if (!sizes.empty()) s.size = sizes.back();
    s.bold = base.bold || bold > 0;
    s.italic = base.italic || italic > 0;
    return s;
  }

  // Applies a tag (the text between the brackets); false when it is not one we know.
  bool apply(std::string_view tag) {
    if (tag == "b") return ++bold, true;
    if (tag == "i") return ++italic, true;
    // Stops at zero, so a stray closing tag does not cancel a later opening one.
    if (tag == "/b") return bold = bold > 0 ? bold - 1 : 0, true;
    if (tag == "/i") return italic = italic > 0 ? italic - 1 : 0, true;
    if (tag == "/color") {
      if (!colors.empty()) colors.pop_back();
      return true;
    }
    if (tag == "/size") {
      if (!sizes.empty()) sizes.pop_back();
      return true;
    }
    if (tag.substr(0, 6) == "color=") {
      const auto c = Color::parse(unquote(tag.substr(6)));
      if (!c) return false;
      colors.push_back(*c);
      return true;
    }
    if (tag.substr(0, 5) == "size=") {
      float v = 0;
      // Percentages build on the innermost open size: 150% of 40 is 60, and 50% inside it is 30.
      if (!parse_size(tag.substr(5), now().size, v)) return false;
      sizes.push_back(v);
      return true;
    }
    return false;
  }
};

}  // namespace

std::vector<TextRun> parse_markup(std::string_view text, const TextStyle& base) {
  std::vector<TextRun> runs;
  State st;
  st.base = base;
  auto add = [&](std::string_view piece) {
    if (piece.empty()) return;
    const TextStyle s = st.now();
    if (!runs.empty() && runs.back().style == s) {
      runs.back().text.append(piece);
    } else {
      runs.push_back({std::string(piece), s});
    }
  };
  size_t i = 0;
  while (i < text.size()) {
    const size_t lt = text.find('<', i);
    if (lt == std::string_view::npos) {
      add(text.substr(i));
      break;
    }
    add(text.substr(i, lt - i));
    const size_t gt = text.find('>', lt + 1);
    // A '<' opening another '<' before its '>' is plain text itself.
    const size_t next_lt = text.find('<', lt + 1);
    // apply comes last because it changes the state. On refusal only the '<' is emitted and the
    // scan resumes right behind it, so a real tag following a stray '<' is still read.
    if (gt == std::string_view::npos || (next_lt != std::string_view::npos && next_lt < gt) ||
        !st.apply(text.substr(lt + 1, gt - lt - 1))) {
      add(text.substr(lt, 1));
      i = lt + 1;
      continue;
    }
    i = gt + 1;
  }
  return runs;
}

std::string strip_markup(std::string_view text) {
  std::string out;
  for (const auto& r : parse_markup(text, TextStyle{})) out += r.text;
  return out;
}

}  // namespace sh
