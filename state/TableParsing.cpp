#include "state/TableParsing.h"

#include <charconv>

namespace game {

std::optional<std::string> ChildText(const sh::XmlNode& node, const char* name) {
  const sh::XmlNode child = node.child(name);
  if (!child) return std::nullopt;
  return child.text();
}

std::optional<int> ChildInt(const sh::XmlNode& node, const char* name) {
  const auto text = ChildText(node, name);
  if (!text) return std::nullopt;
  std::string_view s = *text;
  while (!s.empty() && (s.front() == ' ' || s.front() == '\n' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  int v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace game
