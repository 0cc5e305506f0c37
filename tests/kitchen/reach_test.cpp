// The kitchen's buttons as a player reaches them: what a pop-up covers or a closed
// pop-up hides cannot be tapped, and the console says what is in the way.
#include <gtest/gtest.h>

#include "tests/kitchen/kitchen_fixture.h"

namespace game::test {
namespace {

TEST(Reach, ClosedAndCoveringPopUpsDecideWhatATapReaches) {
  Kitchen kc(1, 60);
  ASSERT_EQ(kc.TapOnTheWay({Kitchen::kPlay}), "ok");
  const std::vector<int> order = kc.k().ingredientsList;
  // The goal pop-up shrinks to nothing before it goes: its PLAY cannot start the level again.
  kc.h.seconds(0.5);
  EXPECT_EQ(kc.h.run("rect Canvas/PopUps/PopUpGoal/AnimationHolder/Body/ButtonPlay"), "ok 0 40 0 0");
  EXPECT_EQ(
      kc.h.run(std::string("tap ") + Kitchen::kPlay),
      "error: 'Canvas/PopUps/PopUpGoal/AnimationHolder/Body/ButtonPlay' has no area on the screen (scaled to zero)");
  kc.h.seconds(1.6);
  ASSERT_TRUE(LevelGenerator::gameActive());
  // Paused: the pause pop-up's backdrop lies over the counter and the pause button.
  ASSERT_EQ(kc.h.run("tap ButtonPause"), "ok");
  kc.h.seconds(0.5);
  const char* covered = " is covered by 'Canvas/PopUps/PopUpPause/Backdrop', which would take the click";
  EXPECT_EQ(kc.TapIngredient(1),
            std::string("error: 'Canvas/MainMenu/AnimationHolder/IngredientsHolder/Ingredient01/Button'") + covered);
  EXPECT_EQ(kc.h.run("tap ButtonPause"),
            std::string("error: 'Canvas/MainMenu/AnimationHolder/HeaderHolder/ButtonPause'") + covered);
  EXPECT_EQ(kc.k().ingredientsList, order) << "the first order was not replaced";
  EXPECT_EQ(kc.k().currentIndexOfIngredient, 0);
}

}  // namespace
}  // namespace game::test
