#include "state/CharacterParser.h"

#include "platform/log.h"
#include "platform/resources.h"
#include "state/TableParsing.h"

namespace game {

void CharacterParser::bind(sh::ClassBinder<CharacterParser>& b) { b.op("ParseXML", &CharacterParser::ParseXML); }

void CharacterParser::ParseResource() {
  const auto text = sh::resources().load_text("Characters/Characters");
  if (!text) {
    sh::log_error("the customer table \"Characters/Characters\" could not be read; customers leave no tips");
    return;
  }
  ParseText(*text, "Characters/Characters");
}

void CharacterParser::ParseText(const std::string& text, const std::string& source) {
  std::string error;
  const auto doc = sh::XmlDocument::parse(text, source, &error);
  if (!doc) {
    sh::log_error("the customer table is not readable: " + error);
    return;
  }
  int index = 0;
  for (const sh::XmlNode& node : doc->select("/xml/character")) {
    ++index;
    const auto tip = ChildInt(node, "maxtip");
    const auto patience = ChildInt(node, "patience");
    if (!node.has_attr("name") || !tip || !patience) {
      sh::log_error(source + ": character element " + std::to_string(index) +
                    " lacks its name, maxtip or patience; the table stops before it");
      return;
    }
    ListOfCharacters.push_back({node.attr("name"), *tip, *patience});
  }
}

const CharacterStruct* CharacterParser::Row(int type) {
  if (type < 0 || type >= static_cast<int>(ListOfCharacters.size())) return nullptr;
  return &ListOfCharacters[static_cast<size_t>(type)];
}

}  // namespace game
