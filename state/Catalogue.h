// What the counter holds and what each level brings, read from the text resource
// "Catalogue/Catalogue": each ingredient and side food with its id, name, pictures (a path
// inside each world's folder, or "@name" for the one picture ui/name), its button on the
// counter and its keyboard key, and each level's unlock with its kind and item. The level
// table and the kitchen scene are written from the same file; the game reads it for the
// keyboard and the tests tie the scene and the tables to it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sh {
class Resources;
}

namespace game {

// The counter as shipped: the catalogue holds exactly these (a test keeps them together).
inline constexpr int kIngredientCount = 14;
inline constexpr int kSideFoodCount = 4;

struct CatalogueIngredient {
  int id = 0;           // its order number, 1..
  std::string name;     // as the unlock pop-up names it
  int slot = 0;         // its button: IngredientsHolder/#slot
  char key = 0;         // its keyboard shortcut
  std::string order;    // its picture in an order bubble
  std::string counter;  // its button's picture and its layer on the tray
};

struct CatalogueSide {
  int id = 0;
  std::string name;
  int slot = 0;  // SideFoodsHolder/#slot
  char key = 0;
  std::string sprite;
};

enum class UnlockKind { Ingredient, Side, Boost, Power };

struct CatalogueUnlock {
  int level = 0;
  UnlockKind kind = UnlockKind::Boost;
  int id = 0;           // an ingredient's or side food's id; 0 for a boost or power-up
  std::string item;     // the boost's or power-up's name; the id's text otherwise
  std::string picture;  // a boost's or power-up's own picture (an item's comes from it)
};

// A world's pictures of what the counter holds, in id order (unlocks in level order), as
// sprite names of that world: what the kitchen dresses the counter, the order bubble, the
// tray and the unlock pop-up with.
struct CatalogueWorldPictures {
  std::vector<std::string> order;    // each ingredient in an order bubble
  std::vector<std::string> counter;  // each ingredient's button and layer on the tray
  std::vector<std::string> sides;    // each side food
  std::vector<std::string> unlocks;  // each unlock pop-up (unlock number n is entry n - 1)
};

class Catalogue {
 public:
  // The shipped catalogue from the running game's resources, read once; empty (with an
  // error logged) when unreadable.
  static const Catalogue& Shipped();
  // The catalogue of an assets folder's resources; empty with the reason in *error.
  static std::optional<Catalogue> Load(const sh::Resources& resources, std::string* error);
  // Reads a catalogue text. A fault (ids not running 1.., an unlock of an unknown item,
  // a level given twice, a key used twice, a missing value) refuses the whole text with
  // "SOURCE:LINE: what is wrong" in *error.
  static std::optional<Catalogue> Parse(std::string_view text, const std::string& source, std::string* error);

  const std::vector<CatalogueIngredient>& ingredients() const { return ingredients_; }
  const std::vector<CatalogueSide>& sides() const { return sides_; }
  // In level order; unlock item number n (the level table's unlockedItem) is entry n - 1.
  const std::vector<CatalogueUnlock>& unlocks() const { return unlocks_; }

  // The unlock pop-up's picture in world 1, 2 or 3: an ingredient's counter picture, a
  // side food's own, a boost's or power-up's named one.
  std::string Picture(const CatalogueUnlock& unlock, int world) const;
  // Every picture list of world 1, 2 or 3.
  CatalogueWorldPictures WorldPictures(int world) const;
  // What the unlock brings, by name.
  std::string Name(const CatalogueUnlock& unlock) const;
  // The ids of the ingredients on the counter after `level` of a world: the first five and
  // those whose unlock level has been reached. Unlocks need not follow the id order.
  std::vector<int> IngredientsInPlay(int level) const;
  // How many side foods are on the counter after `level`: those whose unlock level has been
  // reached (side foods open in id order).
  int SidesInPlay(int level) const;

  // The first `count` ingredients to arrive on the counter, by id: the five there from the
  // first level, then the others in the order of the levels that bring them. What the
  // saved "numberOfUnlockedIngredients" counts; ids past the catalogue's follow in number
  // order (an empty catalogue gives 1..count).
  std::vector<int> FirstToArrive(int count) const;

  // The place on the counter (the child of IngredientsHolder, of SideFoodsHolder) of
  // ingredient or side food `id`: its slot; an id the catalogue does not hold keeps its
  // number's place, id - 1.
  int IngredientSlot(int id) const;
  int SideSlot(int id) const;
  // What the button at counter place `slot` serves: its id, or the place's number (slot + 1)
  // when no entry of the catalogue has that slot.
  int IngredientAt(int slot) const;
  int SideAt(int slot) const;

  // The counter button a key taps ("IngredientsHolder/#3/#0"), empty for no such key.
  std::string ButtonOfKey(char key) const;

 private:
  std::vector<CatalogueIngredient> ingredients_;
  std::vector<CatalogueSide> sides_;
  std::vector<CatalogueUnlock> unlocks_;
};

// A catalogue sprite as the sprite name it has in world 1, 2 or 3.
std::string WorldSprite(const std::string& sprite, int world);

}  // namespace game
