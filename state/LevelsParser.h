// The level table: for each level its coin goal and what it unlocks, with the unlock
// title and message of each world. Read from the text resource "Levels/Levels" when the
// loader starts; kept for the whole process. A row serves the level of its "number" in
// any world, wherever it stands in the file.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"

namespace game {

struct LevelStruct {
  int levelNumber = 0;
  int levelGoal = 0;
  int levelUnlockedItem = 0;
  std::string levelUnlockedTitleWorld1;
  std::string levelUnlockedMessageWorld1;
  std::string levelUnlockedTitleWorld2;
  std::string levelUnlockedMessageWorld2;
  std::string levelUnlockedTitleWorld3;
  std::string levelUnlockedMessageWorld3;
};

class LevelsParser : public sh::Component {
 public:
  SH_COMPONENT(LevelsParser)
  static void bind(sh::ClassBinder<LevelsParser>& b);

  void start() override { ParseXML(); }
  // Appends one row per <level> of the resource. A row that lacks a value, has one that
  // is not a whole number, a number or goal below 1 or an unlocked item below 0, and
  // both rows of a number given twice, are left out with an error naming the file and
  // line: that level then cannot be played. Levels 1 to 60 without a row are named too.
  void ParseXML() { ParseResource(); }
  // Reads the shipped resource into the table.
  static void ParseResource();
  // Appends the rows of an XML text (the resource's contents); used by ParseXML.
  static void ParseText(const std::string& text, const std::string& source);

  // The row whose number is `level`, or null when the table has no usable one.
  static const LevelStruct* Row(int level);

  static inline std::vector<LevelStruct> ListOfLevels;
};

}  // namespace game
