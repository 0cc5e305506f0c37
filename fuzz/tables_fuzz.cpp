// The level table, the customer table and the catalogue: the first byte picks the table,
// the rest is its XML text. Every row that is read must then be usable by the kitchen's
// lookups, and a catalogue that is accepted must answer every question the game asks it.
#include <string>

#include "fuzz/fuzz_support.h"
#include "state/Catalogue.h"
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
  } else if (data[0] & 2) {
    std::string error;
    if (const auto c = game::Catalogue::Parse(text, "Catalogue.xml", &error)) {
      for (const game::CatalogueUnlock& u : c->unlocks())
        for (int world = 1; world <= 3; ++world) {
          if (c->Picture(u, world).empty()) __builtin_trap();
          c->Name(u);
        }
      for (int level = 0; level <= 62; ++level) c->IngredientsInPlay(level);
      for (int key = 0; key < 256; ++key) c->ButtonOfKey(static_cast<char>(key));
    } else if (error.empty()) {
      __builtin_trap();  // a refusal always says why
    }
  } else {
    game::CharacterParser::ListOfCharacters.clear();
    game::CharacterParser::ParseText(text, "Characters.xml");
    for (int type = -1; type <= 30; ++type) game::CharacterParser::Row(type);
  }
  return 0;
}
