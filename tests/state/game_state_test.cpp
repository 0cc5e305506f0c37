// The game state's start-up and quit save, the coin count-up, and the level progress record.
#include <gtest/gtest.h>

#include "app/game_registry.h"
#include "championship/Timer.h"
#include "platform/clock.h"
#include "platform/device.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "state/GlobalVariables.h"
#include "tests/engine/harness.h"
#include "tests/support/game_reset.h"

namespace game {
namespace {

using sh::test::Harness;

void ResetGameState() { test::ResetGameClassFields(); }

const char* kScene = R"(<scene name="State"><object name="Holder"><component class="GlobalVariables"/></object>
  <object name="Label"><text>250</text></object></scene>)";

struct GameState : ::testing::Test {
  void SetUp() override {
    sh::register_game_components();
    ResetGameState();
  }
  // Starts the game state on a store prepared by `prepare`.
  void Start(const std::function<void(sh::Prefs&)>& prepare = {}) {
    if (prepare) prepare(h.engine().prefs());
    h.load_text(kScene);
    h.frames(1);
  }
  GlobalVariables& gv() { return *GlobalVariables::Instance(); }
  sh::Prefs& store() { return h.engine().prefs(); }
  Harness h;
};

TEST_F(GameState, FirstRunWritesTheFirstValuesAndTheFirstRecord) {
  Start();
  EXPECT_EQ(store().get_int("tutorialPassed", -1), 0);
  EXPECT_EQ(store().get_int("coins", -1), 0);
  EXPECT_EQ(store().get_int("numberOfWorldUnlocked"), 1);
  EXPECT_EQ(store().get_int("numberOfLvl"), 1);
  EXPECT_EQ(store().get_int("numberOfUnlockedIngredients"), 5);
  EXPECT_EQ(store().get_int("numberOfUnlockedSideFoods", -1), 0);
  for (const char* key : {"maxLevelWorld1 ", "maxLevelWorld2 ", "maxLevelWorld3 "}) EXPECT_TRUE(store().has_key(key)) << key;
  for (const char* key : {"maxLevelWorld1", "maxLevelWorld2", "maxLevelWorld3"}) EXPECT_FALSE(store().has_key(key)) << key;
  const std::string record = store().get_string("AllLevels");
  EXPECT_EQ(record.size(), 536u);
  EXPECT_EQ(record.rfind("0!-1!-1!", 0), 0u);
  EXPECT_NE(record.find("-1%0!-1"), std::string::npos);
  EXPECT_EQ(GlobalVariables::currentStars, 0);
  EXPECT_EQ(gv().world3Stars.size(), 60u);
  // The object is renamed and kept alive.
  EXPECT_NE(sh::find_object("GlobalVariables"), nullptr);
  h.load_text(R"(<scene name="Other"><object name="X"/></scene>)");
  EXPECT_EQ(GlobalVariables::Instance(), &gv());
  EXPECT_TRUE(sh::screen_never_sleeps());
}

TEST_F(GameState, LaterRunsReadTheStoreAndTheRecord) {
  struct Case {
    int stored_tutorial;
    bool tutorial_after;
  };
  for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}}) {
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
    EXPECT_EQ(GlobalVariables::numberOfWorldUnlocked, 0) << "absent key reads 0";
    EXPECT_EQ(GlobalVariables::numberOfLvl, 0);
  }
}

