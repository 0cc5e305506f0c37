// A game controller in the window: SDL's own virtual controller, plugged in while the game
// runs, moves the focus over what a tap would reach, taps with A, goes back with B, turns the
// world carousel with the shoulder buttons and pauses the kitchen with Start.
#ifdef STACKHOUSE_HAS_SDL

#include <gtest/gtest.h>

#include "tests/desktop/window_program.h"
#include "tests/engine/harness.h"

namespace sh::test {
namespace {

class ControllerWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Program::xvfb().empty()) GTEST_SKIP() << "xvfb-run is not installed (apt-get install xvfb)";
  }
  TempDir tmp;
};

TEST_F(ControllerWindow, AControllerPluggedInDuringPlayDrivesTheMenusAndTheKitchen) {
  const auto log = tmp.path() / "stderr.txt";
  Program p({"--scene", "MainScene", "--console", "--verbose", "--data-dir", (tmp.path() / "data").string(), "--set",
             "GlobalVariables.tutorialPassed=1"},
            kEnv, log, true);
  ASSERT_EQ(p("wait 1"), "ok") << read_text(log);
  ASSERT_EQ(p("pad press a"), "error: no virtual controller (pad attach)");
  ASSERT_EQ(p("pad attach"), "ok") << read_text(log);
  EXPECT_NE(read_text(log).find("game controller connected"), std::string::npos);
  EXPECT_EQ(p("focus"), "ok -");
  // The first A shows the focus, on the first button in reading order a tap reaches.
  EXPECT_EQ(p("pad press a"), "ok");
  const std::string first = p("focus");
  ASSERT_NE(first, "ok -");
  // The d-pad walks to PLAY (the main menu's big button, above the bottom row) and A taps it.
  for (int i = 0; i < 6 && p("focus") != "ok Canvas/Menus/MainMenu/AnimationHolder/ButtonPlay"; ++i)
    EXPECT_EQ(p("pad press down"), "ok");
  ASSERT_EQ(p("focus"), "ok Canvas/Menus/MainMenu/AnimationHolder/ButtonPlay");
  EXPECT_EQ(p("pad press a"), "ok");
  EXPECT_EQ(p("wait 1"), "ok");
  EXPECT_EQ(p("anim Canvas/Menus/WorldChooserMenu"), "ok Open 1") << "PLAY opened the world chooser";
  // The shoulder buttons turn the carousel as its arrows do.
  const std::string world = p("get-static GlobalVariables numberOfWorldSelected");
  EXPECT_EQ(p("pad press rb"), "ok");
  EXPECT_EQ(p("wait 1"), "ok");
  EXPECT_NE(p("get-static GlobalVariables numberOfWorldSelected"), world);
  EXPECT_EQ(p("pad press lb"), "ok");
  EXPECT_EQ(p("wait 1"), "ok");
  EXPECT_EQ(p("get-static GlobalVariables numberOfWorldSelected"), world);
  // The stick moves the focus too (pushed past half way, then let go).
  const std::string before_stick = p("focus");
  EXPECT_EQ(p("pad stick 0 1"), "ok");
  EXPECT_EQ(p("pad stick 0 0"), "ok");
  EXPECT_NE(p("focus"), before_stick);
  // B is the back key: the chooser closes.
  EXPECT_EQ(p("pad press b"), "ok");
  EXPECT_EQ(p("wait 1"), "ok");
  EXPECT_EQ(p("anim Canvas/Menus/WorldChooserMenu"), "ok Closed 1") << "B closed the world chooser";
  // In the kitchen, Start pauses.
  EXPECT_EQ(p("load GamePlay"), "ok");
  EXPECT_EQ(p("wait 2.5"), "ok");
  EXPECT_EQ(p("tap PopUpGoal/AnimationHolder/Body/ButtonPlay"), "ok");
  EXPECT_EQ(p("wait 2"), "ok");
  EXPECT_EQ(p("get-static LevelGenerator gameActive"), "ok 1");
  EXPECT_EQ(p("pad press start"), "ok");
  EXPECT_EQ(p("wait 0.5"), "ok");
  EXPECT_EQ(p("active Canvas/PopUps/PopUpPause"), "ok 1");
  EXPECT_EQ(p("get-static LevelGenerator gameActive"), "ok 0");
  EXPECT_EQ(p("pad detach"), "ok");
  EXPECT_EQ(p("quit"), "ok");
  EXPECT_EQ(p.wait(30), 0) << read_text(log);
  EXPECT_NE(read_text(log).find("game controller disconnected"), std::string::npos);
}

}  // namespace
}  // namespace sh::test

#endif
