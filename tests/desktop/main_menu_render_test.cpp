// The main menu and the level chooser as the window draws them at half size (720x960 with
// bars): the real program under a virtual display, reached by taps, and the pixels of
// its screenshots.
#ifdef STACKHOUSE_HAS_SDL

#include <gtest/gtest.h>

#include "engine/canvas.h"
#include "tests/desktop/window_program.h"
#include "tests/engine/harness.h"

namespace sh::test {
namespace {

class MainMenuWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Program::xvfb().empty()) GTEST_SKIP() << "xvfb-run is not installed (apt-get install xvfb)";
  }
  TempDir tmp;
};

TEST_F(MainMenuWindow, MainMenuAndLevelChooserShowTheirButtonsAndTheGridIsClipped) {
  const auto log = tmp.path() / "stderr.txt";
  const auto main_shot = tmp.path() / "main.png";
  const auto levels_shot = tmp.path() / "levels.png";
  Program p({"--scene", "MainScene", "--console", "--data-dir", (tmp.path() / "data").string()}, kEnv, log, true);
  ASSERT_EQ(p("wait 0.5"), "ok") << read_text(log);
  ASSERT_EQ(p("screenshot " + main_shot.string()), "ok");
  ASSERT_EQ(p("set-static GlobalVariables tutorialPassed 1"), "ok");
  ASSERT_EQ(p("tap Canvas/Menus/MainMenu/AnimationHolder/ButtonPlay"), "ok");
  ASSERT_EQ(p("wait 1"), "ok");
  ASSERT_EQ(p("tap WorldChooseHolder/AnimationHolder/ButtonPlay"), "ok");
  ASSERT_EQ(p("wait 1"), "ok");
  ASSERT_EQ(p("screenshot " + levels_shot.string()), "ok");
  ASSERT_EQ(p("quit"), "ok");
  ASSERT_EQ(p.wait(30), 0) << read_text(log);

  const auto box = Letterbox::fit(kWindowW, kWindowH);
  Picture main(main_shot.string());
  ASSERT_TRUE(main.ok()) << IMG_GetError();
  auto at = [&](const Picture& pic, float x, float y) {
    const Vec2 w = box.to_window({x, y});
    return pic.at(static_cast<int>(w.x), static_cast<int>(w.y));
  };
  EXPECT_TRUE(looks_like(at(main, 0, -300), {0x2a, 0x8c, 0x2e}));        // PLAY's green pill
  EXPECT_TRUE(looks_like(at(main, -380, 295), {0xa9, 0x26, 0x1d}, 14));  // the tail of the title's banner
  EXPECT_TRUE(looks_like(at(main, -500, -900), {0xf7, 0xe8, 0xc9}));     // the counter's cream check
  EXPECT_TRUE(looks_like(at(main, -410, -900), {0xc9, 0x34, 0x3b}));     // and its red one
  // The name on the banner and the word PLAY: white letters.
  auto white_in = [&](const Picture& pic, float x0, float y0, float x1, float y1) {
    int n = 0;
    const Vec2 a = box.to_window({x0, y1}), b = box.to_window({x1, y0});
    for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
      for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) {
        const Pixel px = pic.at(x, y);
        n += px.r > 235 && px.g > 235 && px.b > 235;
      }
    return n;
  };
  EXPECT_GT(white_in(main, -300, 215, 300, 315), 1500) << "STACKHOUSE";
  EXPECT_GT(white_in(main, -200, -300, 200, -200), 1000) << "PLAY";

  Picture levels(levels_shot.string());
  ASSERT_TRUE(levels.ok()) << IMG_GetError();
  EXPECT_TRUE(looks_like(at(levels, -480, 200), {0xff, 0xd7, 0x5a}, 14)) << "level 1 open, gold";
  EXPECT_TRUE(looks_like(at(levels, -274, 290), {0xa5, 0x9b, 0xb4}, 14)) << "level 2 locked, grey";
  EXPECT_TRUE(looks_like(at(levels, 0, 680), {0x2a, 0x18, 0x38}, 14)) << "the title's outline over the header";
  EXPECT_GT(white_in(levels, -200, 640, 200, 720), 400) << "WORLD 1";
  // Row 5 would reach below the view; the view clips it: no button grey under its edge.
  const Vec2 edge = box.to_window({0, -850});
  int grey_below = 0;
  for (int y = static_cast<int>(edge.y) + 3; y < kWindowH; ++y)
    for (int x = 90; x < 630; ++x) {
      const Pixel px = levels.at(x, y);
      grey_below += std::abs(px.r - 0x8f) < 8 && std::abs(px.g - 0x84) < 8 && std::abs(px.b - 0xa0) < 8;
    }
  EXPECT_EQ(grey_below, 0);
  EXPECT_TRUE(looks_like(at(levels, 66, -722), {0x8f, 0x84, 0xa0}, 14)) << "the fourth row is in view";
  EXPECT_EQ(read_text(log).find("error"), std::string::npos) << read_text(log);
}

}  // namespace
}  // namespace sh::test

#endif  // STACKHOUSE_HAS_SDL
