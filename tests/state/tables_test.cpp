// The level table and the customer table: the shipped data and the reading rules.
#include <gtest/gtest.h>

#include <set>

#include "state/Catalogue.h"
#include "state/CharacterParser.h"
#include "state/LevelsParser.h"
#include "tests/engine/harness.h"
#include "tests/support/game_reset.h"

namespace game {
namespace {

using sh::test::Harness;

// The parsers append to class-level lists that outlive a test, so the fields are reset on both
// sides of each case: before it, to start from nothing, and after it, so that no rows reach a
// later test.
struct Tables : ::testing::Test {
  void SetUp() override { test::ResetGameClassFields(); }
  void TearDown() override { SetUp(); }
  Harness h;  // the engine's resources point at the shipped assets
};

// The number becomes an attribute and the children go in as raw text, which lets a test leave out,
// reorder or spoil any of them.
std::string level_xml(int number, const std::string& inner) {
  return "<level number=\"" + std::to_string(number) + "\">" + inner + "</level>";
}
const char* kTexts =
    "<unlockedTitleWorld1>T1</unlockedTitleWorld1><unlockedMessageWorld1>M1</unlockedMessageWorld1>"
    "<unlockedTitleWorld2>T2</unlockedTitleWorld2><unlockedMessageWorld2>M2</unlockedMessageWorld2>"
    "<unlockedTitleWorld3>T3</unlockedTitleWorld3><unlockedMessageWorld3>M3</unlockedMessageWorld3>";

TEST_F(Tables, ShippedLevelTableHasSixtyRisingLevelsAndTheUnlocksOfTheirLevels) {
  LevelsParser::ParseResource();
  ASSERT_EQ(LevelsParser::ListOfLevels.size(), 60u);
  EXPECT_EQ(LevelsParser::Row(1)->levelNumber, 1);
  EXPECT_EQ(LevelsParser::Row(60)->levelNumber, 60);
  // Row looks a level up by its number, counted from 1, and gives a null pointer just outside the
  // range at both ends. The customer table's Row below counts from 0.
  EXPECT_EQ(LevelsParser::Row(61), nullptr);
  EXPECT_EQ(LevelsParser::Row(0), nullptr);
  // Neighbouring levels may share a goal; the strict comparison after the loop is what makes a
  // table of sixty equal goals fail.
  for (int l = 2; l <= 60; ++l) EXPECT_GE(LevelsParser::Row(l)->levelGoal, LevelsParser::Row(l - 1)->levelGoal) << l;
  EXPECT_LT(LevelsParser::Row(1)->levelGoal, LevelsParser::Row(60)->levelGoal);
  // Levels that bring an ingredient, side food, boost or power-up carry an unlock with
  // texts in every world; the items are numbered in order of arrival.
  std::vector<int> bringers;  // what the catalogue brings, by level
  // A level may appear here more than once. The loop below asks only whether it appears, so two
  // arrivals on one level still take a single item number.
  for (const CatalogueUnlock& u : Catalogue::Shipped().unlocks()) bringers.push_back(u.level);
  ASSERT_FALSE(bringers.empty());
  int expected_item = 0;
  for (int l = 1; l <= 60; ++l) {
    const LevelStruct& row = *LevelsParser::Row(l);
    const bool brings = std::find(bringers.begin(), bringers.end(), l) != bringers.end();
    EXPECT_EQ(row.levelUnlockedItem != 0, brings) << "level " << l;
    if (!brings) continue;
    // The count moves on only at levels that bring something: if levels 2 and 5 were the first two
    // bringers, their rows would have to hold 1 and 2, and the rows between them 0.
    EXPECT_EQ(row.levelUnlockedItem, ++expected_item) << "level " << l;
    for (const std::string* t :
         {&row.levelUnlockedTitleWorld1, &row.levelUnlockedMessageWorld1, &row.levelUnlockedTitleWorld2,
          &row.levelUnlockedMessageWorld2, &row.levelUnlockedTitleWorld3, &row.levelUnlockedMessageWorld3})
      EXPECT_FALSE(t->empty()) << "level " << l;
  }
}

TEST_F(Tables, ShippedCustomerTableHasSevenTypesOverTheFourTipSizes) {
  CharacterParser::ParseResource();
  ASSERT_EQ(CharacterParser::ListOfCharacters.size(), 7u);
  std::set<int> sizes;
  for (const auto& c : CharacterParser::ListOfCharacters) {
    // Sorts the largest tip into one of four sizes: up to 10, 11 to 20, 21 to 25, and above. A tip
    // of 15 falls in size 1. The set drops repeats, so its size of 4 below shows that no size is
    // without a customer.
    EXPECT_FALSE(c.characterName.empty());
    sizes.insert(c.maxTip <= 10 ? 0 : c.maxTip <= 20 ? 1 : c.maxTip <= 25 ? 2 : 3);
  }
  EXPECT_EQ(sizes.size(), 4u);
  EXPECT_EQ(CharacterParser::Row(7), nullptr);
}

TEST_F(Tables, ChildOrderDoesNotMatterAndABrokenRowRefusesOnlyItsLevel) {
  const std::string good = level_xml(1, std::string("<goal>20</goal><unlockedItem>0</unlockedItem>") + kTexts);
  // The texts come first here and the goal has spaces around its number, so this row checks both
  // the free order of children and the trimming of values.
  const std::string reordered = level_xml(2, std::string(kTexts) + "<unlockedItem>3</unlockedItem><goal> 25 </goal>");
  const std::string no_goal = level_xml(3, std::string("<unlockedItem>0</unlockedItem>") + kTexts);
  const std::string after = level_xml(4, std::string("<goal>40</goal><unlockedItem>0</unlockedItem>") + kTexts);
  // The capture has to stand before the parse to receive its lines. The whole document is one line
  // of text, which is why the message expected below says test:1.
  sh::LogCapture log;
  LevelsParser::ParseText("<xml>" + good + reordered + no_goal + after + "</xml>", "test");
  ASSERT_EQ(LevelsParser::ListOfLevels.size(), 3u);
  EXPECT_EQ(LevelsParser::Row(2)->levelGoal, 25);
  EXPECT_EQ(LevelsParser::Row(2)->levelUnlockedItem, 3);
  EXPECT_EQ(LevelsParser::Row(2)->levelUnlockedMessageWorld3, "M3");
  EXPECT_EQ(LevelsParser::Row(3), nullptr) << "the broken row is refused";
  ASSERT_NE(LevelsParser::Row(4), nullptr) << "and the rows after it still load";
  EXPECT_EQ(LevelsParser::Row(4)->levelGoal, 40);
  EXPECT_TRUE(log.has_fragment("test:1: <level> has no <goal>; level 3 cannot be played"));

  struct Case {
    std::string xml;
    size_t rows;
  };
  // No case leaves a row behind: a goal that is no number, a level without a number, a document
  // cut off after a good row, a wrong root element, and one number used twice.
  const Case cases[] = {
      {"<xml>" + level_xml(1, std::string("<goal>lots</goal><unlockedItem>0</unlockedItem>") + kTexts) + "</xml>", 0},
      {"<xml><level><goal>1</goal><unlockedItem>0</unlockedItem>" + std::string(kTexts) + "</level></xml>", 0},
      {"<xml>" + good + "<level", 0},
      {"<other>" + good + "</other>", 0},
      {"<xml>" + good + good + "</xml>", 0},  // which of the two is meant cannot be told
  };
  for (const Case& c : cases) {
    // Parsing appends, so without this the three rows from above, or those of an earlier case,
    // would be counted too.
    LevelsParser::ListOfLevels.clear();
    LevelsParser::ParseText(c.xml, "test");
    EXPECT_EQ(LevelsParser::ListOfLevels.size(), c.rows) << c.xml;
  }
}

TEST_F(Tables, RowsServeTheLevelOfTheirNumberWhereverTheyStand) {
  // Level 2 written before level 1, level 3 missing: no other level takes its goal.
  auto row = [](int n, const std::string& goal) {
    return level_xml(n, "<goal>" + goal + "</goal><unlockedItem>0</unlockedItem>" + kTexts);
  };
  // The comment splits the last goal into two pieces of text. Reading just the first piece would
  // give 4 instead of 44.
  LevelsParser::ParseText("<xml>" + row(2, "22") + row(1, "11") + row(4, "4<!-- four -->4") + "</xml>", "test");
  ASSERT_EQ(LevelsParser::ListOfLevels.size(), 3u);
  EXPECT_EQ(LevelsParser::Row(1)->levelGoal, 11);
  EXPECT_EQ(LevelsParser::Row(2)->levelGoal, 22);
  EXPECT_EQ(LevelsParser::Row(3), nullptr);
  EXPECT_EQ(LevelsParser::Row(4)->levelGoal, 44) << "the whole text of the value, around the comment";
}

TEST_F(Tables, LoadingTwiceKeepsTheFirstRows) {
  LevelsParser::ParseResource();
  const int goal_of_7 = LevelsParser::Row(7)->levelGoal;
  LevelsParser::ParseResource();
  // The second load adds its 60 rows to the first 60. A level number repeated across two loads is
  // accepted, unlike one repeated within a single document.
  EXPECT_EQ(LevelsParser::ListOfLevels.size(), 120u);
  EXPECT_EQ(LevelsParser::Row(7)->levelGoal, goal_of_7);

  CharacterParser::ParseText(
      "<xml><character name=\"A\"><patience>9</patience><maxtip>15</maxtip></character>"
      "<character name=\"B\"><maxtip>x</maxtip><patience>1</patience></character></xml>",
      "test");
  // B is refused because its maxtip is no number, while A before it stays and is found at index 0.
  ASSERT_EQ(CharacterParser::ListOfCharacters.size(), 1u);
  EXPECT_EQ(CharacterParser::Row(0)->maxTip, 15);
  EXPECT_EQ(CharacterParser::Row(0)->patience, 9);
}

}  // namespace
}  // namespace game
