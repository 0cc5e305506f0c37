// The counter's keyboard shortcuts: a key is a tap on its button where a player would
// tap it, so it obeys what covers, hides or locks that button, and nothing brings back a
// level whose time is up.
#include <gtest/gtest.h>

#include "app/shortcuts.h"
#include "engine/pointer_input.h"
#include "kitchen/LevelTimer.h"
#include "menus/MenuManager.h"
#include "tests/kitchen/kitchen_fixture.h"

namespace game::test {
namespace {

std::string Press(Kitchen& kc, char key) { return PressKey(kc, key); }

bool PauseShown(Kitchen& kc) { return kc.h.run("active Canvas/PopUps/PopUpPause") == "ok 1"; }

TEST(Keyboard, KeysServeTheOrderAndPauseAndAPopUpShieldsTheCounter) {
  EXPECT_EQ(ShortcutButton('1'), "IngredientsHolder/#0/#0");
  EXPECT_EQ(ShortcutButton('q'), "IngredientsHolder/#7/#0");
  EXPECT_EQ(ShortcutButton('f'), "SideFoodsHolder/#3/#0");
  EXPECT_EQ(ShortcutButton('z'), "");
  Kitchen kc(1, 60);
  EXPECT_EQ(Press(kc, '1'),
            "'Canvas/MainMenu/AnimationHolder/IngredientsHolder/Ingredient01/Button' is not interactable")
      << "before play the counter is locked";
  kc.Start();
  kc.SetOrder({1, 3, 2}, {2});
  const int before = LevelGenerator::score;
  EXPECT_EQ(Press(kc, 'p'), "ok");
  EXPECT_TRUE(PauseShown(kc));
  EXPECT_FALSE(LevelGenerator::gameActive());
  kc.h.seconds(0.5);
  EXPECT_EQ(Press(kc, '1'),
            "'Canvas/MainMenu/AnimationHolder/IngredientsHolder/Ingredient01/Button' is covered by "
            "'Canvas/PopUps/PopUpPause/Backdrop', which would take the click");
  EXPECT_NE(Press(kc, 'p').find("is covered by 'Canvas/PopUps/PopUpPause/Backdrop'"), std::string::npos);
  EXPECT_EQ(kc.k().currentIndexOfIngredient, 0);
  EXPECT_EQ(kc.h.run("back"), "ok");  // closes the pause pop-up and plays on
  kc.h.seconds(1.6);
  ASSERT_TRUE(LevelGenerator::gameActive());
  for (char key : {'1', '3', '2', 's'}) EXPECT_EQ(Press(kc, key), "ok") << key;
  EXPECT_EQ(LevelGenerator::score, before + 4);
}

TEST(Keyboard, EnterSubmitsAndBackspaceUndoesTheChampionshipBurger) {
  {
    Kitchen kc(0, 1);
    kc.Start();
    for (char key : {'1', '5', '2'}) EXPECT_EQ(Press(kc, key), "ok") << key;
    EXPECT_EQ(Press(kc, '\b'), "ok");
    kc.h.seconds(0.2);
    EXPECT_EQ(kc.k().championshipallMealsOrder, (std::vector<int>{1, 5}));
    EXPECT_EQ(Press(kc, '\r'), "ok");
    EXPECT_TRUE(kc.k().championshipSubmitted());
  }
  Kitchen level(1, 5);
  level.Start();
  EXPECT_EQ(Press(level, '\r'), "no button at 'SubmitHolder/ButtonSubmit'") << "no championship, no submit";
}

TEST(Keyboard, NothingPausesOrResumesALevelWhoseTimeIsUp) {
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode == 1 ? "level" : "Time Attack");
    Kitchen kc(mode, 2);
    kc.Start();
    LevelTimer& clock = *kc.h.component<LevelTimer>("LevelTimer");
    for (int s = 0; s < 200 && clock.counterTime > 0; ++s) kc.h.frames(1), kc.h.seconds(1.0);
    ASSERT_EQ(clock.counterTime, 0.f);
    ASSERT_FALSE(LevelGenerator::gameActive());
    // At once after the time is up, before the result shows, and again over the result.
    for (int moment = 0; moment < 2; ++moment) {
      EXPECT_EQ(Press(kc, 'p'), "'Canvas/MainMenu/AnimationHolder/HeaderHolder/ButtonPause' is not interactable");
      EXPECT_EQ(Press(kc, '1').find("is not interactable") != std::string::npos, true);
      EXPECT_EQ(kc.h.run("back"), "ok");
      kc.h.frames(2);
      EXPECT_FALSE(PauseShown(kc)) << moment;
      EXPECT_EQ(MenuManager::popupType, 0) << "the back key is done with this level";
      kc.h.seconds(0.6);
    }
    EXPECT_EQ(kc.h.run(mode == 1 ? "active Canvas/PopUps/LoseMenu" : "active Canvas/PopUps/TimeAttackEndMenu"), "ok 1");
    // Whatever asks it to, the ended level does not play on.
    EXPECT_EQ(kc.h.run("call LevelTimer LevelTimer SetGameActive"), "ok");
    kc.h.seconds(2.0);
    EXPECT_FALSE(LevelGenerator::gameActive());
    EXPECT_EQ(clock.counterTime, 0.f);
    EXPECT_EQ(clock.running_routines("TimerDecrease"), 0);
    EXPECT_EQ(kc.Text("LevelTimer/#0"), "00:00");
  }
}

}  // namespace
}  // namespace game::test
