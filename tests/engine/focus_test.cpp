// The keyboard's and controller's focus: it moves only over buttons a tap would reach, in
// the pressed direction or in reading order, and a tap on it is a player's tap.
#include <gtest/gtest.h>

#include "engine/focus.h"
#include "tests/engine/harness.h"

namespace sh::test {
namespace {

// A 2x2 grid of buttons over a bottom row of one, a locked button, a hidden one and one
// under a panel.
const char* kGrid = R"(
<scene name="Grid">
  <object name="Canvas" stretch="1">
    <object name="TopLeft" pos="-200,400" size="200,100"><image/><button><click target="Canvas/TopLeft" component="Probe" op="Hit"/></button><component class="Probe" label="TL"/></object>
    <object name="TopRight" pos="200,410" size="200,100"><image/><button/></object>
    <object name="MidLeft" pos="-200,100" size="200,100"><image/><button/></object>
    <object name="MidRight" pos="200,100" size="200,100"><image/><button/></object>
    <object name="Bottom" pos="60,-300" size="300,100"><image/><button/></object>
    <object name="Locked" pos="0,-600" size="200,100"><image/><button interactable="0"/></object>
    <object name="Hidden" pos="0,700" size="200,100" active="0"><image/><button/></object>
    <object name="Covered" pos="400,-600" size="100,100"><image/><button/></object>
    <object name="Panel" pos="400,-600" size="200,200"><image/><button interactable="0"/></object>
  </object>
</scene>)";

TEST(Focus, MovesOverReachableButtonsOnly) {
  Harness h;
  h.load_text(kGrid);
  focus().clear();
  focus().hide();
  struct Case {
    const char* command;
    const char* answer;
  };
  const Case cases[] = {
      {"focus", "ok -"},
      {"focus next", "ok Canvas/TopLeft"},  // reading order starts at the top left
      {"focus next", "ok Canvas/TopRight"},
      {"focus next", "ok Canvas/MidLeft"},
      {"focus next", "ok Canvas/MidRight"},
      {"focus next", "ok Canvas/Bottom"},
      {"focus next", "ok Canvas/TopLeft"},  // wraps; the locked, hidden and covered ones are skipped
      {"focus previous", "ok Canvas/Bottom"},
      {"focus up", "ok Canvas/MidRight"},  // nearer straight up than MidLeft
      {"focus left", "ok Canvas/MidLeft"},
      {"focus left", "ok Canvas/MidLeft"},  // nothing further left: it stays
      {"focus up", "ok Canvas/TopLeft"},
      {"focus right", "ok Canvas/TopRight"},
      {"focus down", "ok Canvas/MidRight"},
      {"focus down", "ok Canvas/Bottom"},
      {"focus down", "ok Canvas/Bottom"},  // the locked button below takes no focus
      {"focus sideways", "error: usage: focus [up|down|left|right|next|previous|tap|clear]"},
  };
  for (const Case& c : cases) EXPECT_EQ(h.run(c.command), c.answer) << c.command;
}

TEST(Focus, ATapOnTheFocusIsAPlayersTapAndAButtonThatGoesTakesTheFocusWithIt) {
  Harness h;
  h.load_text(kGrid);
  focus().clear();
  focus().hide();
  EXPECT_EQ(h.run("focus tap"), "error: nothing is focused");
  EXPECT_EQ(h.run("focus next"), "ok Canvas/TopLeft");
  EXPECT_TRUE(focus().shown());
  EXPECT_EQ(h.run("focus tap"), "ok Canvas/TopLeft");
  EXPECT_EQ(h.component<Probe>("Canvas/TopLeft")->hits, 1);
  // Covered by a pop-up (here: the panel moved over it), the button can no longer be focused.
  h.at("Canvas/Panel")->rect().anchored_position = {-200, 400};
  EXPECT_EQ(h.run("focus"), "ok -");
  EXPECT_EQ(h.run("focus tap"), "error: nothing is focused");
  EXPECT_EQ(h.component<Probe>("Canvas/TopLeft")->hits, 1);
  EXPECT_EQ(h.run("focus down"), "ok Canvas/TopRight") << "from nothing, down starts at the top";
  // A hidden focus is shown where it is before a key moves it.
  focus().hide();
  EXPECT_EQ(h.run("focus down"), "ok Canvas/TopRight");
  EXPECT_EQ(h.run("focus down"), "ok Canvas/MidRight");
  EXPECT_TRUE(focus().shown());
  EXPECT_EQ(h.run("focus clear"), "ok");
  EXPECT_EQ(h.run("focus"), "ok -");
  EXPECT_FALSE(focus().shown());
}

}  // namespace
}  // namespace sh::test
