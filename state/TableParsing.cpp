/*
 * The public readers look up a child or an attribute first and record a fault when it is absent;
 * the integer readers then hand the raw text to Number, which trims it, parses it and checks the
 * lower bound. Faults go through Fail, which writes fault_ only while it is empty, so a caller can
 * read several values in a row and still learn of the first that was wrong.
 */
#include "state/TableParsing.h"

#include <charconv>
#include <string_view>

namespace game {

void RowReader::Fail(int line, const std::string& what) {
  if (fault_.empty()) fault_ = source_ + ":" + std::to_string(line) + ": " + what;
}

int RowReader::Number(const std::string& what, const std::string& text, int line, int min) {
  std::string_view s = text;
  const auto space = [](char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  int v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // The parse must end exactly where the trimmed text ends: from_chars reads the 12 of "12a" and
  // the 3 of "3.5", and both are refused here. A value too large for an int comes back as an error
  // code, and a leading plus sign is not accepted.
  if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size()) {
    Fail(line, what + " '" + text + "' is not a whole number");
    return 0;
  }
  if (v < min) {
    Fail(line, what + " " + std::to_string(v) + " is below " + std::to_string(min));
    return 0;
  }
  return v;
}

std::string RowReader::Text(const char* child) {
  const sh::XmlNode c = node_.child(child);
  if (!c) {
    Fail(node_.line(), "<" + node_.name() + "> has no <" + child + ">");
    return {};
  }
  return c.text();
}

int RowReader::Int(const char* child, int min) {
  const sh::XmlNode c = node_.child(child);
  if (!c) {
    Fail(node_.line(), "<" + node_.name() + "> has no <" + child + ">");
    return 0;
  }
  return Number(child, c.text(), c.line(), min);
}

int RowReader::IntAttr(const char* attr, int min) {
  if (!node_.has_attr(attr)) {
    Fail(node_.line(), "<" + node_.name() + "> has no attribute \"" + attr + "\"");
    return 0;
  }
  return Number(attr, node_.attr(attr), node_.line(), min);
}

std::string RowReader::Attr(const char* attr) {
  if (!node_.has_attr(attr)) Fail(node_.line(), "<" + node_.name() + "> has no attribute \"" + attr + "\"");
  return node_.attr(attr);
}

}  // namespace game
