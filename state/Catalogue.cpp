/*
 * Reads the catalogue text into three lists and answers questions about them by id, slot, level or
 * key. Parse does all the checking: it reads ingredients and side foods first, then the unlocks
 * that refer to them, and hands out a catalogue only when no fault was found. The lookups lean on
 * what it has established, above all that an item's id is its place in the list plus one and that
 * unlocks stand in level order. A default, empty catalogue is also valid, and the slot lookups and
 * FirstToArrive have number-based answers for it.
 */
#include "state/Catalogue.h"

#include <algorithm>
#include <set>

#include "platform/log.h"
#include "platform/resources.h"
#include "platform/xml.h"

namespace game {

namespace {

// Ingredients with ids 1 to this number need no unlock: Parse refuses an unlock for them, and the
// lists of ingredients in play start with them.
constexpr int kAlwaysOnCounter = 5;  // buns, patty, cheese, lettuce: there from level 1

// Reads attributes and remembers the first fault only. A failed read returns an empty text or 0
// and parsing goes on, so callers need not test each value, but they must look at `fault` before
// they trust any of them.
struct Reader {
  const std::string& source;
  std::string fault;

  bool Fail(const sh::XmlNode& node, const std::string& what) {
    if (fault.empty()) fault = source + ":" + std::to_string(node.line()) + ": " + what;
    return false;
  }
  std::string Text(const sh::XmlNode& node, const char* attr) {
    if (!node.has_attr(attr) || node.attr(attr).empty()) {
      Fail(node, "<" + node.name() + "> has no " + attr);
      return {};
    }
    return node.attr(attr);
  }
  int Int(const sh::XmlNode& node, const char* attr, int min) {
    const std::string text = Text(node, attr);
    if (text.empty()) return 0;
    // The six-digit limit keeps std::stoi from overflowing, and the digit test keeps it from
    // throwing. "007" reads as 7, while "-1", "+1" and "1234567" are refused before the minimum is
    // compared.
    if (text.size() > 6 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
        std::stoi(text) < min) {
      Fail(node, std::string(attr) + " \"" + text + "\" is not a whole number of at least " + std::to_string(min));
      return 0;
    }
    return std::stoi(text);
  }
  char Key(const sh::XmlNode& node, std::set<char>& used) {
    const std::string text = Text(node, "key");
    if (text.empty()) return 0;
    if (text.size() != 1) return Fail(node, "key \"" + text + "\" is not one character"), 0;
    // Ingredients and side foods share this set, so one key can never stand for two buttons.
    if (!used.insert(text[0]).second) return Fail(node, "key \"" + text + "\" is used twice"), 0;
    return text[0];
  }
};

// What an ingredient and a side food have alike: the id, which runs 1, 2, 3 ... in the order of
// the file (`before` of its kind came first), the name, a button no other of its kind has, a key.
template <typename Item>
void ReadItem(Reader& read, const sh::XmlNode& node, const std::string& what, size_t before, std::set<char>& keys,
              std::set<int>& slots, Item& item) {
  // Slots start at 0 and ids at 1. The checks below run only while no fault is known, since a
  // failed read has left a 0 that says nothing about order or duplicates. With three items of the
  // kind already read, the next id must be 4.
  item.id = read.Int(node, "id", 1);
  item.name = read.Text(node, "name");
  item.slot = read.Int(node, "slot", 0);
  item.key = read.Key(node, keys);
  if (read.fault.empty() && item.id != static_cast<int>(before) + 1)
    read.Fail(node, what + " " + std::to_string(item.id) + " out of order: ids run 1, 2, 3 ...");
  if (read.fault.empty() && !slots.insert(item.slot).second)
    read.Fail(node, what + " slot " + std::to_string(item.slot) + " is used twice");
}

}  // namespace

std::optional<Catalogue> Catalogue::Load(const sh::Resources& resources, std::string* error) {
  const auto text = resources.load_text("Catalogue/Catalogue");
  if (!text) {
    if (error) *error = "\"Catalogue/Catalogue\" could not be read";
    return std::nullopt;
  }
  return Parse(*text, resources.display_name("Catalogue/Catalogue"), error);
}

const Catalogue& Catalogue::Shipped() {
  // Read on first use and kept; a failed read is tried again at the next use (and logged
  // each time), so a caller before the resources are set up does not fix an empty one.
  static std::optional<Catalogue> shipped;
  // Static, so the reference returned after a failed read stays valid.
  static const Catalogue none;
  if (shipped) return *shipped;
  std::string error;
  shipped = Load(sh::resources(), &error);
  if (!shipped) {
    sh::log_error("the catalogue is refused: " + error);
    return none;
  }
  return *shipped;
}

std::optional<Catalogue> Catalogue::Parse(std::string_view text, const std::string& source, std::string* error) {
  std::string parse_error;
  const auto doc = sh::XmlDocument::parse(text, source, &parse_error);
  if (!doc) {
    if (error) *error = parse_error;
    return std::nullopt;
  }
  Reader read{source, {}};
  Catalogue out;
  std::set<char> keys;
  std::set<int> ingredient_slots, side_slots, levels;
  for (const sh::XmlNode& node : doc->select("/catalogue/ingredient")) {
    CatalogueIngredient i;
    ReadItem(read, node, "ingredient", out.ingredients_.size(), keys, ingredient_slots, i);
    i.order = read.Text(node, "order");
    i.counter = read.Text(node, "counter");
    out.ingredients_.push_back(i);
  }
  for (const sh::XmlNode& node : doc->select("/catalogue/side")) {
    CatalogueSide s;
    ReadItem(read, node, "side food", out.sides_.size(), keys, side_slots, s);
    s.sprite = read.Text(node, "sprite");
    out.sides_.push_back(s);
  }
  // Comes after both item lists are complete, because an unlock's id is checked against their
  // sizes.
  for (const sh::XmlNode& node : doc->select("/catalogue/unlock")) {
    CatalogueUnlock u;
    u.level = read.Int(node, "level", 1);
    const std::string kind = read.Text(node, "kind");
    u.item = read.Text(node, "item");
    if (kind == "ingredient" || kind == "side") {
      u.kind = kind == "ingredient" ? UnlockKind::Ingredient : UnlockKind::Side;
      // The same attribute is read twice: `item` keeps its text for messages and the duplicate
      // check, `id` its number for lookups.
      u.id = read.Int(node, "item", 1);
      // Ids run without gaps from 1, so comparing with the size is enough to know the item exists:
      // with 4 side foods, id 4 passes and 5 is refused.
      const int count = static_cast<int>(kind == "ingredient" ? out.ingredients_.size() : out.sides_.size());
      if (read.fault.empty() && u.id > count) read.Fail(node, "no " + kind + " " + u.item + " in the catalogue");
      if (read.fault.empty() && u.kind == UnlockKind::Ingredient && u.id <= kAlwaysOnCounter)
        read.Fail(node, "ingredient " + u.item + " is on the counter from the first level");
    } else if (kind == "boost" || kind == "power") {
      u.kind = kind == "boost" ? UnlockKind::Boost : UnlockKind::Power;
      u.picture = read.Text(node, "picture");
    } else if (!kind.empty()) {
      read.Fail(node, "kind \"" + kind + "\" is none of ingredient, side, boost, power");
    }
    if (read.fault.empty() && !levels.insert(u.level).second)
      read.Fail(node, "level " + std::to_string(u.level) + " brings two items");
    out.unlocks_.push_back(u);
  }
  if (read.fault.empty()) {
    // An item brought twice would leave its pop-up's twin announcing nothing new.
    std::set<std::pair<int, std::string>> seen;
    // The kind is part of the pair, so ingredient "7" and a power-up named "7" would not clash.
    for (const CatalogueUnlock& u : out.unlocks_)
      if (!seen.insert({static_cast<int>(u.kind), u.item}).second)
        read.fault = source + ": " + u.item + " is brought twice";
  }
  if (!read.fault.empty()) {
    if (error) *error = read.fault;
    return std::nullopt;
  }
  // The file may list unlocks in any order, but their numbers follow the levels: unlocks written
  // for levels 9 and 4 end up with level 4 as entry 0.
  std::stable_sort(out.unlocks_.begin(), out.unlocks_.end(),
                   [](const CatalogueUnlock& a, const CatalogueUnlock& b) { return a.level < b.level; });
  return out;
}

// "@coin" gives "ui/coin" in every world; "bun" in world 2 gives "world2/bun".
std::string WorldSprite(const std::string& sprite, int world) {
  if (!sprite.empty() && sprite[0] == '@') return "ui/" + sprite.substr(1);
  return "world" + std::to_string(world) + "/" + sprite;
}

std::string Catalogue::Picture(const CatalogueUnlock& unlock, int world) const {
  switch (unlock.kind) {
    case UnlockKind::Ingredient:
      // Parse has tied each id to its place, so id - 1 is the index. An unlock that belongs to a
      // larger catalogue makes at() throw.
      return WorldSprite(ingredients_.at(unlock.id - 1).counter, world);
    case UnlockKind::Side:
      return WorldSprite(sides_.at(unlock.id - 1).sprite, world);
    default:
      return WorldSprite(unlock.picture, world);
  }
}

CatalogueWorldPictures Catalogue::WorldPictures(int world) const {
  CatalogueWorldPictures out;
  for (const CatalogueIngredient& i : ingredients_) {
    out.order.push_back(WorldSprite(i.order, world));
    out.counter.push_back(WorldSprite(i.counter, world));
  }
  for (const CatalogueSide& side : sides_) out.sides.push_back(WorldSprite(side.sprite, world));
  // Goes through Picture, so these entries match what a single unlock is shown with.
  for (const CatalogueUnlock& u : unlocks_) out.unlocks.push_back(Picture(u, world));
  return out;
}

std::string Catalogue::Name(const CatalogueUnlock& unlock) const {
  switch (unlock.kind) {
    case UnlockKind::Ingredient:
      return ingredients_.at(unlock.id - 1).name;
    case UnlockKind::Side:
      return sides_.at(unlock.id - 1).name;
    default:
      return unlock.item;
  }
}

int Catalogue::SidesInPlay(int level) const {
  int n = 0;
  for (const CatalogueUnlock& u : unlocks_)
    if (u.kind == UnlockKind::Side && u.level <= level) ++n;
  return n;
}

std::vector<int> Catalogue::IngredientsInPlay(int level) const {
  std::vector<int> ids;
  for (const CatalogueIngredient& i : ingredients_)
    if (i.id <= kAlwaysOnCounter) ids.push_back(i.id);
  for (const CatalogueUnlock& u : unlocks_)
    if (u.kind == UnlockKind::Ingredient && u.level <= level) ids.push_back(u.id);
  // Unlocks were added in level order, which need not be id order: if level 4 brings 9 and level 6
  // brings 7, level 6 gives 1 to 5, 7, 9.
  std::sort(ids.begin(), ids.end());
  return ids;
}

std::vector<int> Catalogue::FirstToArrive(int count) const {
  std::vector<int> order;
  for (const CatalogueIngredient& i : ingredients_)
    if (i.id <= kAlwaysOnCounter) order.push_back(i.id);
  for (const CatalogueUnlock& u : unlocks_)
    if (u.kind == UnlockKind::Ingredient) order.push_back(u.id);
  for (const CatalogueIngredient& i : ingredients_)  // in the catalogue but brought by no level
    if (std::find(order.begin(), order.end(), i.id) == order.end()) order.push_back(i.id);
  // The list now holds each catalogue id, so size + 1 is the first unused number: 14 entries and a
  // count of 16 add 15 and 16.
  for (int id = static_cast<int>(order.size()) + 1; static_cast<int>(order.size()) < count; ++id) order.push_back(id);
  // Cut while still in order of arrival; sorting first would keep the lowest ids instead of the
  // earliest. If 9 is the first ingredient unlocked, a count of 6 gives 1 to 5 and 9. A negative
  // count gives an empty list.
  if (count < static_cast<int>(order.size())) order.resize(static_cast<size_t>(std::max(count, 0)));
  std::sort(order.begin(), order.end());
  return order;
}

namespace {

template <typename Item>
int SlotOf(const std::vector<Item>& items, int id) {
  for (const Item& i : items)
    if (i.id == id) return i.slot;
  return id - 1;
}

template <typename Item>
int IdAt(const std::vector<Item>& items, int slot) {
  // Parse refuses a slot used twice within a kind, so the first match is the only one.
  for (const Item& i : items)
    if (i.slot == slot) return i.id;
  return slot + 1;
}

}  // namespace

int Catalogue::IngredientSlot(int id) const { return SlotOf(ingredients_, id); }
int Catalogue::SideSlot(int id) const { return SlotOf(sides_, id); }
int Catalogue::IngredientAt(int slot) const { return IdAt(ingredients_, slot); }
int Catalogue::SideAt(int slot) const { return IdAt(sides_, slot); }

std::string Catalogue::ButtonOfKey(char key) const {
  // 0 is the key of an entry that was never given one, so it must not be looked up.
  if (key == 0) return {};
  for (const CatalogueIngredient& i : ingredients_)
    if (i.key == key) return "IngredientsHolder/#" + std::to_string(i.slot) + "/#0";
  for (const CatalogueSide& s : sides_)
    if (s.key == key) return "SideFoodsHolder/#" + std::to_string(s.slot) + "/#0";
  return {};
}

}  // namespace game
