// The catalogue of the counter's items and the levels' unlocks: the shipped one agrees with
// the level shapes and the keyboard, and a damaged one is refused with its line.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/shortcuts.h"
#include "state/Catalogue.h"
#include "state/LevelShape.h"
#include "state/MealLogEntry.h"
#include "tests/engine/harness.h"

namespace game {
namespace {

struct CatalogueTest : ::testing::Test {
  sh::test::Harness h;  // the engine's resources point at the shipped assets
};

TEST_F(CatalogueTest, ShippedCatalogueFillsTheCounterAsTheLevelsOpenIt) {
  const Catalogue& c = Catalogue::Shipped();
  ASSERT_EQ(static_cast<int>(c.ingredients().size()), kIngredientCount);
  ASSERT_EQ(static_cast<int>(c.sides().size()), kSideFoodCount);
  // What is in play after each level is what the level's shape puts on the counter.
  for (int level = 1; level <= 60; ++level) {
    const LevelShape shape = LevelModeShape(level);
    EXPECT_EQ(static_cast<int>(c.IngredientsInPlay(level).size()), shape.unlockedIngredients) << level;
    int sides = 0;
    for (const CatalogueUnlock& u : c.unlocks())
      if (u.kind == UnlockKind::Side && u.level <= level) ++sides;
    EXPECT_EQ(sides, shape.unlockedSideFoods) << level;
  }
  // Every counter place serves one item of its kind: the slots are the places 0 .. n-1.
  std::vector<int> places, side_places;
  for (const CatalogueIngredient& i : c.ingredients()) places.push_back(i.slot);
  for (const CatalogueSide& s : c.sides()) side_places.push_back(s.slot);
  std::sort(places.begin(), places.end());
  std::sort(side_places.begin(), side_places.end());
  for (int k = 0; k < kIngredientCount; ++k) EXPECT_EQ(places[static_cast<size_t>(k)], k);
  for (int k = 0; k < kSideFoodCount; ++k) EXPECT_EQ(side_places[static_cast<size_t>(k)], k);
  // Every item's key taps its own button, and nothing else on the counter.
  for (const CatalogueIngredient& i : c.ingredients())
    EXPECT_EQ(ShortcutButton(i.key), "IngredientsHolder/#" + std::to_string(i.slot) + "/#0") << i.name;
  for (const CatalogueSide& s : c.sides())
    EXPECT_EQ(ShortcutButton(s.key), "SideFoodsHolder/#" + std::to_string(s.slot) + "/#0") << s.name;
  EXPECT_EQ(ShortcutButton('z'), "");
}

const char* const kCounter =
    "<ingredient id='1' name='A' slot='0' key='1' order='ing/01' counter='counter/01'/>"
    "<ingredient id='2' name='B' slot='1' key='2' order='ing/02' counter='counter/02'/>"
    "<ingredient id='3' name='C' slot='2' key='3' order='ing/03' counter='counter/03'/>"
    "<ingredient id='4' name='D' slot='3' key='4' order='ing/04' counter='counter/04'/>"
    "<ingredient id='5' name='E' slot='4' key='5' order='ing/05' counter='counter/05'/>"
    "<ingredient id='6' name='F' slot='5' key='6' order='ing/06' counter='counter/06'/>"
    "<ingredient id='7' name='G' slot='6' key='7' order='ing/07' counter='counter/07'/>"
    "<side id='1' name='Fries' slot='0' key='a' sprite='side/1'/>";

std::optional<Catalogue> Read(const std::string& rest, std::string* error) {
  return Catalogue::Parse(std::string("<catalogue>\n") + kCounter + "\n" + rest + "\n</catalogue>", "C.xml", error);
}

TEST_F(CatalogueTest, IngredientsOpenInTheOrderOfTheirLevelsNotOfTheirIds) {
  std::string error;
  const auto c = Read(
      "<unlock level='9' kind='ingredient' item='6'/><unlock level='4' kind='ingredient' item='7'/>"
      "<unlock level='6' kind='boost' item='Hints' picture='@boost_hints'/>",
      &error);
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(c->IngredientsInPlay(3), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(c->IngredientsInPlay(4), (std::vector<int>{1, 2, 3, 4, 5, 7}));
  EXPECT_EQ(c->IngredientsInPlay(9), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  // The saved count of what has arrived names the same ids, past the catalogue's too.
  EXPECT_EQ(c->FirstToArrive(5), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(c->FirstToArrive(6), (std::vector<int>{1, 2, 3, 4, 5, 7}));
  EXPECT_EQ(c->FirstToArrive(9), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(Catalogue{}.FirstToArrive(3), (std::vector<int>{1, 2, 3}));
  // Unlock numbers follow the levels; each pop-up's picture is its own item's.
  ASSERT_EQ(c->unlocks().size(), 3u);
  EXPECT_EQ(c->Picture(c->unlocks()[0], 2), "world2/counter/07");
  EXPECT_EQ(c->Picture(c->unlocks()[1], 2), "ui/boost_hints");
  EXPECT_EQ(c->Name(c->unlocks()[2]), "F");
}

TEST_F(CatalogueTest, ADamagedCatalogueIsRefusedWithItsLine) {
  struct Case {
    const char* rest;
    const char* fault;
  } cases[] = {
      {"<unlock level='8' kind='ingredient' item='9'/>", "C.xml:3: no ingredient 9"},
      {"<unlock level='8' kind='side' item='2'/>", "C.xml:3: no side 2"},
      {"<unlock level='8' kind='ingredient' item='3'/>", "C.xml:3: ingredient 3 is on the counter from the first"},
      {"<unlock level='8' kind='ingredient' item='6'/>\n<unlock level='8' kind='ingredient' item='7'/>",
       "C.xml:4: level 8 brings two items"},
      {"<unlock level='8' kind='ingredient' item='6'/>\n<unlock level='9' kind='ingredient' item='6'/>",
       "6 is brought twice"},
      {"<unlock level='8' kind='hat' item='x'/>", "C.xml:3: kind \"hat\" is none of"},
      {"<unlock level='8' kind='boost' item='Hints'/>", "C.xml:3: <unlock> has no picture"},
      {"<unlock level='x' kind='boost' item='Hints' picture='@h'/>", "C.xml:3: level \"x\" is not a whole number"},
      {"<side id='2' name='Soda' slot='1' key='a' sprite='side/2'/>", "C.xml:3: key \"a\" is used twice"},
      {"<side id='3' name='Soda' slot='1' key='s' sprite='side/2'/>", "C.xml:3: side food 3 out of order"},
      {"<side id='2' name='Soda' slot='0' key='s' sprite='side/2'/>", "C.xml:3: side food slot 0 is used twice"},
  };
  for (const Case& k : cases) {
    std::string error;
    EXPECT_FALSE(Read(k.rest, &error)) << k.rest;
    EXPECT_NE(error.find(k.fault), std::string::npos) << k.rest << "\n gave: " << error;
  }
  std::string error;
  EXPECT_FALSE(Catalogue::Parse("<catalogue><ingredient", "C.xml", &error));
  EXPECT_NE(error.find("C.xml:1"), std::string::npos) << error;
}

// The championship's undo reads the tray's log through these: an ingredient past the 14th
// must still come off as a layer, and only the four side foods' codes as side foods.
TEST(MealLog, EveryIngredientIsALayerAndOnlyTheSideFoodsAreSides) {
  struct Case {
    int code;
    bool layer, side;
    int side_index;
  } cases[] = {{1, true, false, 0},  {14, true, false, 0}, {15, true, false, 0},  {19, true, false, 0},
               {20, false, true, 0}, {23, false, true, 3}, {24, false, false, 0}, {0, false, false, 0}};
  for (const Case& c : cases) {
    const MealLogEntry e{c.code};
    EXPECT_EQ(e.is_layer(), c.layer) << c.code;
    EXPECT_EQ(e.is_side(), c.side) << c.code;
    if (c.side) {
      EXPECT_EQ(e.side_index(), c.side_index) << c.code;
    }
  }
  for (int i = 0; i < kSideFoodCount; ++i) EXPECT_EQ(MealLogEntry::Side(i).side_index(), i);
}

}  // namespace
}  // namespace game