TEST_F(GameState, StarTotalsOpenWorldsAtTheirThresholdsAndNeverClose) {
  // A record whose first world sums to `stars` (entries of 3, then a remainder).
  auto record_with = [](int stars) {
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
  std::string first = record_with(180).substr(0, record_with(180).find('%'));
  std::string second = record_with(130).substr(0, record_with(130).find('%'));
  std::string third = GlobalVariables::FirstRecord().substr(GlobalVariables::FirstRecord().rfind('%') + 1);
  both.engine().prefs().set_int("coins", 1);
  both.engine().prefs().set_string("AllLevels", first + "%" + second + "%" + third);
  both.load_text(kScene);
  both.frames(1);
  EXPECT_EQ(GlobalVariables::currentStars, 310);
  EXPECT_EQ(GlobalVariables::numberOfWorldUnlocked, 3);
}

TEST_F(GameState, WinningLevelsKeepsTheBestResultAndOpensTheNext) {
  Start();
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
  record = store().get_string("AllLevels");
  EXPECT_EQ(record.substr(record.rfind('%') + 1, 5), "1!0!-");
  EXPECT_EQ(record.substr(record.find('%') + 1, 5), "0!-1!") << "second world untouched";
  EXPECT_EQ(GlobalVariables::maxLevelWorld3, 1);
  // An unknown world rebuilds and saves the record unchanged.
  gv().ChangeStarsOnWorld(5, 3);
  EXPECT_EQ(store().get_string("AllLevels"), record);
}

TEST_F(GameState, WinningTheLastLevelLeavesOnlyRestart) {
  Start();
  h.load_text(R"(<scene name="Win"><object name="WinMenu"><object name="AnimationHolder"><object name="WinHolder">
      <object name="AnimationHolder"><object name="ButtonsHolder">
        <object name="ButtonNext"/><object name="ButtonRestartBG"/><object name="ButtonRestart" pos="0,0"/>
      </object></object></object></object></object></scene>)");
  GlobalVariables::currentLevel = 60;
  gv().ChangeStarsOnWorld(2, 3);
  const std::string base = "WinMenu/AnimationHolder/WinHolder/AnimationHolder/ButtonsHolder/";
  EXPECT_EQ(h.run("active " + base + "ButtonNext"), "ok 0");
  EXPECT_EQ(h.run("active " + base + "ButtonRestartBG"), "ok 0");
  EXPECT_EQ(sh::find_object(base + "ButtonRestart")->local_position(), (sh::Vec3{208.f, -2.6f, 0.f}));
  const std::string record = store().get_string("AllLevels");
  const std::string second = record.substr(record.find('%') + 1, record.rfind('%') - record.find('%') - 1);
  EXPECT_EQ(second.substr(second.size() - 2), "!3");
}

TEST_F(GameState, ADamagedRecordKeepsWhatCanBeReadAndTheOldText) {
  const std::string damaged = "2!3!x!-1%0!1%garbage";
  Start([&](sh::Prefs& p) {
    p.set_int("coins", 5);
    p.set_string("AllLevels", damaged);
  });
  EXPECT_EQ(store().get_string("AllLevels.damaged"), damaged);
  const std::string mended = store().get_string("AllLevels");
  EXPECT_TRUE(GlobalVariables::RecordIsWellFormed(mended));
  EXPECT_EQ(mended.rfind("2!3!-1!-1!", 0), 0u);
  EXPECT_EQ(GlobalVariables::currentStarsWorld1, 5);
  EXPECT_EQ(GlobalVariables::currentStarsWorld2, 1);
  EXPECT_EQ(gv().world3Stars[0], "0") << "level 1 of every world stays open";
}

TEST_F(GameState, QuitSavesTheCooldownAndAReadableTimeStamp) {
  Start();
  h.engine().fix_clock("2026-12-23 18:45:09");
  Timer::counterTime = 1234.5f;
  Timer::counterKnown = true;  // the main menu's clock ran in this run
  h.engine().quit();
  EXPECT_FLOAT_EQ(store().get_float("ChefTimer"), 1234.5f);
  const auto parsed = sh::parse_general(store().get_string("VremeQuit"));
  ASSERT_TRUE(parsed.has_value()) << store().get_string("VremeQuit");
  EXPECT_EQ(parsed->iso(), "2026-12-23 18:45:09");
}

TEST_F(GameState, CoinCountUpSavesAtOnceAndCountsTheLabelInTenSteps) {
  Start();
  struct Case {
    int start, amount;
    std::vector<std::string> shown;  // the label's values in turn, the first at once
  };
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
    EXPECT_EQ(store().get_int("coins"), c.start + c.amount) << "saved before the first tick";
    std::vector<std::string> seen{label->text()->text()};
    int frames = 0;
    for (; frames < 200 && holder->running_routines("count") > 0; ++frames) {
      h.frames(1);
      if (label->text()->text() != seen.back()) seen.push_back(label->text()->text());
    }
    EXPECT_EQ(seen, c.shown) << c.amount;
    // Ticks are 0.07 s apart: five frames of 1/60 s each.
    if (c.shown.size() > 1) {
      EXPECT_GE(frames, static_cast<int>(c.shown.size()) * 4) << c.amount;
      EXPECT_LE(frames, static_cast<int>(c.shown.size()) * 5 + 1) << c.amount;
    }
  }
  label->text()->set_text("lots");
  GlobalVariables::coins = 10;
  holder->start_routine(gv().moneyCounter(50, label->text()), "count");
  EXPECT_EQ(GlobalVariables::coins, 60);
  EXPECT_EQ(label->text()->text(), "lots") << "a label that is not a number keeps its text";
}

}  // namespace
}  // namespace game
