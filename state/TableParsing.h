// Shared reading of the game's two XML tables.
#pragma once

#include <string>

#include "platform/xml.h"

namespace game {

// Reads the values of one table element (a <level> or <character>) and keeps the first
// fault met, as "SOURCE:LINE: what is wrong", the line being the value's own. A value
// that is missing or wrong reads as 0 or empty; the caller tests ok() once at the end.
class RowReader {
 public:
  RowReader(const sh::XmlNode& node, const std::string& source) : node_(node), source_(source) {}

  // The whole text of the first child element `child`.
  std::string Text(const char* child);
  // The first child element `child` (or the attribute `attr`) as a decimal whole number
  // of at least `min`.
  int Int(const char* child, int min);
  int IntAttr(const char* attr, int min);
  // The attribute's value; a fault when it is absent.
  std::string Attr(const char* attr);

  bool ok() const { return fault_.empty(); }
  const std::string& fault() const { return fault_; }

 private:
  int Number(const std::string& what, const std::string& text, int line, int min);
  void Fail(int line, const std::string& what);

  const sh::XmlNode& node_;
  const std::string& source_;
  std::string fault_;
};

}  // namespace game
