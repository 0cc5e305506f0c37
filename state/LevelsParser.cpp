#include "state/LevelsParser.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/log.h"
#include "platform/resources.h"
#include "state/GlobalVariables.h"
#include "state/TableParsing.h"

namespace game {

void LevelsParser::bind(sh::ClassBinder<LevelsParser>& b) {
  SH_OP(b, ParseXML);
  SH_STATE(b, ListOfLevels);
}

void LevelsParser::ParseResource() {
  const auto text = sh::resources().load_text("Levels/Levels");
  if (!text) {
    sh::log_error("the level table \"Levels/Levels\" could not be read; no level can be set up");
    return;
  }
  ParseText(*text, sh::resources().display_name("Levels/Levels"));
}

void LevelsParser::ParseText(const std::string& text, const std::string& source) {
  std::string error;
  const auto doc = sh::XmlDocument::parse(text, source, &error);
  if (!doc) {
    sh::log_error("the level table is not readable: " + error);
    return;
  }
  const char* names[] = {"unlockedTitleWorld1",   "unlockedMessageWorld1", "unlockedTitleWorld2",
                         "unlockedMessageWorld2", "unlockedTitleWorld3",   "unlockedMessageWorld3"};
  std::vector<LevelStruct> rows;
  std::map<int, int> line_of;  // level number -> line of its first row
  std::set<int> refused;       // numbers whose rows are wrong or given twice
  for (const sh::XmlNode& node : doc->select("/xml/level")) {
    RowReader read(node, source);
    LevelStruct row;
    row.levelNumber = read.IntAttr("number", 1);
    row.levelGoal = read.Int("goal", 1);
    row.levelUnlockedItem = read.Int("unlockedItem", 0);
    std::string* fields[] = {&row.levelUnlockedTitleWorld1, &row.levelUnlockedMessageWorld1,
                             &row.levelUnlockedTitleWorld2, &row.levelUnlockedMessageWorld2,
                             &row.levelUnlockedTitleWorld3, &row.levelUnlockedMessageWorld3};
    for (int i = 0; i < 6; ++i) *fields[i] = read.Text(names[i]);
    const std::string number_text = node.attr("number");
    if (!read.ok()) {
      // The row's own number, if it has one, so that level is refused rather than missing.
      RowReader number_only(node, source);
      const int n = number_only.IntAttr("number", 1);
      if (number_only.ok()) {
        refused.insert(n);
        sh::log_error(read.fault() + "; level " + std::to_string(n) + " cannot be played");
      } else {
        sh::log_error(read.fault() + "; the row is left out");
      }
      continue;
    }
    if (row.levelNumber > GlobalVariables::kLevelsPerWorld) {
      sh::log_error(source + ":" + std::to_string(node.line()) + ": level " + std::to_string(row.levelNumber) +
                    " is past the last level of a world (" + std::to_string(GlobalVariables::kLevelsPerWorld) +
                    "); the row is left out");
      continue;
    }
    if (auto seen = line_of.find(row.levelNumber); seen != line_of.end()) {
      sh::log_error(source + ":" + std::to_string(node.line()) + ": level " + std::to_string(row.levelNumber) +
                    " is given twice (also on line " + std::to_string(seen->second) + "); level " +
                    std::to_string(row.levelNumber) + " cannot be played");
      refused.insert(row.levelNumber);
      continue;
    }
    line_of[row.levelNumber] = node.line();
    rows.push_back(std::move(row));
  }
  // Levels the table does not name: a gap would otherwise go unnoticed until the level
  // is chosen.
  const int last = GlobalVariables::kLevelsPerWorld;
  for (int n = 1; n <= last; ++n) {
    if (line_of.count(n) || refused.count(n)) continue;
    int m = n;
    while (m + 1 <= last && !line_of.count(m + 1) && !refused.count(m + 1)) ++m;
    sh::log_error(source + ": no row for " +
                  (m == n ? "level " + std::to_string(n) : "levels " + std::to_string(n) + " to " + std::to_string(m)) +
                  "; " + (m == n ? "it cannot" : "they cannot") + " be played");
    n = m;
  }
  for (LevelStruct& row : rows)
    if (!refused.count(row.levelNumber)) ListOfLevels.push_back(std::move(row));
}

const LevelStruct* LevelsParser::Row(int level) {
  // By the level's number, not its place: a missing or misplaced row must not shift the
  // levels after it. The first row of a number wins, so a later load changes nothing.
  for (const LevelStruct& row : ListOfLevels)
    if (row.levelNumber == level) return &row;
  return nullptr;
}

}  // namespace game
