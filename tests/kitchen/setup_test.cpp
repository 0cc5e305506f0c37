// The level set-up by mode and level, the world dressing, and the start of play.
#include <gtest/gtest.h>

#include "platform/prefs.h"
#include "state/LevelsParser.h"
#include "tests/kitchen/kitchen_fixture.h"

namespace game::test {
namespace {

// A missing object or one without a button also gives false, so a false result does not by itself
// prove that a button exists and is switched off.
bool Interactable(Kitchen& kc, const std::string& path) {
  sh::Object* o = kc.h.at(path);
  return o && o->button() && o->button()->interactable;
}
// Any reply other than "ok 1" counts as not active, an error for an unknown path included.
bool Active(Kitchen& kc, const std::string& path) { return kc.h.run("active " + path) == "ok 1"; }

TEST(SetUp, LevelModeTablesBoostsAndPowerUpsByLevel) {
  struct Case {
    int level, ingredients, sides, layers, types;
    bool hints, magnet, happy, freeze, add_time;
  };
  // Several rows sit on either side of a single change: 44 and 45 differ only in customer types, 6
  // against 7, and 53 and 54 only in side foods, 3 against 4.
  const Case cases[] = {
      {1, 5, 0, 5, 2, false, false, false, false, false}, {8, 5, 1, 5, 3, true, false, false, false, false},
      {11, 6, 1, 6, 3, true, false, false, true, false},  {21, 8, 1, 7, 4, true, false, false, true, true},
      {32, 11, 1, 8, 5, true, true, false, true, true},   {44, 14, 1, 9, 6, true, true, false, true, true},
      {45, 14, 1, 9, 7, true, true, false, true, true},   {48, 14, 2, 9, 7, true, true, true, true, true},
      {53, 14, 3, 10, 7, true, true, true, true, true},   {54, 14, 4, 10, 7, true, true, true, true, true},
  };
  for (const Case& c : cases) {
    Kitchen kc(1, c.level);
    SCOPED_TRACE("level " + std::to_string(c.level));
    LevelGenerator& g = kc.k();
    EXPECT_EQ(GlobalVariables::numberOfUnlockedIngredients, c.ingredients);
    EXPECT_EQ(GlobalVariables::numberOfUnlockedSideFoods, c.sides);
    EXPECT_EQ(g.maxNumberOfSideFoodOrders, c.sides);
    EXPECT_EQ(g.maxNumberOfIngredientsPerOrder, c.layers);
    EXPECT_EQ(g.maxNumberOfCharachters, c.types);
    // Child #0 of a slot is its button and #1 its lock. On level 11, with six ingredients, slots 0
    // to 5 are open and 6 to 13 show the lock.
    for (int k = 0; k < 14; ++k) {
      const std::string base = "IngredientsHolder/#" + std::to_string(k);
      EXPECT_EQ(Active(kc, base + "/#1"), k >= c.ingredients) << "lock of ingredient " << k + 1;
      if (k < c.ingredients) {
        EXPECT_TRUE(Active(kc, base + "/#0"));
      }
    }
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(Active(kc, "SideFoodsHolder/#" + std::to_string(i) + "/#1"), i >= c.sides) << "lock of side food " << i;
    // The odd spellings in this path and in the keys below must match the scene and the saved data
    // as they are.
    const std::string powers = "Canvas/PopUps/PopUpGoal/AnimationHolder/Body/ContentHolder/PowerslHolder/";
    // The order has to match both the keys and the children of the powers holder, since one index
    // b is used for all three.
    const bool boosts[] = {c.hints, c.magnet, c.happy};
    const char* keys[] = {"BoostHints", "BoostMagnet", "BoostHappines"};
    for (int b = 0; b < 3; ++b) {
      EXPECT_EQ(Interactable(kc, powers + "#" + std::to_string(b) + "/#0"), boosts[b]) << keys[b];
      EXPECT_EQ(Active(kc, powers + "#" + std::to_string(b) + "/#3"), !boosts[b]) << keys[b];
      // The set-up also saves which boosts are unlocked, so a locked one must read 0 in the
      // preferences.
      EXPECT_EQ(kc.h.engine().prefs().get_int(keys[b]), boosts[b] ? 1 : 0) << keys[b];
    }
    EXPECT_EQ(Interactable(kc, "StopTimeImage"), c.freeze);
    EXPECT_EQ(Interactable(kc, "AddTimeImage"), c.add_time);
    EXPECT_EQ(kc.h.engine().prefs().get_int("PowerUpFreezeTime"), c.freeze ? 1 : 0);
    EXPECT_EQ(kc.h.engine().prefs().get_int("PowerUpAddTime"), c.add_time ? 1 : 0);
    EXPECT_EQ(kc.Text("TextHeaderGoalLevel"), "LEVEL " + std::to_string(c.level));
    EXPECT_EQ(kc.Text("StartGoalText"), std::to_string(LevelsParser::Row(c.level)->levelGoal));
    EXPECT_FALSE(LevelGenerator::gameActive()) << "the level waits for the player";
    EXPECT_EQ(kc.h.run("active Canvas/MainMenu/AnimationHolder/ChampionshipHolder"), "ok 0");
  }
}

TEST(SetUp, UnlockPopUpShowsTheWorldsTitleMessageAndPicture) {
  struct Case {
    int world;
    const char* picture_prefix;
  };
  // World 0 uses the third set of pictures and titles, so the number in the path cannot be derived
  // from the world number.
  for (const Case c : {Case{1, "world1/"}, Case{2, "world2/"}, Case{0, "world3/"}}) {
    Kitchen kc(1, 10, c.world);  // level 10 brings the third unlock: a new ingredient
    const LevelStruct& row = *LevelsParser::Row(10);
    const std::string& title = c.world == 1   ? row.levelUnlockedTitleWorld1
                               : c.world == 2 ? row.levelUnlockedTitleWorld2
                                              : row.levelUnlockedTitleWorld3;
    const std::string body = "Canvas/PopUps/PopUpUnlocked/AnimationHolder/Body/";
    EXPECT_EQ(kc.Text(body + "HeaderHolder/TextHeader"), title);
    EXPECT_FALSE(kc.Text(body + "ContentHolder/TextBG/TextMessage").empty());
    // Picture 06 is the sixth ingredient, the one this level adds to the first five.
    EXPECT_EQ(kc.Sprite(body + "ContentHolder/ItemBG/Item"), std::string(c.picture_prefix) + "counter/06");
    // The counter is dressed in the same world's look.
    EXPECT_EQ(kc.Sprite("IngredientsHolder/#0/#0"), std::string(c.picture_prefix) + "counter/01");
    // There are two sets of pictures: counter/ for the buttons and ing/ for the layers on the
    // tray. Both must come from the same world.
    EXPECT_EQ(kc.k().IngredientsSprites[0].name, std::string(c.picture_prefix) + "ing/01");
  }
}

TEST(SetUp, WorldDressingAndTutorialFlags) {
  struct Case {
    int world, level;
    bool passed;
    bool tutorial, tips_tutorial;
    int tiles;
  };
  const Case cases[] = {
      {1, 1, false, true, false, 8},
      {1, 2, false, false, true, 8},
      {1, 1, true, false, true, 8},
      {2, 1, false, false, true, 9},  // other worlds keep the flags as they were
  };
  for (const Case& c : cases) {
    // Loads the scene by hand instead of through Kitchen, because the flags and the selected world
    // and level must be in place before the set-up runs.
    ResetGameClassFields();
    // These two starting values are the opposite of what the first row expects, so that row proves
    // the set-up writes both flags. The world 2 row expects them back untouched, although its
    // tutorial has not been passed either.
    LevelGenerator::tutorial = false;
    LevelGenerator::tipsTutorial = true;
    sh::register_game_components();
    GlobalVariables::numberOfWorldSelected = c.world;
    GlobalVariables::currentLevel = c.level;
    GlobalVariables::tutorialPassed = c.passed;
    sh::test::Harness h;
    ASSERT_TRUE(h.world().load_now("GamePlay", nullptr));
    EXPECT_EQ(LevelGenerator::tutorial, c.tutorial);
    EXPECT_EQ(LevelGenerator::tipsTutorial, c.tips_tutorial);
    const std::string prefix = "world" + std::to_string(c.world) + "/decor/";
    sh::Object* table = h.at("TableHolder");
    ASSERT_NE(table, nullptr);
    int dressed = 0;
    // Counts only children that carry this world's tile; those without an image are skipped. World
    // 1 must have 8 of them and world 2 must have 9.
    for (int i = 0; i < table->child_count(); ++i)
      if (table->child(i)->image() && table->child(i)->image()->sprite.name == prefix + "table_tile") ++dressed;
    EXPECT_EQ(dressed, c.tiles);
    EXPECT_EQ(h.at("Tray")->image()->sprite.name, prefix + "tray");
  }
}

TEST(SetUp, StartOfPlayBringsTheFirstCustomerOrderAndClock) {
  Kitchen kc(1, 1);
  EXPECT_FALSE(Interactable(kc, "IngredientsHolder/#0/#0"));
  ASSERT_EQ(kc.h.tap_when_ready(Kitchen::kPlay), "ok");
  // Checked before any time passes, so the tap on PLAY itself must create the order, while the
  // level becomes active 1.5 s later.
  EXPECT_FALSE(kc.k().ingredientsList.empty()) << "the first order comes at once";
  EXPECT_EQ(kc.k().numberOfSideFoodOrders, 0);
  EXPECT_FALSE(LevelGenerator::gameActive());
  kc.h.seconds(1.5);
  EXPECT_TRUE(LevelGenerator::gameActive());
  EXPECT_TRUE(LevelGenerator::customerActive);
  // Slot numbers start at 0: #4 is the fifth ingredient, the last in play on level 1, and #5 is
  // the first that must stay off.
  EXPECT_TRUE(Interactable(kc, "IngredientsHolder/#4/#0"));
  EXPECT_FALSE(Interactable(kc, "IngredientsHolder/#5/#0")) << "ingredient 6 is not in play on level 1";
  EXPECT_TRUE(Interactable(kc, "ButtonPause"));
  EXPECT_GE(LevelGenerator::currentCharacter, 0);
  // Brings the total to 2.1 s after PLAY, by which time the tray has been called for as well.
  kc.h.seconds(0.6);
  EXPECT_EQ(kc.State("FoodDeliveryHolder"), "TrayArriving");
  EXPECT_EQ(kc.State("ClockHolder"), "ClockIdle");
}

TEST(SetUp, ChampionshipKeepsTheTrayStillAndHidesTheClock) {
  Kitchen kc(0, 1);
  sh::Object* tray = kc.h.at("FoodDeliveryHolder");
  EXPECT_EQ(tray->rect().anchored_position, (sh::Vec2{-190, 236}));
  // With the animator off, no tray animation can move it away from the position checked above.
  EXPECT_FALSE(tray->animator()->enabled());
  // "exists" is asked rather than "active": the clock and the power-ups must be gone from the
  // scene, not merely hidden.
  EXPECT_EQ(kc.h.run("exists LevelTimerHolder"), "ok 0");
  EXPECT_EQ(kc.h.run("exists PowerUpsHolder"), "ok 0");
  // All 14 are unlocked although the level is 1, which in level mode opens only five.
  EXPECT_EQ(GlobalVariables::numberOfUnlockedIngredients, 14);
  kc.Start();
  for (int k = 0; k < 14; ++k) EXPECT_TRUE(Interactable(kc, "IngredientsHolder/#" + std::to_string(k) + "/#0"));
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Interactable(kc, "SideFoodsHolder/#" + std::to_string(i) + "/#0"));
}

TEST(SetUp, ALevelTheTableDoesNotKnowRefusesToStart) {
  // The table has no row for level 61. The set-up records the failure, and Start() below must then
  // leave the level inactive and without an order.
  Kitchen kc(1, 61);
  EXPECT_TRUE(kc.k().setUpFailed());
  // Must exist before Start(), since it is there to catch the refusal logged during that call.
  sh::LogCapture log;
  kc.Start();
  EXPECT_TRUE(log.has_fragment("cannot start"));
  EXPECT_FALSE(LevelGenerator::gameActive());
  EXPECT_TRUE(kc.k().ingredientsList.empty());
}

}  // namespace
}  // namespace game::test
