// The game state's start-up and quit save, the coin count-up, and the level progress record.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <optional>

#include "app/game_registry.h"
#include "platform/clock.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "state/CooldownClock.h"
#include "state/GlobalVariables.h"
#include "state/Saturating.h"
#include "tests/engine/harness.h"
#include "tests/support/game_reset.h"

namespace game {
namespace {

using sh::test::Harness;

// The game state sits in static fields that outlast an engine, so a test that starts another
// Harness resets them first. Otherwise values from the engine before would pass for values read
// from the store.
void ResetGameState() { test::ResetGameClassFields(); }

// The component's object is called Holder here on purpose: tests find it later as
// "GlobalVariables", which shows that start-up renamed it. The label belongs to the count-up test.
const char* kScene = R"(<scene name="State"><object name="Holder"><component class="GlobalVariables"/></object>
  <object name="Label"><text>250</text></object></scene>)";

// The member h is built before SetUp runs, but no game state exists until Start loads the scene.
// Tests that loop over cases build an engine of their own for each case and leave h idle.
struct GameState : ::testing::Test {
  void SetUp() override {
    // The scene names its component by class, so the classes must be registered before any scene
    // is loaded.
    sh::register_game_components();
    ResetGameState();
  }
  // Starts the game state on a store prepared by `prepare`.
  void Start(const std::function<void(sh::Prefs&)>& prepare = {}) {
    // The store has to be filled before the scene loads, because the component reads it while
    // starting up.
    if (prepare) prepare(h.engine().prefs());
    h.load_text(kScene);
    h.frames(1);
  }
  // Call this only after Start: before that there is no instance and the dereference would be of a
  // null pointer.
  GlobalVariables& gv() { return *GlobalVariables::Instance(); }
  sh::Prefs& store() { return h.engine().prefs(); }
  Harness h;
};

TEST_F(GameState, FirstRunWritesTheFirstValuesAndTheFirstRecord) {
  Start();
  // The default of -1 tells a stored 0 from a key that was not written at all.
  EXPECT_EQ(store().get_int("tutorialPassed", -1), 0);
  EXPECT_EQ(store().get_int("coins", -1), 0);
  EXPECT_EQ(store().get_int("numberOfWorldUnlocked"), 1);
  EXPECT_EQ(store().get_int("numberOfLvl"), 1);
  EXPECT_EQ(store().get_int("numberOfUnlockedIngredients"), 5);
  EXPECT_EQ(store().get_int("numberOfUnlockedSideFoods", -1), 0);
  // The space at the end is part of the key. The loop after this one checks that the same names
  // without it are not written, so trimming the names would lose saved progress.
  for (const char* key : {"maxLevelWorld1 ", "maxLevelWorld2 ", "maxLevelWorld3 "})
    EXPECT_TRUE(store().has_key(key)) << key;
  for (const char* key : {"maxLevelWorld1", "maxLevelWorld2", "maxLevelWorld3"})
    EXPECT_FALSE(store().has_key(key)) << key;
  const std::string record = store().get_string("AllLevels");
  // Each world is "0" and 59 times "!-1", 1 + 59 * 3 = 178 characters. Three worlds and the two
  // "%" between them make 3 * 178 + 2 = 536.
  EXPECT_EQ(record.size(), 536u);
  // Entries are split by "!" and worlds by "%". A 0 is an open level without stars and -1 a locked
  // one, so only the first level of each world starts open.
  EXPECT_EQ(record.rfind("0!-1!-1!", 0), 0u);
  EXPECT_NE(record.find("-1%0!-1"), std::string::npos);
  // Locked levels are stored as -1 but must not be counted as stars, or the sum would be negative.
  EXPECT_EQ(GlobalVariables::currentStars, 0);
  EXPECT_EQ(gv().world3Stars.size(), 60u);
  // The object is renamed and kept alive.
  EXPECT_NE(sh::find_object("GlobalVariables"), nullptr);
  h.load_text(R"(<scene name="Other"><object name="X"/></scene>)");
  EXPECT_EQ(GlobalVariables::Instance(), &gv());
  EXPECT_TRUE(sh::screen_never_sleeps());
}

TEST(GameStateInstance, GoesWithItsObject) {
  // A program that makes a second engine (the benchmarks, the tests) must not be handed the
  // first engine's game state after that engine is gone.
  sh::register_game_components();
  ResetGameState();
  {
    // The engine lives in an inner scope so that it and its objects are destroyed before the
    // checks below.
    Harness first;
    first.load_text(kScene);
    first.frames(1);
    // Without this the null checks below would also pass if the game state had never started.
    ASSERT_NE(GlobalVariables::Instance(), nullptr);
  }
  // The bare field is checked first, then the accessor while a second engine runs whose scene has
  // no GlobalVariables object.
  EXPECT_EQ(GlobalVariables::instance, nullptr);
  Harness second;
  second.load_text(R"(<scene name="Empty"><object name="Nothing"/></scene>)");
  EXPECT_EQ(GlobalVariables::Instance(), nullptr);
}

TEST_F(GameState, LaterRunsReadTheStoreAndTheRecord) {
  struct Case {
    int stored_tutorial;
    bool tutorial_after;
  };
  // Passed once is passed: a value other than a plain 0 never replays the tutorial.
  for (const Case c : {Case{1, true}, Case{0, false}, Case{2, true}}) {
    // Both the static fields and the store must be new for each case, or a tutorial flag from the
    // case before could decide the result.
    ResetGameState();
    Harness fresh;
    fresh.engine().prefs().set_int("coins", 340);
    fresh.engine().prefs().set_int("tutorialPassed", c.stored_tutorial);
    fresh.engine().prefs().set_int("numberOfUnlockedIngredients", 9);
    fresh.load_text(kScene);
    fresh.frames(1);
    EXPECT_EQ(GlobalVariables::coins, 340);
    EXPECT_EQ(GlobalVariables::tutorialPassed, c.tutorial_after) << c.stored_tutorial;
    EXPECT_EQ(GlobalVariables::numberOfUnlockedIngredients, 9);
    // A first run would store 1 here and in numberOfLvl, so a 0 in both shows that a store with
    // progress did not go down the first-run path.
    EXPECT_EQ(GlobalVariables::numberOfWorldUnlocked, 0) << "absent key reads 0";
    EXPECT_EQ(GlobalVariables::numberOfLvl, 0);
  }
}

// A returning player's saved state, as the game itself wrote it.
void SaveReturningPlayer(sh::Prefs& p) {
  p.set_int("coins", 340);
  p.set_int("tutorialPassed", 1);
  p.set_int("numberOfWorldUnlocked", 2);
  p.set_int("numberOfLvl", 1);
  p.set_int("numberOfUnlockedIngredients", 9);
  p.set_int("numberOfUnlockedSideFoods", 2);
  p.set_int("maxLevelWorld1 ", 1);
  // The first record begins "0!-1"; those four characters give way to "3!0", so level 1 is won
  // with 3 stars, level 2 is open and the rest stays locked.
  p.set_string("AllLevels", "3!0" + GlobalVariables::FirstRecord().substr(4));
}

// Each case takes a sound save, spoils or removes one key, starts the game, and then checks both
// that key and all the values listed as its neighbours.
TEST_F(GameState, OneBadSavedValueIsMendedOnItsOwnAndTheRestIsKept) {
  struct Case {
    const char* key;
    std::optional<sh::PrefValue> stored;  // empty: the key is missing
    int field;                            // what the game state then holds
    std::optional<int> saved;             // what the store then holds (empty: missing)
    bool logged;                          // one line names the key
  };
  // A value that can still be read as a number is rounded and brought into its range: 12.6 coins
  // become 13, 99 ingredients become 14, -3 side foods become 0. Text that is no number falls back
  // to the first value, 0 for coins and 1 for numberOfLvl.
  const Case cases[] = {
      {"coins", std::string("340"), 340, 340, true},
      {"coins", std::string("lots"), 0, 0, true},
      {"coins", -50, 0, 0, true},
      {"coins", 12.6f, 13, 13, true},
      {"coins", 1e12f, INT_MAX, INT_MAX, true},
      {"coins", std::string("99999999999999"), INT_MAX, INT_MAX, true},
      {"coins", std::nullopt, 0, 0, false},  // lost: the other keys must not be reset with it
      {"tutorialPassed", std::string("1"), 1, 1, true},
      {"numberOfWorldUnlocked", -1, 2, 2, true},  // mended to 0; the stars of the record open world 2 again
      {"numberOfWorldUnlocked", 2000000000, 3, 3, true},
      {"numberOfUnlockedIngredients", 99, 14, 14, true},
      {"numberOfUnlockedSideFoods", -3, 0, 0, true},
      {"numberOfLvl", std::string("x"), 1, 1, true},
      {"maxLevelWorld2", 500, 0, 59, true},  // the record then sets the field
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.key) + " " + (c.stored ? "damaged" : "missing");
    SCOPED_TRACE(what);
    ResetGameState();
    Harness fresh;
    sh::Prefs& p = fresh.engine().prefs();
    SaveReturningPlayer(p);
    // Enough stars in the first world's record to keep world 2 open.
    std::string world1 = "3";
    // Levels 1 to 50 have 3 stars each, 50 * 3 = 150, just enough for world 2. The last ten are
    // open with 0 stars.
    for (int i = 1; i < 60; ++i) world1 += i < 50 ? "!3" : "!0";
    const std::string record = GlobalVariables::FirstRecord();
    // Only the first world is replaced. The text from the first "%" on, with the separator itself,
    // comes from the first record.
    p.set_string("AllLevels", world1 + record.substr(record.find('%')));
    if (c.stored) {
      // Each kind goes through its own setter, so that the store really holds the wrong type and
      // not a converted int.
      if (const int* i = std::get_if<int>(&*c.stored))
        p.set_int(c.key, *i);
      else if (const float* f = std::get_if<float>(&*c.stored))
        p.set_float(c.key, *f);
      else
        p.set_string(c.key, std::get<std::string>(*c.stored));
    } else {
      // SaveReturningPlayer has already written the key, so a missing one must be taken out again.
      p.delete_key(c.key);
    }
    // The capture must exist before the scene loads, as the lines about mended values are logged
    // during start-up.
    sh::LogCapture log;
    fresh.load_text(kScene);
    fresh.frames(1);

    const std::string key = c.key;
    // The quotes make the match cover the whole key, so a longer key that begins the same way is
    // not counted.
    EXPECT_EQ(log.count("\"" + key + "\""), c.logged ? 1 : 0);
    if (c.saved) {
      // No case expects -77, so a key that is missing from the store shows up as a failure.
      EXPECT_EQ(p.get_int(c.key, -77), *c.saved);
    } else {
      EXPECT_FALSE(p.has_key(c.key));
    }
    const struct {
      const char* key;
      int kept;
      int field;
    } others[] = {
        {"coins", 340, GlobalVariables::coins},
        {"tutorialPassed", 1, GlobalVariables::tutorialPassed ? 1 : 0},
        {"numberOfWorldUnlocked", 2, GlobalVariables::numberOfWorldUnlocked},
        {"numberOfLvl", 1, GlobalVariables::numberOfLvl},
        {"numberOfUnlockedIngredients", 9, GlobalVariables::numberOfUnlockedIngredients},
        {"numberOfUnlockedSideFoods", 2, GlobalVariables::numberOfUnlockedSideFoods},
        {"maxLevelWorld2", 0, GlobalVariables::maxLevelWorld2},
    };
    for (const auto& o : others) {
      if (key == o.key) {
        // The field of maxLevelWorld2 comes from the record, whose second world has only level 1
        // open. The mended 59 is therefore checked in the store alone.
        if (key != "maxLevelWorld2") {
          EXPECT_EQ(o.field, c.field);
        }
        continue;
      }
      EXPECT_EQ(o.field, o.kept) << o.key;
      // SaveReturningPlayer does not write this key, so there is no saved value to compare with.
      if (std::string(o.key) != "maxLevelWorld2") {
        EXPECT_EQ(p.get_int(o.key, -77), o.kept) << o.key;
      }
    }
    EXPECT_EQ(GlobalVariables::currentStarsWorld1, 150) << "the record is kept";
  }
}

