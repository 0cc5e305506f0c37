// Animator states, parameters, transitions, events and poses.
#include <gtest/gtest.h>

#include "platform/animator.h"
#include "platform/object.h"
#include "tests/engine/harness.h"

namespace sh::test {
namespace {

// One scene for the fixture's tests. IsOpen drives Closed to Opening and Open to Closing, while
// Opening and Closing move on by themselves when their clip ends. No transition leads to Pulse, so
// tests enter it with play(). The events call the Probe on the same object, whose counters show
// what fired. Body starts with alpha 0, so a visible Body proves that the track with a path
// reached the child.
const char* kPanel = R"(
<scene name="Anim">
  <controller name="Panel" default="Closed">
    <param name="IsOpen" default="0"/>
    <state name="Closed" length="0"/>
    <state name="Opening" length="0.3" end="next:Open">
      <track property="scale" keys="0:0 0.3:1"/>
      <track path="Body" property="alpha" keys="0:0 0.3:1"/>
      <event time="0.3" op="Hit"/>
    </state>
    <state name="Open" length="1" end="hold"/>
    <state name="Closing" length="0.3" end="next:Closed">
      <track property="scale" keys="0:1 0.3:0"/>
      <event time="0.0" op="Say" arg="closing"/>
    </state>
    <state name="Pulse" length="0.5" end="loop">
      <track property="pos.x" ease="step" keys="0:0 0.25:10"/>
      <event time="0.25" op="Add" arg="1"/>
    </state>
    <transition from="Closed" to="Opening" when="IsOpen"/>
    <transition from="Open" to="Closing" when="!IsOpen"/>
  </controller>
  <object name="Panel">
    <animator controller="Panel"/>
    <component class="Probe" label="Panel"/>
    <object name="Body"><image color="#ffffff00"/></object>
  </object>
</scene>)";

struct AnimatorTest : ::testing::Test {
  // Runs before each test. The scene must be loaded before the lookups, and the pointers belong to
  // that scene, so a test that loads another one must look them up again.
  void SetUp() override {
    h.load_text(kPanel);
    panel = find_object("Panel");
    anim = panel->animator();
    probe = panel->get_component<Probe>();
  }
  Harness h;
  Object* panel = nullptr;
  Animator* anim = nullptr;
  Probe* probe = nullptr;
};

TEST_F(AnimatorTest, BooleanParameterDrivesOpenAndCloseWithEventsAndPoses) {
  EXPECT_EQ(anim->current_state(), "Closed");
  anim->set_bool("IsOpen", true);
  h.frames(1);
  EXPECT_EQ(anim->current_state(), "Opening");
  h.frames(9);  // 10/60 s into the 0.3 s clip (entered after the first frame)
  // Nine or ten frames are 0.15 to 0.17 s of a 0.3 s ramp from 0 to 1, about 0.5 to 0.56 of the
  // way. The wide limits leave room for a frame either way.
  EXPECT_GT(panel->local_scale().x, 0.4f);
  EXPECT_LT(panel->local_scale().x, 0.7f);
  EXPECT_GT(find_object("Panel/Body")->image()->color.a, 0.4f);
  h.frames(20);
  EXPECT_EQ(anim->current_state(), "Open");
  // Open has no tracks, so the last pose of Opening has to stay.
  EXPECT_FLOAT_EQ(panel->local_scale().x, 1.f);
  EXPECT_EQ(probe->hits, 1) << "the end event fires once";
  // Two seconds, twice the length of Open: its hold end must neither leave the state nor fire the
  // earlier event again.
  h.frames(120);
  EXPECT_EQ(probe->hits, 1);
  anim->set_bool("IsOpen", false);
  h.frames(1);
  EXPECT_EQ(anim->current_state(), "Closing");
  h.frames(1);
  EXPECT_EQ(probe->said, "closing") << "an event at time 0 fires on the first advance";
  // The 0.3 s clip takes 18 frames; the rest shows that Closed stays put with IsOpen false and
  // keeps the scale of 0.
  h.frames(30);
  EXPECT_EQ(anim->current_state(), "Closed");
  EXPECT_FLOAT_EQ(panel->local_scale().x, 0.f);
}

TEST_F(AnimatorTest, LoopingClipFiresItsEventOncePerLoopAndSpeedZeroFreezes) {
  anim->play("Pulse");
  h.frames(60);  // two loops of 0.5 s
  EXPECT_EQ(probe->total, 2);
  // Step easing gives one key's value or the other, nothing between. Both are accepted because one
  // second falls on a loop boundary, where rounding picks the side.
  EXPECT_TRUE(panel->rect().anchored_position.x == 0.f || panel->rect().anchored_position.x == 10.f);
  anim->set_speed(0);
  h.frames(120);
  EXPECT_EQ(probe->total, 2) << "speed 0 fires nothing";
  anim->set_speed(2);
  h.frames(30);  // one second of clip at double speed
  EXPECT_EQ(probe->total, 4);
}

TEST_F(AnimatorTest, PlayRestartsTheStateAndUnknownStatesAreReported) {
  anim->play("Pulse");
  // Moves the time off zero, so that the check after the second play() shows a real restart.
  h.frames(10);
  anim->play("Pulse");
  EXPECT_FLOAT_EQ(anim->state_time(), 0.f);
  LogCapture log;
  anim->play("Pulsee");
  EXPECT_EQ(anim->current_state(), "Pulse");
  EXPECT_TRUE(log.has_fragment("unknown state 'Pulsee' (states: Closed, Opening, Open, Closing, Pulse)"));
  EXPECT_EQ(h.run("anim Panel"), "ok Pulse 1");
}

TEST_F(AnimatorTest, AnimatorsOnInactiveObjectsDoNotAdvance) {
  anim->play("Pulse");
  panel->set_active(false);
  // On an active object this second would fire the event twice, so a total of 0 means the clip
  // stood still.
  h.frames(60);
  EXPECT_EQ(probe->total, 0);
  EXPECT_FLOAT_EQ(anim->state_time(), 0.f);
}

TEST(AnimatorFiles, BrokenControllersAreRejectedWithThePlace) {
  struct Case {
    const char* body;
    const char* message;
  };
  // Each body has one fault: a missing target state, an unknown property, a second key whose time
  // is not a number, and a condition on an undeclared parameter.
  const Case cases[] = {
      {R"(<state name="A" end="next:B"/>)", "moves on to unknown state 'B'"},
      {R"(<state name="A"><track property="wobble" keys="0:1"/></state>)", "unknown track property 'wobble'"},
      {R"(<state name="A"><track property="pos" keys="0:1,2 x:3"/></state>)", "bad key time"},
      {R"(<state name="A"/><transition from="A" to="A" when="Missing"/>)", "unknown parameter 'Missing'"},
  };
  for (const auto& c : cases) {
    const std::string xml =
        std::string("<scene name=\"S\">\n<controller name=\"C\">\n") + c.body + "\n</controller>\n</scene>";
    std::string error;
    Harness h;
    EXPECT_EQ(parse_scene_text(xml, "bad.xml", error), nullptr) << c.body;
    // The file name given to the parser must come back in the message, followed by a colon.
    EXPECT_NE(error.find("bad.xml:"), std::string::npos) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace sh::test
