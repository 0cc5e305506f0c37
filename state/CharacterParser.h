// The customer table: for each customer type its name, the tip it leaves and a patience
// value. Read from the text resource "Characters/Characters" when the loader starts;
// kept for the whole process. Row t is customer type t.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"

namespace game {

struct CharacterStruct {
  std::string characterName;
  int maxTip = 0;
  int patience = 0;
};

class CharacterParser : public sh::Component {
 public:
  SH_COMPONENT(CharacterParser)
  static void bind(sh::ClassBinder<CharacterParser>& b);

  void start() override { ParseXML(); }
  // Appends one row per <character> of the resource, stopping with an error naming the
  // file and line at a row that lacks a value, or whose tip is below 0 or patience
  // below 1.
  void ParseXML() { ParseResource(); }
  // Reads the shipped resource into the table.
  static void ParseResource();
  static void ParseText(const std::string& text, const std::string& source);
  // The row of customer type `type`, or null when the table has none.
  static const CharacterStruct* Row(int type);

  static inline std::vector<CharacterStruct> ListOfCharacters;
};

}  // namespace game
