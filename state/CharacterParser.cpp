/*
 * Fills a process-wide table of customer types from a text resource and serves its rows by number.
 * Loading goes from ParseResource to ParseText, which appends each row once all its values have
 * been read. A text that cannot be loaded or parsed is logged and leaves the table as it was.
 */
#include "state/CharacterParser.h"

#include "platform/log.h"
#include "platform/resources.h"
#include "state/TableParsing.h"

namespace game {

void CharacterParser::bind(sh::ClassBinder<CharacterParser>& b) {
  SH_OP(b, ParseXML);
  SH_STATE(b, ListOfCharacters);
}

void CharacterParser::ParseResource() {
  const auto text = sh::resources().load_text("Characters/Characters");
  if (!text) {
    sh::log_error("the customer table \"Characters/Characters\" could not be read; customers leave no tips");
    return;
  }
  ParseText(*text, sh::resources().display_name("Characters/Characters"));
}

void CharacterParser::ParseText(const std::string& text, const std::string& source) {
  std::string error;
  const auto doc = sh::XmlDocument::parse(text, source, &error);
  if (!doc) {
    sh::log_error("the customer table is not readable: " + error);
    return;
  }
  int type = 0;
  for (const sh::XmlNode& node : doc->select("/xml/character")) {
    RowReader read(node, source);
    CharacterStruct row;
    row.characterName = read.Attr("name");
    row.maxTip = read.Int("maxtip", 0);
    row.patience = read.Int("patience", 1);
    // One test covers the three reads above. Rows appended before the bad one stay in use.
    if (!read.ok()) {
      // Rows are customer types by their place, so nothing after a bad row can be used.
      sh::log_error(read.fault() + "; the customer table stops before customer type " + std::to_string(type));
      return;
    }
    ListOfCharacters.push_back(std::move(row));
    ++type;
  }
}

const CharacterStruct* CharacterParser::Row(int type) {
  // Types count from 0: with 8 rows, 7 is the last and 8 gives null.
  if (type < 0 || type >= static_cast<int>(ListOfCharacters.size())) return nullptr;
  // Points into the vector, so a later append can leave it dangling; do not keep it across a load.
  return &ListOfCharacters[static_cast<size_t>(type)];
}

}  // namespace game
