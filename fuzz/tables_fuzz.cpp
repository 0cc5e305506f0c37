// The level table and the customer table: the first byte picks the table, the rest is its
// XML text. Every row that is read must then be usable by the kitchen's lookups.
#include <string>

#include "fuzz/fuzz_support.h"
#include "state/CharacterParser.h"
#include "state/LevelsParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 256 * 1024) return -1;
  fuzz::engine();
  const std::string text = fuzz::text_of(data + 1, size - 1);
  if (data[0] & 1) {
    game::LevelsParser::ListOfLevels.clear();
    game::LevelsParser::ParseText(text, "Levels.xml");
    for (int level = -1; level <= 62; ++level) game::LevelsParser::Row(level);
  } else {
    game::CharacterParser::ListOfCharacters.clear();
    game::CharacterParser::ParseText(text, "Characters.xml");
    for (int type = -1; type <= 30; ++type) game::CharacterParser::Row(type);
  }
  return 0;
}
