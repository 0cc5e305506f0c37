// The start pop-up of a level: shown by the first AnimEvents to start in a visit to the
// kitchen, a second after it starts, chosen by the game mode; never outside "GamePlay",
// never while a level runs or time stands still, and once per visit.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game_registry.h"
#include "kitchen/AnimEvents.h"
#include "kitchen/LevelGenerator.h"
#include "menus/MenuManager.h"
#include "state/GlobalVariables.h"
#include "state/LevelsParser.h"
#include "tests/kitchen/kitchen_fixture.h"
#include "tests/menus/menu_fixture.h"
#include "tests/support/game_reset.h"

namespace game::test {
namespace {

using L = LevelGenerator;

// The kitchen's pop-ups and one animated object with the hooks, in a scene of any name.
std::string HookScene(const std::string& scene) {
  // Every scene gets the same tree, so a difference between cases comes from the scene's name or
  // the static flags. PopUpMessage alone gets header and text labels, at the paths Label reads.
  return "<scene name=\"" + scene +
         "\"><object name=\"Canvas\" stretch=\"1\"><component class=\"MenuManager\"/>"
         "<object name=\"PopUps\" stretch=\"1\">" +
         PanelXml("PopUpGoal") + PanelXml("PopUpUnlocked") +
         PanelXml("PopUpMessage",
                  "<object name=\"Body\"><object name=\"HeaderHolder\"><object name=\"TextHeader\"><text/></object>"
                  "</object><object name=\"ContentHolder\"><object name=\"TextBG\"><object name=\"TextMessage\">"
                  "<text/></object></object></object></object>") +
         "</object><object name=\"Hooks\"><component class=\"AnimEvents\"/></object></object></scene>";
}

struct StartPopUp : ::testing::Test {
  void SetUp() override {
    sh::register_game_components();
    ResetGameClassFields();
  }
  // The harness goes first, so no scene object is alive when the static fields are cleared.
  void TearDown() override {
    h.reset();
    ResetGameClassFields();
  }
  // The old harness is destroyed before the next is built; assigning alone would construct the new
  // one while the old still lived.
  void Boot(const std::string& scene) {
    h.reset();
    h = std::make_unique<sh::test::Harness>();
    h->load_text(HookScene(scene));
  }
  // Lists the open pop-ups in a fixed order, separated by spaces, so an unexpected second pop-up
  // fails the comparison just as a missing one does. Nothing open gives an empty string.
  std::string Shown() {
    std::string out;
    for (const char* p : {"PopUpGoal", "PopUpUnlocked", "PopUpMessage"})
      if (StateOf(Panel(p)) == PanelState{true, true}) out += (out.empty() ? "" : " ") + std::string(p);
    return out;
  }
  std::string Label(const char* path) {
    return Panel("PopUpMessage")->find(std::string("AnimationHolder/Body/") + path)->text()->text();
  }
  std::unique_ptr<sh::test::Harness> h;
};

TEST_F(StartPopUp, OneSecondAfterTheHooksStartTheModesPopUpOpens) {
  struct Case {
    const char* what;
    int mode;
    int unlocked_item;  // of the current level's row
    const char* shown;
    const char* title;
    const char* text;
  };
  const Case cases[] = {
      {"a level", 1, 0, "PopUpGoal", "", ""},
      {"a level that brings an item", 1, 4, "PopUpUnlocked", "", ""},
      // The ribbon reads in capitals like every other; Time Attack's note states its rule.
      {"the championship", 0, 0, "PopUpMessage", "CHEF CHAMPIONSHIP",
       "Make a unique burger and compete with other chefs!"},
      {"Time Attack", 2, 0, "PopUpMessage", "TIME ATTACK",
       "Follow the recipes, be fast and win great bonuses! Every finished order adds 2 s to the clock, every wrong "
       "tap takes 2 s off."},
      {"an unknown mode", 5, 0, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetGameClassFields();
    GlobalVariables::GameplayMode = c.mode;
    GlobalVariables::currentLevel = 2;
    LevelsParser::ListOfLevels.assign(3, LevelStruct{});
    LevelsParser::ListOfLevels[1].levelNumber = 2;
    LevelsParser::ListOfLevels[1].levelUnlockedItem = c.unlocked_item;
    Boot("GamePlay");
    h->seconds(0.9);
    EXPECT_EQ(Shown(), "") << "not before a second";
    EXPECT_FALSE(AnimEvents::startShowned);
    h->seconds(0.2);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_TRUE(AnimEvents::startShowned) << "even a mode without a pop-up has had its start";
    if (*c.title) {
      EXPECT_EQ(Label("HeaderHolder/TextHeader"), c.title);
      EXPECT_EQ(Label("ContentHolder/TextBG/TextMessage"), c.text);
    }
  }
}

TEST_F(StartPopUp, NothingOpensOutsideTheKitchenWhilePlayRunsOrTimeStandsStill) {
  struct Case {
    const char* what;
    const char* scene;
    bool running, frozen, already_shown;
  };
  const Case cases[] = {
      {"the main menu", "MainScene", false, false, false},
      {"the loading scene", "LoadingGamePlayScene", false, false, false},
      {"a level in play", "GamePlay", true, false, false},
      {"a time freeze", "GamePlay", false, true, false},
      {"already shown in this visit", "GamePlay", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetGameClassFields();
    using E = LevelSession::Event;
    if (c.running) {
      for (E e : {E::kSetUpDone, E::kStartPressed, E::kClocksRun}) ASSERT_TRUE(L::session.Apply(e));
    }
    if (c.frozen) {
      ASSERT_TRUE(L::session.Apply(E::kFreezeBegins));
    }
    AnimEvents::startShowned = c.already_shown;
    Boot(c.scene);
    h->seconds(1.5);
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(AnimEvents::startShowned, c.already_shown) << "an unshown pop-up is still due";
  }
}

// The real kitchen: the loading curtain's hooks show the goal; later hooks (a tip's,
// any other animated object's) do not show it again.
TEST_F(StartPopUp, ASecondHookInTheSameVisitDoesNotShowItAgain) {
  Kitchen kitchen(1, 3);
  kitchen.h.seconds(0.2);
  sh::Object* goal = Panel("PopUpGoal");
  EXPECT_EQ(StateOf(goal), (PanelState{true, true}));
  ASSERT_TRUE(AnimEvents::startShowned);
  Manager().ClosePopUpMenu(goal);
  // Closing takes time; the goal must be fully inactive before the second hook is added, or a goal
  // still closing could be mistaken for one shown again.
  kitchen.h.seconds(1.3);
  ASSERT_EQ(StateOf(goal), (PanelState{false, false}));

  sh::Object* extra = sh::create_object("MoreHooks", sh::find_object("Canvas"));
  // The new component begins its own one-second wait, and the 1.5 seconds that follow outlast it.
  extra->add_component<AnimEvents>();
  kitchen.h.seconds(1.5);
  EXPECT_EQ(StateOf(goal), (PanelState{false, false}));
  EXPECT_EQ(kitchen.h.run("active Canvas/PopUps/PopUpUnlocked"), "ok 0");
}

}  // namespace
}  // namespace game::test
