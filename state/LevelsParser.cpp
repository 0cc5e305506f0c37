#include "state/LevelsParser.h"

#include <charconv>

#include "platform/log.h"
#include "platform/resources.h"
#include "state/TableParsing.h"

namespace game {

void LevelsParser::bind(sh::ClassBinder<LevelsParser>& b) { b.op("ParseXML", &LevelsParser::ParseXML); }

void LevelsParser::ParseResource() {
  const auto text = sh::resources().load_text("Levels/Levels");
  if (!text) {
    sh::log_error("the level table \"Levels/Levels\" could not be read; no level can be set up");
    return;
  }
  ParseText(*text, "Levels/Levels");
}

void LevelsParser::ParseText(const std::string& text, const std::string& source) {
  std::string error;
  const auto doc = sh::XmlDocument::parse(text, source, &error);
  if (!doc) {
    sh::log_error("the level table is not readable: " + error);
    return;
  }
  int index = 0;
  for (const sh::XmlNode& node : doc->select("/xml/level")) {
    ++index;
    LevelStruct row;
    std::optional<int> number;
    if (node.has_attr("number")) {
      const std::string text = node.attr("number");
      int v = 0;
      auto r = std::from_chars(text.data(), text.data() + text.size(), v);
      if (!text.empty() && r.ec == std::errc() && r.ptr == text.data() + text.size()) number = v;
    }
    const auto goal = ChildInt(node, "goal");
    const auto item = ChildInt(node, "unlockedItem");
    const char* names[] = {"unlockedTitleWorld1", "unlockedMessageWorld1", "unlockedTitleWorld2",
                           "unlockedMessageWorld2", "unlockedTitleWorld3", "unlockedMessageWorld3"};
    std::string* fields[] = {&row.levelUnlockedTitleWorld1, &row.levelUnlockedMessageWorld1,
                             &row.levelUnlockedTitleWorld2, &row.levelUnlockedMessageWorld2,
                             &row.levelUnlockedTitleWorld3, &row.levelUnlockedMessageWorld3};
    bool texts_ok = true;
    for (int i = 0; i < 6; ++i) {
      const auto t = ChildText(node, names[i]);
      if (!t) texts_ok = false;
      else *fields[i] = *t;
    }
    if (!number || !goal || !item || !texts_ok) {
      sh::log_error(source + ": level element " + std::to_string(index) +
                    " lacks its number, goal, unlocked item or an unlock text; the table stops before it");
      return;
    }
    row.levelNumber = *number;
    row.levelGoal = *goal;
    row.levelUnlockedItem = *item;
    ListOfLevels.push_back(std::move(row));
  }
}

const LevelStruct* LevelsParser::Row(int level) {
  if (level < 1 || level > static_cast<int>(ListOfLevels.size())) return nullptr;
  return &ListOfLevels[static_cast<size_t>(level - 1)];
}

}  // namespace game
