// The rich-text wrappers, the frame-rate label, the screen fitter, the sorting layers
// and the particle scaler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/frame.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/particles.h"
#include "tests/engine/harness.h"
#include "util/FPS_Counter.h"
#include "util/ParticleScaler.h"
#include "util/PowerFitter.h"
#include "util/SetSortingLayer.h"
#include "util/StringLoggingExtensions.h"

namespace game {
namespace {

using S = StringLoggingExtensions;

// Exercises small display helpers, the text ones by direct calls and the components through short
// scene texts loaded into a test harness. A component class is registered before the scene that
// names it is loaded; the tests then run frames where needed and read the effect back from the
// object, its text, transform, renderer or trail. The frame-rate tests also depend on a static
// switch and the global time scale, which their fixture puts back afterwards.
TEST(RichText, WrappersWriteTheirMarkup) {
  // The arguments are written as they come: an empty text still gets both tags and a negative size
  // is not refused. In the nested case the inner wrapper runs first, so its tags end up inside the
  // bold ones.
  const std::pair<std::string, std::string> cases[] = {
      {S::Colored("abc", Colors::green), "<color=green>abc</color>"},
      {S::Colored("abc", Colors::red), "<color=red>abc</color>"},
      {S::Colored("abc", "#ff8800"), "<color=#ff8800>abc</color>"},
      {S::Colored("", "orange"), "<color=orange></color>"},
      {S::Sized("abc", 20), "<size=20>abc</size>"},
      {S::Sized("abc", -3), "<size=-3>abc</size>"},
      {S::Bold("abc"), "<b>abc</b>"},
      {S::Italics("abc"), "<i>abc</i>"},
      {S::Bold(S::Colored("SVET JE ", Colors::lime)), "<b><color=lime>SVET JE </color></b>"},
  };
  for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
}

TEST(RichText, EveryColourValueWritesItsOwnWord) {
  const char* names[] = {"aqua",  "black",  "blue",      "brown",  "cyan",    "darkblue", "fuchsia",
                         "green", "grey",   "lightblue", "lime",   "magenta", "maroon",   "navy",
                         "olive", "purple", "red",       "silver", "teal",    "white",    "yellow"};
  // Ties each enum value to its word by number, so a colour inserted in the middle of the enum
  // would shift all those after it and fail here.
  for (int i = 0; i < 21; ++i) {
    const auto c = static_cast<Colors>(i);
    EXPECT_EQ(S::ColorName(c), names[i]) << i;
    EXPECT_EQ(S::Colored("x", c), std::string("<color=") + names[i] + ">x</color>") << i;
  }
  // 21 is the first value past the last colour; it yields an empty word.
  EXPECT_EQ(S::ColorName(static_cast<Colors>(21)), "");
}

// ---- frame-rate label ---------------------------------------------------------------

struct FrameRate : ::testing::Test {
  // The class has to be registered before Fresh() loads a scene that names it.
  void SetUp() override {
    sh::register_component<FPS_Counter>();
    FPS_Counter::show = true;
    Fresh();
  }
  // The switch and the time scale are not part of the harness and would carry over into the next
  // test.
  void TearDown() override {
    FPS_Counter::show = false;
    sh::set_time_scale(1.f);
  }
  // A new label and counter, with nothing counted yet.
  void Fresh() {
    h.load_text(
        R"(<scene name="Fps"><object name="Fps"><text>-</text><component class="FPS_Counter"/></object></scene>)");
  }
  // Looked up on every call, so that it reaches the label made by the latest Fresh() and not one
  // from an earlier scene.
  sh::Text& label() { return *h.at("Fps")->text(); }
  FPS_Counter& counter() { return *h.component<FPS_Counter>("Fps"); }
  sh::test::Harness h;
};

TEST_F(FrameRate, ShowsTheRateOfTheLastIntervalInItsColour) {
  struct Case {
    float rate;
    const char* text;
    sh::Color colour;
  };
  // The rates lie on both sides of each colour boundary but not on it, because a measured rate
  // could fall just to either side of 15 or 25 through rounding.
  const Case cases[] = {{60, "60.00 FPS", FPS_Counter::kGreen},  {30, "30.00 FPS", FPS_Counter::kGreen},
                        {26, "26.00 FPS", FPS_Counter::kGreen},  {24, "24.00 FPS", FPS_Counter::kYellow},
                        {20, "20.00 FPS", FPS_Counter::kYellow}, {16, "16.00 FPS", FPS_Counter::kYellow},
                        {14, "14.00 FPS", FPS_Counter::kRed},    {10, "10.00 FPS", FPS_Counter::kRed}};
  for (const Case& c : cases) {
    Fresh();
    // One whole interval at this rate (and a frame to spare).
    const int n = static_cast<int>(c.rate * 0.5f) + 1;
    for (int i = 0; i < n; ++i) h.engine().frame(1.f / c.rate);
    EXPECT_EQ(label().text(), c.text) << c.rate;
    EXPECT_EQ(label().color(), c.colour) << c.rate;
  }
}

// The lower bound belongs to the better colour: 15 itself is already yellow and 25 already green.
// ColorFor() is called directly, so no measured rate blurs the limits.
TEST_F(FrameRate, ColourBoundariesAre15And25) {
  EXPECT_EQ(FPS_Counter::ColorFor(14.99f), FPS_Counter::kRed);
  EXPECT_EQ(FPS_Counter::ColorFor(15.f), FPS_Counter::kYellow);
  EXPECT_EQ(FPS_Counter::ColorFor(24.99f), FPS_Counter::kYellow);
  EXPECT_EQ(FPS_Counter::ColorFor(25.f), FPS_Counter::kGreen);
}

// Frames (counted from 1) at which the label was written over `count` frames, and the
// texts written.
struct Updates {
  std::vector<int> at;
  std::vector<std::string> texts;
};
Updates Watch(sh::test::Harness& h, sh::Text& label, int count, float dt) {
  Updates u;
  for (int i = 1; i <= count; ++i) {
    // The placeholder goes in before each frame, so a write shows even when the text is the same
    // as last time. At a steady rate every update writes the same words, and comparing with the
    // previous text would miss them.
    label.set_text("-");
    h.engine().frame(dt);
    if (label.text() == "-") continue;
    u.at.push_back(i);
    u.texts.push_back(label.text());
  }
  return u;
}

TEST_F(FrameRate, ChangesOncePerIntervalAndNeverInBetween) {
  struct Case {
    float interval, time_scale;
    int updates;
  };
  // 60 real frames a second. The interval runs on game time; the rate is of real frames.
  const Case cases[] = {{0.5f, 1.f, 6}, {0.25f, 1.f, 8}, {0.5f, 0.5f, 3}, {0.5f, 2.f, 8}, {1.f, 1.f, 3}};
  // Game time passes at the time scale, so 0.5 s takes 60 real frames at half speed and 15 at
  // double speed. The label must still read 60 in both cases, since the frames are counted against
  // real time.
  for (const Case& c : cases) {
    Fresh();
    counter().updateInterval = c.interval;
    sh::set_time_scale(c.time_scale);
    // An interval is `gap` frames, or one more when the float sum falls just short.
    const int gap = static_cast<int>(c.interval * 60.f / c.time_scale + 0.5f);
    // Keeps the count below unambiguous. Watching lasts long enough for the wanted updates even at
    // gap + 1 frames each, and this condition makes it too short for one more at gap frames each.
    // With gap 15 and 8 updates that is 129 frames: the eighth update comes by frame 128, a ninth
    // no earlier than 135.
    ASSERT_GT(gap, c.updates + 1);
    const Updates u = Watch(h, label(), c.updates * (gap + 1) + 1, 1.f / 60.f);
    sh::set_time_scale(1.f);
    // Must stop on a wrong count, because the first entry is read right after.
    ASSERT_EQ(static_cast<int>(u.at.size()), c.updates) << c.interval << " x" << c.time_scale;
    EXPECT_GE(u.at[0], gap) << "the first label waits a whole interval";
    EXPECT_LE(u.at[0], gap + 1);
    // Every later gap equals the first wait, so each interval starts again from the same state and
    // takes the same number of frames.
    for (size_t i = 1; i < u.at.size(); ++i)
      EXPECT_EQ(u.at[i] - u.at[i - 1], u.at[0]) << c.interval << " x" << c.time_scale;
    for (const std::string& t : u.texts) EXPECT_EQ(t, "60.00 FPS") << c.interval << " x" << c.time_scale;
  }
}

TEST_F(FrameRate, TheShowSwitchHidesTheLabelButKeepsCounting) {
  h.frames(1);
  EXPECT_TRUE(label().enabled);
  FPS_Counter::show = false;
  // Longer than the half-second interval, so an update falls due while the label is hidden. The
  // new text proves that counting and writing went on with the label switched off.
  h.seconds(0.6);
  EXPECT_FALSE(label().enabled);
  EXPECT_EQ(label().text(), "60.00 FPS");
}

// ---- screen fitter ------------------------------------------------------------------

TEST(PowerFitterRule, ScalesByTheScreenShapeOverTheCanvas) {
  sh::register_component<PowerFitter>();
  struct Case {
    int screen_w, screen_h;
    const char* canvas_size;
    const char* canvas_scale;
    float def;
    float expected;
  };
  // The factor is defScaleValue times screen width over height, divided by the canvas height,
  // width and scale. In the first case that is 10000 x 0.5625 / 1920 / 1080, about 0.00271. The
  // leading float keeps the division from being done in whole numbers, where 1080 / 1920 would be
  // 0.
  const Case cases[] = {
      {1080, 1920, "1080,1920", "1", 10000.f, 10000.f * 1080 / 1920 / 1920 / 1080},
      {1440, 1920, "1080,1920", "2", 10000.f, 10000.f * 1440 / 1920 / 1920 / 1080 / 2},
      {1080, 2400, "540,960", "0.5", 20000.f, 20000.f * 1080 / 2400 / 960 / 540 / 0.5f},
  };
  for (const Case& c : cases) {
    // A new harness per case, with the screen size set before the scene is loaded, so no case sees
    // the screen or panel of the one before.
    sh::test::Harness h;
    h.engine().screen_w = c.screen_w;
    h.engine().screen_h = c.screen_h;
    h.load_text(std::string(R"(<scene name="Fit"><object name="Canvas" size=")") + c.canvas_size + "\" scale=\"" +
                c.canvas_scale +
                R"("><object name="Panel"><component class="PowerFitter" canvas="Canvas" defScaleValue=")" +
                std::to_string(c.def) + R"("/></object></object></scene>)");
    // The scale is read after one frame, and all three axes must carry the same factor.
    h.frames(1);
    const sh::Vec3 s = h.at("Canvas/Panel")->local_scale();
    EXPECT_FLOAT_EQ(s.x, c.expected) << c.screen_w << "x" << c.screen_h;
    EXPECT_FLOAT_EQ(s.y, c.expected);
    EXPECT_FLOAT_EQ(s.z, c.expected);
  }
}

TEST(PowerFitterRule, FollowsTheScreenEveryFrameAndLeavesAnObjectWithoutCanvasAlone) {
  sh::register_component<PowerFitter>();
  sh::test::Harness h;
  h.load_text(R"(<scene name="Fit"><object name="Canvas" size="1080,1920">
    <object name="Panel"><component class="PowerFitter" canvas="Canvas"/></object>
    <object name="Loose" scale="3,3,3"><component class="PowerFitter"/></object></object></scene>)");
  h.frames(1);
  const float before = h.at("Canvas/Panel")->local_scale().x;
  // Only the width doubles, so the ratio of width to height doubles and the scale with it. This
  // also relies on the harness starting with a width of 1080.
  h.engine().screen_w = 2160;
  h.frames(1);
  EXPECT_FLOAT_EQ(h.at("Canvas/Panel")->local_scale().x, before * 2);
  // Without a canvas there is nothing to divide by, and the scale given in the scene stays.
  EXPECT_EQ(h.at("Canvas/Loose")->local_scale(), (sh::Vec3{3, 3, 3}));
}

// ---- sorting layers -----------------------------------------------------------------

TEST(SortingLayers, SetsEachPartPresentAndLogsIt) {
  sh::register_component<SetSortingLayer>();
  sh::test::Harness h;
  // Has to exist before the scene is loaded: the layers are set and logged during loading, and no
  // frame is run before the checks.
  sh::LogCapture log;
  h.load_text(R"(<scene name="Layers">
    <object name="Sprite"><renderer/><component class="SetSortingLayer" sortingLayerName="UI" sortingOrder="4"/></object>
    <object name="Smoke"><particles/><component class="SetSortingLayer" sortingLayerName="Effects" sortingOrder="2"/></object>
    <object name="Streak"><trail/><component class="SetSortingLayer" sortingLayerName="Foreground" sortingOrder="7"/></object>
    <object name="All"><renderer/><particles/><trail/><component class="SetSortingLayer" sortingLayerName="Effects" sortingOrder="9"/></object>
    <object name="Plain"><image/><component class="SetSortingLayer" sortingLayerName="Effects" sortingOrder="3"/></object>
  </scene>)");
  EXPECT_EQ(sh::find_object("Sprite")->renderer()->sorting_layer, "UI");
  EXPECT_EQ(sh::find_object("Sprite")->renderer()->sorting_order, 4);
  EXPECT_EQ(sh::find_object("Smoke")->particles()->renderer.sorting_layer, "Effects");
  EXPECT_EQ(sh::find_object("Smoke")->particles()->renderer.sorting_order, 2);
  EXPECT_EQ(sh::find_object("Streak")->trail()->sorting_layer, "Foreground");
  EXPECT_EQ(sh::find_object("Streak")->trail()->sorting_order, 7);
  // One component serves all three parts of the same object and gives each the same layer and
  // order.
  sh::Object* all = sh::find_object("All");
  EXPECT_EQ(all->renderer()->sorting_layer, "Effects");
  EXPECT_EQ(all->particles()->renderer.sorting_order, 9);
  EXPECT_EQ(all->trail()->sorting_order, 9);

  EXPECT_EQ(log.count("<color=lime>Sprite</color> UI"), 1);
  EXPECT_EQ(log.count("<color=lime>Smoke</color> Effects"), 1);
  EXPECT_EQ(log.count("<color=lime>Streak</color> Foreground"), 1);
  EXPECT_EQ(log.count("<color=lime>All</color> Effects"), 3) << "one line per part";
  EXPECT_EQ(log.count("Plain"), 0) << "an object with none of the parts logs nothing";
  SetSortingLayer* plain = h.component<SetSortingLayer>("Plain");
  // A part the object does not have leaves its pointer null; the image on this object is not one
  // of the three.
  EXPECT_EQ(plain->_renderer, nullptr);
  EXPECT_EQ(plain->_particleSystem, nullptr);
  EXPECT_EQ(plain->_trailRenderer, nullptr);
}

// An unknown name only causes a warning: it is still written to the renderer as given.
TEST(SortingLayers, AnUnknownLayerIsSetAndWarnedAbout) {
  sh::register_component<SetSortingLayer>();
  sh::test::Harness h;
  sh::LogCapture log;
  h.load_text(R"(<scene name="Layers"><object name="Sprite"><renderer/>
    <component class="SetSortingLayer" sortingLayerName="Overlay" sortingOrder="1"/></object></scene>)");
  EXPECT_EQ(sh::find_object("Sprite")->renderer()->sorting_layer, "Overlay");
  EXPECT_TRUE(log.has_fragment("does not define"));
}

// ---- particle scaler ----------------------------------------------------------------

TEST(ParticleScaling, ScalesEveryTrailBelowAndChangesNothingOnItsOwn) {
  sh::register_component<ParticleScaler>();
  sh::test::Harness h;
  h.load_text(R"(<scene name="Fx"><object name="Fx"><trail start-width="10" end-width="2"/>
    <component class="ParticleScaler" particleScale="1.5"/>
    <object name="A"><object name="B"><trail start-width="4" end-width="1"/></object></object>
    <object name="C"/></object></scene>)");
  // Many frames pass with particleScale at 1.5 and the widths must stay as loaded. Scaling on
  // every frame would have made the first one 15 after a single step.
  h.frames(30);
  ParticleScaler* ps = h.component<ParticleScaler>("Fx");
  EXPECT_FLOAT_EQ(ps->prevScale, 1.5f);
  EXPECT_FLOAT_EQ(h.at("Fx")->trail()->start_width, 10.f) << "no scaling by itself";
  // Called by name, and the test stops if no such method answers. The factor is the argument, 2,
  // and not the component's own 1.5: widths 10 and 2 become 20 and 4. The trail on B is reached
  // through A, which has none.
  ASSERT_TRUE(ps->call("ScaleTrailRenderers", sh::Value(2.f)));
  EXPECT_FLOAT_EQ(h.at("Fx")->trail()->start_width, 20.f);
  EXPECT_FLOAT_EQ(h.at("Fx")->trail()->end_width, 4.f);
  EXPECT_FLOAT_EQ(h.at("Fx/A/B")->trail()->start_width, 8.f);
  EXPECT_FLOAT_EQ(h.at("Fx/A/B")->trail()->end_width, 2.f);
}

}  // namespace
}  // namespace game
