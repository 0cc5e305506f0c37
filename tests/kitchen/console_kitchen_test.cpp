// End to end through the program's console: a whole order served in each mode.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/engine/harness.h"
#include "tests/support/console_process.h"

namespace game::test {
namespace {

// Each mode runs in its own process with a new data directory, so saved coins start at 0 and
// nothing carries over between modes.
TEST(ConsoleKitchen, AWholeOrderIsServedInEachMode) {
  struct Case {
    int mode;
    const char* name;
  };
  for (const Case c : {Case{1, "level mode"}, Case{2, "Time Attack"}, Case{0, "championship"}}) {
    SCOPED_TRACE(c.name);
    sh::test::TempDir dir;
    ConsoleProcess run({"--scene", "GamePlay", "--seed", "11", "--data-dir", dir.path().string(), "--set",
                        "GlobalVariables.GameplayMode=" + std::to_string(c.mode), "--set",
                        "GlobalVariables.currentLevel=60", "--set", "GlobalVariables.tutorialPassed=1"});
    ASSERT_EQ(run("scene"), "ok GamePlay");
    ASSERT_EQ(run("wait 2.5"), "ok");  // the set-up, then the start pop-up
    // Level mode opens with the goal pop-up and the other two with a message, so the button that
    // starts play differs.
    ASSERT_EQ(run(c.mode == 1 ? "tap PopUpGoal/AnimationHolder/Body/ButtonPlay"
                              : "tap PopUpMessage/AnimationHolder/Body/ButtonOk"),
              "ok");
    ASSERT_EQ(run("wait 2.1"), "ok");
    EXPECT_EQ(run("pref-get coins"), "ok int 0") << "a fresh store";
    if (c.mode == 0) {
      // Foods are numbered from 1 but the holder's children from 0, hence the minus one.
      for (int n : {1, 7, 3, 2}) EXPECT_EQ(run("tap IngredientsHolder/#" + std::to_string(n - 1) + "/#0"), "ok");
      EXPECT_EQ(run("tap SideFoodsHolder/#1/#0"), "ok");
      // The list keeps the order of the taps; the side food at index 1 is recorded as 21.
      EXPECT_EQ(run("get LevelGenerator LevelGenerator championshipallMealsOrder"), "ok 1|7|3|2|21");
      EXPECT_EQ(run("get LevelGenerator LevelGenerator championshipEndOrder"), "ok 1");
      continue;
    }
    // The order is read from the running game, so the taps below follow whatever was dealt.
    const std::vector<int> burger = ListNumbers(run("get LevelGenerator LevelGenerator ingredientsList"));
    const std::vector<int> sides = ListNumbers(run("get LevelGenerator LevelGenerator sideFoodOrders"));
    // Either list may be empty, but not both, or there would be nothing to serve.
    ASSERT_FALSE(burger.empty() && sides.empty());
    for (int s : sides) EXPECT_EQ(run("tap SideFoodsHolder/#" + std::to_string(s - 1) + "/#0"), "ok");
    for (int n : burger) EXPECT_EQ(run("tap IngredientsHolder/#" + std::to_string(n - 1) + "/#0"), "ok");
    // Every item is worth one: three ingredients and one side food make 4, for the score and for
    // the saved coins alike.
    const int price = static_cast<int>(burger.size() + sides.size());
    EXPECT_EQ(run("get-static LevelGenerator score"), "ok " + std::to_string(price));
    EXPECT_EQ(run("pref-get coins"), "ok int " + std::to_string(price));
    // Level mode shows the score followed by a slash, so only there is the slash part of the
    // expected prefix.
    EXPECT_EQ(run("text MainGoalText")
                  .rfind(c.mode == 2 ? "ok " + std::to_string(price) : "ok " + std::to_string(price) + "/", 0),
              0u);
    // The next order comes one second later.
    ASSERT_EQ(run("wait 1.0"), "ok");
    EXPECT_NE(run("get LevelGenerator LevelGenerator currentIndexOfIngredient"), "");
    // The price is back at 0, so the served meal does not count towards the next one.
    EXPECT_EQ(run("get LevelGenerator LevelGenerator mealPrice"), "ok 0");
    EXPECT_EQ(run("quit"), "ok");
    EXPECT_EQ(run.finish(), 0);
  }
}

}  // namespace
}  // namespace game::test