// The store of the running game, on disk: a value beyond 32 bits used to read as a missing
// "coins", and the first-run path then wrote "tutorialPassed" 0 over the stored 1.
TEST_F(GameState, CoinsBeyondTheLimitAreNotAFirstRun) {
  // The process id in the name keeps test runs at the same time from sharing a store.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("stackhouse-state-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  {
    // The scope closes this engine before the database file is opened directly below.
    Harness first(dir);
    SaveReturningPlayer(first.engine().prefs());
    ASSERT_TRUE(first.engine().prefs().save());
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
  // The value goes in by SQL because set_int takes an int, which cannot hold 5000000000.
  ASSERT_EQ(sqlite3_exec(db, "UPDATE prefs SET value = 5000000000 WHERE key = 'coins'", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  ResetGameState();
  {
    Harness again(dir);
    again.load_text(kScene);
    again.frames(1);
    // These three values and the stars tell the two paths apart: a first run would give
    // tutorialPassed 0, 5 ingredients and no stars.
    EXPECT_TRUE(GlobalVariables::tutorialPassed);
    EXPECT_EQ(GlobalVariables::coins, INT_MAX);
    EXPECT_EQ(GlobalVariables::numberOfUnlockedIngredients, 9);
    EXPECT_EQ(again.engine().prefs().get_int("tutorialPassed"), 1);
    EXPECT_EQ(GlobalVariables::currentStarsWorld1, 3);
  }
  std::filesystem::remove_all(dir);
}

TEST_F(GameState, StarTotalsOpenWorldsAtTheirThresholdsAndNeverClose) {
  // A record whose first world sums to `stars` (entries of 3, then a remainder).
  auto record_with = [](int stars) {
    // Levels without stars stay at -1. For 149 stars the loop writes 49 entries of 3 and one of 2,
    // which fills 50 levels.
    std::vector<std::string> w(60, "-1");
    for (int i = 0; i < 60 && stars > 0; ++i) {
      const int s = std::min(3, stars);
      w[static_cast<size_t>(i)] = std::to_string(s);
      stars -= s;
    }
    std::string first;
    for (size_t i = 0; i < 60; ++i) first += (i ? "!" : "") + w[i];
    const std::string rest = GlobalVariables::FirstRecord().substr(GlobalVariables::FirstRecord().find('%'));
    return first + rest;
  };
  struct Case {
    int stars;
    int unlocked_before;
    int unlocked_after;
    int max_level;
  };
  // One star short, 149, leaves world 2 closed and 150 opens it. A full first world of 180 does
  // not open the third, and a player who already has three worlds keeps them with 150. The maximum
  // level is the index from 0 of the last entry that is not locked, so 50 played levels give 49.
  const Case cases[] = {{149, 1, 1, 49}, {150, 1, 2, 49}, {180, 2, 2, 59}, {150, 3, 3, 49}};
  for (const Case& c : cases) {
    ResetGameState();
    Harness fresh;
    fresh.engine().prefs().set_int("coins", 1);
    fresh.engine().prefs().set_int("numberOfWorldUnlocked", c.unlocked_before);
    fresh.engine().prefs().set_string("AllLevels", record_with(c.stars));
    fresh.load_text(kScene);
    fresh.frames(1);
    EXPECT_EQ(GlobalVariables::currentStarsWorld1, c.stars);
    EXPECT_EQ(GlobalVariables::numberOfWorldUnlocked, c.unlocked_after) << c.stars;
    EXPECT_EQ(GlobalVariables::maxLevelWorld1, c.max_level);
    EXPECT_EQ(fresh.engine().prefs().get_int("maxLevelWorld1 "), c.max_level);
    EXPECT_EQ(fresh.engine().prefs().get_int("numberOfWorldUnlocked"), c.unlocked_after);
  }
  // 310 over two worlds opens the third.
  ResetGameState();
  Harness both;
  // The first world has 60 * 3 = 180 stars, the second 43 * 3 + 1 = 130. Only the part before the
  // first "%" is taken from each.
  std::string first = record_with(180).substr(0, record_with(180).find('%'));
  std::string second = record_with(130).substr(0, record_with(130).find('%'));
  std::string third = GlobalVariables::FirstRecord().substr(GlobalVariables::FirstRecord().rfind('%') + 1);
  both.engine().prefs().set_int("coins", 1);
  both.engine().prefs().set_string("AllLevels", first + "%" + second + "%" + third);
  both.load_text(kScene);
  both.frames(1);
  EXPECT_EQ(GlobalVariables::currentStars, 310);
  // No unlocked count was stored, so it starts from 0 and the stars alone raise it to 3 in one
  // start-up.
  EXPECT_EQ(GlobalVariables::numberOfWorldUnlocked, 3);
}

TEST_F(GameState, WinningLevelsKeepsTheBestResultAndOpensTheNext) {
  Start();
  // Levels count from 1 while the record's entries count from 0, so level 1 is the first entry and
  // its win opens the second.
  GlobalVariables::currentLevel = 1;
  gv().ChangeStarsOnWorld(1, 2);
  std::string record = store().get_string("AllLevels");
  EXPECT_EQ(record.rfind("2!0!-1!", 0), 0u);
  EXPECT_EQ(GlobalVariables::maxLevelWorld1, 1);
  gv().ChangeStarsOnWorld(1, 1);
  EXPECT_EQ(store().get_string("AllLevels").rfind("2!0!-1!", 0), 0u) << "a worse result keeps the better one";
  gv().ChangeStarsOnWorld(1, 3);
  EXPECT_EQ(store().get_string("AllLevels").rfind("3!0!-1!", 0), 0u);
  // Third world is world index 0 and changes the third section only.
  gv().ChangeStarsOnWorld(0, 1);
  // The third section starts after the last "%" and the second after the first one, hence rfind
  // here and find below.
  record = store().get_string("AllLevels");
  EXPECT_EQ(record.substr(record.rfind('%') + 1, 5), "1!0!-");
  EXPECT_EQ(record.substr(record.find('%') + 1, 5), "0!-1!") << "second world untouched";
  EXPECT_EQ(GlobalVariables::maxLevelWorld3, 1);
  // An unknown world rebuilds and saves the record unchanged.
  gv().ChangeStarsOnWorld(5, 3);
  EXPECT_EQ(store().get_string("AllLevels"), record);
}

TEST_F(GameState, WinningTheLastLevelLeavesHomeAndAgainInTheUsualPlaces) {
  Start();
  // The game state's object outlives the first scene, so gv() still works after this one has
  // replaced it. HOME starts inactive and the path of nested objects must match the one built
  // below.
  h.load_text(R"(<scene name="Win"><object name="WinMenu"><object name="AnimationHolder"><object name="WinHolder">
      <object name="AnimationHolder"><object name="ButtonsHolder">
        <object name="ButtonNext" pos="110,0" size="320,116"/><object name="ButtonRestartBG"/>
        <object name="ButtonRestart" pos="-200,0" size="200,116"/>
        <object name="ButtonHome" pos="0,300" size="10,10" active="0"/>
      </object></object></object></object></object></scene>)");
  const std::string base = "WinMenu/AnimationHolder/WinHolder/AnimationHolder/ButtonsHolder/";
  struct Case {
    int level;
    bool last;
  };
  // Level 59 has to come first: both cases share one scene, and the win at level 60 hides and
  // moves its buttons.
  for (const Case c : {Case{59, false}, Case{60, true}}) {
    SCOPED_TRACE(c.level);
    GlobalVariables::currentLevel = c.level;
    gv().ChangeStarsOnWorld(2, 3);
    EXPECT_EQ(h.run("active " + base + "ButtonNext"), c.last ? "ok 0" : "ok 1");
    EXPECT_EQ(h.run("active " + base + "ButtonRestartBG"), c.last ? "ok 0" : "ok 1");
    EXPECT_EQ(h.run("active " + base + "ButtonHome"), c.last ? "ok 1" : "ok 0");
  }
  // AGAIN stands where NEXT stood, HOME where AGAIN stood.
  EXPECT_EQ(sh::find_object(base + "ButtonRestart")->local_position(), (sh::Vec3{110.f, 0.f, 0.f}));
  EXPECT_EQ(sh::find_object(base + "ButtonRestart")->rect().size_delta, (sh::Vec2{320.f, 116.f}));
  // HOME must get the place AGAIN had before its move, -200, and not its new one at 110.
  EXPECT_EQ(sh::find_object(base + "ButtonHome")->local_position(), (sh::Vec3{-200.f, 0.f, 0.f}));
  const std::string record = store().get_string("AllLevels");
  const std::string second = record.substr(record.find('%') + 1, record.rfind('%') - record.find('%') - 1);
  // The win at level 60 has no next level to open, so the section must still end with that level's
  // own entry.
  EXPECT_EQ(second.substr(second.size() - 2), "!3");
}

TEST_F(GameState, ADamagedRecordKeepsWhatCanBeReadAndTheOldText) {
  // One entry is unreadable, both readable worlds are too short and the third has nothing to read.
  // The "x" and the absent levels become -1, which leaves 2 + 3 = 5 stars in world 1 and 0 + 1 = 1
  // in world 2.
  const std::string damaged = "2!3!x!-1%0!1%garbage";
  Start([&](sh::Prefs& p) {
    p.set_int("coins", 5);
    p.set_string("AllLevels", damaged);
  });
  // The text is kept under a second key, because the mended record takes its place under the
  // first.
  EXPECT_EQ(store().get_string("AllLevels.damaged"), damaged);
  const std::string mended = store().get_string("AllLevels");
  EXPECT_TRUE(GlobalVariables::RecordIsWellFormed(mended));
  EXPECT_EQ(mended.rfind("2!3!-1!-1!", 0), 0u);
  EXPECT_EQ(GlobalVariables::currentStarsWorld1, 5);
  EXPECT_EQ(GlobalVariables::currentStarsWorld2, 1);
  EXPECT_EQ(gv().world3Stars[0], "0") << "level 1 of every world stays open";
}

TEST_F(GameState, ARecordOfAnotherKindIsKeptAsTextAndTheFirstRecordTakesItsPlace) {
  Start([&](sh::Prefs& p) {
    p.set_int("coins", 5);
    // The key holds an int where text is expected. Its value is still kept, written out as "42".
    p.set_int("AllLevels", 42);
  });
  EXPECT_EQ(store().get_string("AllLevels.damaged"), "42");
  EXPECT_EQ(store().get_string("AllLevels"), GlobalVariables::FirstRecord());
}

// Overflow of a plain int sum is undefined in C++, so the rows cover both limits with the large
// value on either side. Numbers of opposite sign cannot overflow: INT_MAX + INT_MIN is exactly -1.
TEST(Saturating, AddStopsAtTheLimitsOfAnInt) {
  struct Case {
    int a, b, sum;
  } const cases[] = {{2, 3, 5},
                     {5, -7, -2},
                     {INT_MAX, 1, INT_MAX},
                     {INT_MAX - 1, 1, INT_MAX},
                     {1, INT_MAX, INT_MAX},
                     {INT_MIN, -1, INT_MIN},
                     {-1, INT_MIN, INT_MIN},
                     {INT_MAX, INT_MIN, -1},
                     {INT_MAX, -1000, INT_MAX - 1000}};
  for (const Case& c : cases) EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

TEST_F(GameState, QuitSavesTheCooldownAndAReadableTimeStamp) {
  Start();
  // The clock is fixed before the cooldown is set, so that exactly the hundred seconds moved below
  // lie between setting and quitting.
  h.engine().fix_clock("2026-12-23 18:45:09");
  CooldownClock::Set(1234.5f);
  // No frame runs here, so the cooldown has to follow the clock and not a count of frames: 1234.5
  // - 100 = 1134.5, and 18:45:09 becomes 18:46:49.
  h.engine().move_clock(100);  // a hundred seconds somewhere in the game, then quit
  h.engine().quit();
  EXPECT_FLOAT_EQ(store().get_float("ChefTimer"), 1134.5f);
  const auto parsed = sh::parse_general(store().get_string("VremeQuit"));
  ASSERT_TRUE(parsed.has_value()) << store().get_string("VremeQuit");
  EXPECT_EQ(parsed->iso(), "2026-12-23 18:46:49");
}

TEST_F(GameState, CoinCountUpSavesAtOnceAndCountsTheLabelInTenSteps) {
  Start();
  struct Case {
    int start, amount;
    std::vector<std::string> shown;  // the label's values in turn, the first at once
  };
  // A change of 100 goes in ten steps of 10. Amounts under ten move by 1 and take fewer steps, so
  // 3 gives three values, and 0 leaves the label as it is.
  const Case cases[] = {
      {250, 100, {"260", "270", "280", "290", "300", "310", "320", "330", "340", "350"}},
      {2000, -1000, {"1900", "1800", "1700", "1600", "1500", "1400", "1300", "1200", "1100", "1000"}},
      {250, 0, {"250"}},
      {250, 3, {"251", "252", "253"}},
      {250, -3, {"249", "248", "247"}},
  };
  sh::Object* label = sh::find_object("Label");
  auto* holder = sh::find_object("GlobalVariables")->get_component<GlobalVariables>();
  for (const Case& c : cases) {
    GlobalVariables::coins = c.start;
    label->text()->set_text(std::to_string(c.start));
    holder->start_routine(gv().moneyCounter(c.amount, label->text()), "count");
    // No frame has run yet, so the whole amount is in the store before the label has finished
    // counting. Quitting in the middle of the count loses no coins.
    EXPECT_EQ(store().get_int("coins"), c.start + c.amount) << "saved before the first tick";
    // The routine has already shown its first value when start_routine returns, so the list begins
    // with 260 and not with 250 in the first case.
    std::vector<std::string> seen{label->text()->text()};
    int frames = 0;
    // The limit of 200 frames ends the test if the routine does not stop by itself.
    for (; frames < 200 && holder->running_routines("count") > 0; ++frames) {
      h.frames(1);
      if (label->text()->text() != seen.back()) seen.push_back(label->text()->text());
    }
    EXPECT_EQ(seen, c.shown) << c.amount;
    // Ticks are 0.07 s apart: five frames of 1/60 s each.
    if (c.shown.size() > 1) {
      // The bounds leave room for rounding in the frame times: ten values must take from 40 to 51
      // frames.
      EXPECT_GE(frames, static_cast<int>(c.shown.size()) * 4) << c.amount;
      EXPECT_LE(frames, static_cast<int>(c.shown.size()) * 5 + 1) << c.amount;
    }
  }
  // Near the limit the balance stops at the largest int instead of wrapping to a debt.
  GlobalVariables::coins = INT_MAX - 50;
  label->text()->set_text(std::to_string(INT_MAX - 50));
  holder->start_routine(gv().moneyCounter(100, label->text()), "count");
  EXPECT_EQ(GlobalVariables::coins, INT_MAX);
  EXPECT_EQ(store().get_int("coins"), INT_MAX);
  // Ten ticks of 0.07 s take less than a second, so the count is over when the label is read.
  h.seconds(1);
  EXPECT_EQ(label->text()->text(), std::to_string(INT_MAX));

  label->text()->set_text("lots");
  GlobalVariables::coins = 10;
  holder->start_routine(gv().moneyCounter(50, label->text()), "count");
  // The balance must grow even when the label cannot be counted from, since the coins do not
  // depend on the text shown.
  EXPECT_EQ(GlobalVariables::coins, 60);
  EXPECT_EQ(label->text()->text(), "lots") << "a label that is not a number keeps its text";
}

// ---- saved progress across versions of the game

// A record of `n` entries a world: the first `won` levels won with 2 stars, the next open.
std::string RecordOfLength(int n, int won) {
  // For example n = 4 and won = 2 give "2!2!0!-1" for each world. With won equal to n no level is
  // left open. All three worlds are alike, so a world's stars are 2 * won, capped by the table's
  // length.
  std::string world;
  for (int i = 0; i < n; ++i) world += std::string(i ? "!" : "") + (i < won ? "2" : i == won ? "0" : "-1");
  return world + "%" + world + "%" + world;
}

TEST_F(GameState, TheFirstSaveSaysItsVersionAndAnOlderStoreIsBroughtUp) {
  Start();
  EXPECT_EQ(store().get_int("SaveVersion", -1), GlobalVariables::kSaveVersion) << "written with the first save";

  ResetGameState();
  Harness old;
  // Opened before the old store is loaded, so that the line about the upgrade is caught.
  sh::LogCapture log;
  // A store from before the version: no "SaveVersion", progress of its own.
  old.engine().prefs().set_int("coins", 120);
  old.engine().prefs().set_int("tutorialPassed", 1);
  old.engine().prefs().set_string("AllLevels", RecordOfLength(60, 4));
  old.load_text(kScene);
  old.frames(1);
  EXPECT_EQ(old.engine().prefs().get_int("SaveVersion", -1), GlobalVariables::kSaveVersion);
  EXPECT_EQ(log.count("brought from save version 0 to 1"), 1);
  EXPECT_EQ(GlobalVariables::coins, 120);
  // Four levels won with 2 stars each: the upgrade keeps the record as it was.
  EXPECT_EQ(GlobalVariables::currentStarsWorld1, 8);
  EXPECT_FALSE(old.engine().prefs().has_key("AllLevels.damaged"));
  EXPECT_EQ(old.engine().prefs().save_status(), sh::SaveStatus::saving);
}

// A store saved by a newer game is read, and nothing this run does is saved over it.
TEST_F(GameState, AStoreOfANewerVersionIsReadAndNeverSavedOver) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("stackhouse-newer-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const std::string record = RecordOfLength(60, 3);
  {
    Harness newer(dir);
    sh::Prefs& p = newer.engine().prefs();
    // Any number above kSaveVersion marks the store as newer.
    p.set_int("SaveVersion", 7);
    p.set_int("coins", 300);
    p.set_int("tutorialPassed", 1);
    p.set_string("AllLevels", record);
    // A key this game does not know, to show that the store is left whole and not rewritten from
    // known keys.
    p.set_string("KeyOfTheNewerGame", "kept");
    ASSERT_TRUE(p.save());
  }
  ResetGameState();
  {
    Harness h2(dir);
    sh::LogCapture log;
    h2.load_text(kScene);
    h2.frames(1);
    EXPECT_EQ(log.count("saved by a newer version of the game (save version 7; this one knows up to 1)"), 1);
    EXPECT_EQ(GlobalVariables::coins, 300) << "read as far as this version understands it";
    EXPECT_EQ(GlobalVariables::currentStarsWorld1, 6);
    EXPECT_EQ(h2.engine().prefs().save_status(), sh::SaveStatus::newer_version);
    // The record has three levels won and the fourth open, so this win would change it if it
    // reached the disk.
    GlobalVariables::currentLevel = 4;
    GlobalVariables::Instance()->ChangeStarsOnWorld(1, 3);  // a level won this run
    EXPECT_FALSE(h2.engine().prefs().save());
    // Quitting saves too, so this path is tried as well as the direct save above.
    h2.engine().quit();
  }
  ResetGameState();
  {
    // No scene is loaded in this engine, so no start-up code runs and the values are those on
    // disk.
    Harness after(dir);
    sh::Prefs& p = after.engine().prefs();
    EXPECT_EQ(p.get_int("SaveVersion"), 7);
    EXPECT_EQ(p.get_string("AllLevels"), record) << "the newer game's record untouched";
    EXPECT_EQ(p.get_string("KeyOfTheNewerGame"), "kept");
  }
  std::filesystem::remove_all(dir);
}

// A record saved by a game with more or fewer levels a world is read to this table's length:
// new levels locked (the first open after a won last level), levels past the table kept and
// saved back behind it.
TEST_F(GameState, ARecordOfAnotherLengthGrowsOrShrinksWithTheTable) {
  struct Case {
    const char* what;
    int length, won;
    int stars_world1, max_level;
    const char* after_table;  // the saved record's world-1 entries from level 61 on, "" for none
  };
  const int n = GlobalVariables::kLevelsPerWorld;
  // With 60 levels, a record of 59 all won has 2 * 59 = 118 stars and opens level 60, index 59. In
  // the longer records the two extra levels count neither for the stars nor for the highest level,
  // which stays at 59.
  const Case cases[] = {
      {"one level fewer, the last won", n - 1, n - 1, 2 * (n - 1), n - 1, ""},
      {"ten fewer, midway", n - 10, 5, 10, 5, ""},
      {"two more, the last of this table won", n + 2, n, 2 * n, n - 1, "0!-1"},
      {"two more, all won", n + 2, n + 2, 2 * n, n - 1, "2!2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetGameState();
    Harness run;
    sh::LogCapture log;
    run.engine().prefs().set_int("coins", 1);
    // The current version keeps the upgrade of older stores out of this test, so only the length
    // differs.
    run.engine().prefs().set_int("SaveVersion", GlobalVariables::kSaveVersion);
    run.engine().prefs().set_string("AllLevels", RecordOfLength(c.length, c.won));
    run.load_text(kScene);
    run.frames(1);
    GlobalVariables& g = *GlobalVariables::Instance();
    EXPECT_FALSE(run.engine().prefs().has_key("AllLevels.damaged")) << "not taken for damage";
    EXPECT_EQ(log.count("damaged"), 0);
    ASSERT_EQ(g.world1Stars.size(), static_cast<size_t>(n));
    EXPECT_EQ(GlobalVariables::currentStarsWorld1, c.stars_world1);
    EXPECT_EQ(GlobalVariables::maxLevelWorld1, c.max_level);
    // A win saves the record: this table's entries, then what lay past it.
    GlobalVariables::currentLevel = 1;
    // The extra entries are not part of world1Stars, so only a new save shows whether they were
    // carried along.
    g.ChangeStarsOnWorld(1, 3);
    const std::string saved = run.engine().prefs().get_string("AllLevels");
    const std::string first = saved.substr(0, saved.find('%'));
    std::string expected_tail;
    size_t at = 0;
    // Each step moves past one "!", so after n steps the index is at entry n + 1. If the text has
    // fewer separators, find gives npos and adding 1 wraps to 0, which is why the count of "!"
    // below decides whether the index may be used.
    for (int i = 0; i < n; ++i) at = first.find('!', at) + 1;
    const std::string tail =
        first.size() > 0 && std::count(first.begin(), first.end(), '!') >= n ? first.substr(at) : "";
    EXPECT_EQ(tail, c.after_table);
    EXPECT_EQ(first.substr(0, 2), "3!");
  }
}

}  // namespace
}  // namespace game
