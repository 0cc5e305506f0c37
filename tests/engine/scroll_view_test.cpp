// Scroll views and swipes: dragging, coasting, the springy edge, the wheel, drags that
// must not click, the game placing the content, clipping in the hit test.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/hit_test.h"
#include "engine/pointer_input.h"
#include "engine/scroll_view.h"
#include "platform/object.h"
#include "tests/engine/harness.h"

namespace sh::test {
namespace {

// A 600 x 600 clipping view over a 600 x 1200 content of four rows of two 200 x 200
// buttons. The content's top meets the view's top at y = -300 and its bottom meets the
// view's bottom at y = 300: those are the edges.
const char* kScrollScene = R"(
<scene name="Scroll">
  <object name="Canvas" stretch="1">
    <object name="Sum"><component class="Probe" label="Sum"/></object>
    <object name="View" size="600,600" clip="1">
      <image color="#202020"/>
      <scroll content="Content" vertical="1" horizontal="0"/>
      <object name="Content" pos="0,-300" size="600,1200">
        <repeat var="i" from="1" count="8" columns="2" step="250,-300">
          <object name="Cell{i}" pos="-125,450" size="200,200">
            <image/><button><click target="Canvas/Sum" component="Probe" op="Add" arg="{i}"/></button>
          </object>
        </repeat>
      </object>
    </object>
    <object name="Carousel" pos="0,600" size="800,200">
      <image/>
      <swipe>
        <left target="Canvas/Sum" component="Probe" op="Say" arg="left"/>
        <right target="Canvas/Sum" component="Probe" op="Say" arg="right"/>
      </swipe>
    </object>
    <object name="Plain" pos="0,-700" size="200,100">
      <image/><button><click target="Canvas/Sum" component="Probe" op="Add" arg="100"/></button>
    </object>
  </object>
</scene>)";

struct ScrollFixture : ::testing::Test {
  void SetUp() override {
    h.load_text(kScrollScene);
    h.frames(1);
  }
  float y() { return h.at("Canvas/View/Content")->rect().anchored_position.y; }
  void place(float to) { h.at("Canvas/View/Content")->rect().anchored_position = {0, to}; }
  Probe* sum() { return h.component<Probe>("Canvas/Sum"); }
  // One frame with these pointer events in its input step; returns the clicks.
  int frame(std::initializer_list<std::pair<PointerInput::Kind, Vec2>> events) {
    for (const auto& [k, p] : events) pointer.push(k, p);
    int clicks = 0;
    h.world().step(1.f / 60.f, [&] { clicks = pointer.apply(h.world()); });
    return clicks;
  }
  void wheel(Vec2 notches) {
    pointer.push_wheel({0, 0}, notches);
    h.world().step(1.f / 60.f, [&] { pointer.apply(h.world()); });
  }
  // Runs frames and returns the lowest and highest position seen.
  std::pair<float, float> watch(int frames) {
    float lo = y(), hi = y();
    for (int i = 0; i < frames; ++i) {
      h.frames(1);
      lo = std::min(lo, y());
      hi = std::max(hi, y());
    }
    return {lo, hi};
  }
  Harness h;
  PointerInput pointer;
  using K = PointerInput::Kind;
};

TEST_F(ScrollFixture, ADragMovesTheContentWithTheFingerThenItCoastsAndStops) {
  EXPECT_EQ(h.run("drag Canvas/View 0 100"), "ok");
  const float released = y();
  EXPECT_GE(released, -200.f) << "the content followed the finger 100 units up";
  EXPECT_LT(released, -150.f);
  watch(240);
  const float rest = y();
  EXPECT_GT(rest, released + 100.f) << "it coasted on after the release";
  EXPECT_LT(rest, 300.f) << "a gentle drag stays inside the edges";
  watch(30);
  EXPECT_EQ(y(), rest) << "and comes to rest";
  EXPECT_EQ(sum()->total, 0) << "scrolling clicks nothing";
}

TEST_F(ScrollFixture, PulledOrFlungPastAnEdgeTheContentSpringsBackExactlyToIt) {
  // Pulled down from the top edge: resistance, then back to the edge.
  EXPECT_EQ(h.run("drag Canvas/View 0 -400"), "ok");
  EXPECT_LT(y(), -300.f);
  EXPECT_GT(y(), -700.f + 100.f) << "past the edge the content lags well behind the finger";
  watch(60);
  EXPECT_EQ(y(), -300.f);
  // Flung towards the bottom edge: it runs past it, then comes back.
  EXPECT_EQ(h.run("drag Canvas/View 0 500"), "ok");
  const auto [lo, hi] = watch(90);
  EXPECT_GT(hi, 300.f) << "the elastic edge gives";
  EXPECT_EQ(y(), 300.f);
}

TEST_F(ScrollFixture, TheWheelScrollsByStepsAndStopsAtTheEdges) {
  wheel({0, -1});
  EXPECT_EQ(y(), -150.f) << "one notch towards the player shows what is below";
  wheel({0, -10});
  watch(30);
  EXPECT_EQ(y(), 300.f) << "never past the bottom edge";
  wheel({0, 1});
  watch(30);
  EXPECT_EQ(y(), 150.f);
  wheel({0, 10});
  EXPECT_EQ(y(), -300.f);
}

TEST_F(ScrollFixture, ADragLongerThanTheThresholdNeverClicksTheButtonItStartedOn) {
  struct Case {
    const char* what;
    std::vector<Vec2> moves;  // finger offsets from the press, the last one is the release
    Vec2 press;
    int clicks;
  };
  const Vec2 cell1{-125, 150}, plain{0, -700};
  const Case cases[] = {
      {"a wobble of 5 units", {{0, 5}, {2, 3}}, cell1, 1},
      {"11 units, just under the threshold", {{0, 11}}, cell1, 1},
      {"13 units", {{0, 13}}, cell1, 0},
      {"out 40 and back onto the button", {{0, 40}, {0, 0}}, cell1, 0},
      {"sideways 30 in a vertical view", {{30, 0}}, cell1, 0},
      {"a button outside any scroll view keeps its click", {{0, 30}}, plain, 1},
  };
  for (const auto& c : cases) {
    place(-300);
    h.frames(2);
    const int before = sum()->total == 0 ? 0 : sum()->total;
    int clicks = frame({{K::down, c.press}});
    for (size_t i = 0; i + 1 < c.moves.size(); ++i) clicks += frame({{K::move, c.press + c.moves[i]}});
    const Vec2 last = c.press + c.moves.back();
    clicks += frame({{K::move, last}, {K::up, last}});
    EXPECT_EQ(clicks, c.clicks) << c.what;
    EXPECT_EQ(sum()->total - before, c.clicks == 0 ? 0 : (c.press == cell1 ? 1 : 100)) << c.what;
    EXPECT_EQ(h.at("Canvas/View/Content/Cell1")->button()->held, false) << c.what;
  }
}

TEST_F(ScrollFixture, TheGameKeepsPlacingTheContentWhereItWants) {
  EXPECT_EQ(h.run("drag Canvas/View 0 100"), "ok");
  h.frames(2);
  place(-250);  // while it coasts
  watch(90);
  EXPECT_EQ(y(), -250.f) << "the coasting stops where the game put it";
  place(1000);  // past the edge: the game's choice, kept
  watch(90);
  EXPECT_EQ(y(), 1000.f);
  EXPECT_EQ(h.run("pos Canvas/View/Content"), "ok 0 1000");
  // The game's place counts as inside: scrolled back from it, nothing pulls the content
  // away; pulled past it, the content springs back to it, not to the content's edge.
  EXPECT_EQ(h.run("drag Canvas/View 0 -20"), "ok");
  watch(240);
  EXPECT_LT(y(), 980.f);
  EXPECT_GT(y(), 800.f) << "no snap to the bottom edge";
  EXPECT_EQ(h.run("drag Canvas/View 0 600"), "ok");
  watch(120);
  EXPECT_EQ(y(), 1000.f);
  EXPECT_EQ(h.run("drag Canvas/View 0 -2000"), "ok");
  watch(120);
  EXPECT_EQ(y(), -300.f) << "the real top edge is still there";
}

TEST_F(ScrollFixture, AButtonScrolledOutOfTheViewCannotBeTapped) {
  // Cell5 (third row) lies below the view's bottom while the content is at its top.
  EXPECT_EQ(h.run("rect Canvas/View/Content/Cell5"), "ok -225 -550 200 200");
  EXPECT_EQ(h.run("tap Canvas/View/Content/Cell5"),
            "error: 'Canvas/View/Content/Cell5' lies outside its clipping parent 'Canvas/View'");
  EXPECT_EQ(frame({{K::down, {-125, -450}}, {K::up, {-125, -450}}}), 0) << "a finger there reaches nothing";
  EXPECT_EQ(h.run("tap Canvas/View/Content/Cell3"), "ok");
  EXPECT_EQ(sum()->total, 3);
  // Moved up 100, the third row shows its top 50 units: a finger lands on that strip.
  place(-200);
  Vec2 at;
  std::string why;
  EXPECT_TRUE(tap_point(h.world(), *h.at("Canvas/View/Content/Cell5"), at, why)) << why;
  EXPECT_EQ(at, (Vec2{-125, -275}));
  EXPECT_EQ(h.run("tap Canvas/View/Content/Cell5"), "ok");
  EXPECT_EQ(sum()->total, 8);
  // Scrolled to the bottom, the third row is in view.
  EXPECT_EQ(h.run("drag Canvas/View 0 700"), "ok");
  watch(120);
  EXPECT_EQ(y(), 300.f);
  EXPECT_EQ(h.run("tap Canvas/View/Content/Cell7"), "ok");
  EXPECT_EQ(sum()->total, 15);
  EXPECT_EQ(h.run("tap Canvas/View/Content/Cell1").rfind("error: ", 0), 0u) << "the first row is out of view now";
}

TEST_F(ScrollFixture, AHorizontalSwipeRunsItsBinding) {
  struct Case {
    float dx, dy;
    const char* said;
  };
  const Case cases[] = {
      {-200, 0, "left"}, {220, 30, "right"}, {-60, 0, ""}, {-150, -200, ""}, {0, 300, ""},
  };
  for (const auto& c : cases) {
    sum()->said.clear();
    EXPECT_EQ(h.run("drag Canvas/Carousel " + std::to_string(c.dx) + " " + std::to_string(c.dy)), "ok");
    EXPECT_EQ(sum()->said, c.said) << c.dx << "," << c.dy;
  }
  EXPECT_EQ(h.run("drag Canvas/Nope 1 1"), "error: no object at 'Canvas/Nope'");
  EXPECT_EQ(h.run("drag Canvas/Carousel left 1"), "error: DX and DY are canvas units (numbers, y up)");
  EXPECT_EQ(h.run("drag Canvas/Carousel 1"), "error: usage: drag PATH DX DY");
}

TEST(ScrollFiles, MistakesInScrollAndSwipePartsAreReportedWithTheLine) {
  Harness h;
  struct Case {
    const char* body;
    const char* fragment;
    bool rejected;  // the scene does not load; otherwise it loads with the error logged
  };
  const Case cases[] = {
      {"<scroll content='C' vertcal='1'/><object name='C'/>", "test.xml:3: <scroll> has no attribute 'vertcal'", true},
      {"<swipe><up target='A' component='Probe' op='Hit'/></swipe>",
       "test.xml:3: <swipe> holds only <left> and <right>", true},
      {"<swipe><left target='A' component='Probe' op='Hit' args='1'/></swipe>",
       "test.xml:3: <left> has no attribute 'args'", true},
      {"<swipe><left target='A' component='Probe' op='Jump'/></swipe>",
       "test.xml:3: left: Probe has no operation 'Jump'", true},
      {"<button><click target='A' component='Probe' op='Add' arg='Level3'/></button>",
       "test.xml:3: click: Probe.Add argument 1: 'Level3' is not an integer", true},
      {"<button><click target='A' component='Probe' op='Hit' arg='1'/></button>",
       "test.xml:3: click: Probe.Hit takes no argument", true},
      {"<scroll vertical='1'/>", "test.xml:3: <scroll> needs content", false},
      {"<scroll content='Elsewhere'/>", "test.xml:3: object 'A': scroll content 'Elsewhere' is not below it", false},
      {"<scroll content='C' vertical='yes'/><object name='C'/>", "test.xml:3: vertical: ", false},
      {"<scroll content='C' deceleration='2'/><object name='C'/>", "test.xml:3: deceleration: ", false},
      {"<swipe distance='far'><left target='A' component='Probe' op='Hit'/></swipe>", "test.xml:3: distance: ", false},
      {"<swipe><left target='Nowhere' component='Probe' op='Hit'/></swipe>",
       "test.xml:3: object 'A': click target 'Nowhere' not found", false},
  };
  for (const auto& c : cases) {
    const std::string xml =
        std::string("<scene name='S'>\n<object name='A'><component class='Probe'/>\n") + c.body + "</object></scene>";
    std::string error;
    auto parsed = parse_scene_text(xml, "test.xml", error);
    if (c.rejected) {
      EXPECT_EQ(parsed, nullptr) << c.body;
      EXPECT_NE(error.find(c.fragment), std::string::npos) << c.body << "\n got: " << error;
      continue;
    }
    ASSERT_NE(parsed, nullptr) << c.body << ": " << error;
    LogCapture log;
    h.world().load_parsed(parsed);
    EXPECT_TRUE(log.has_fragment(c.fragment)) << c.body;
  }
}

}  // namespace
}  // namespace sh::test
