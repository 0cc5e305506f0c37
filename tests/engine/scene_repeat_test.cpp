// The repeat element of scene files: copies, their numbers, places and bindings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/object.h"
#include "tests/engine/harness.h"

namespace sh::test {
namespace {

// Loads scene text containing repeats and checks the resulting objects through console commands,
// direct lookups and parse errors, with a new Harness in each test. Copy k, counted from zero,
// gets the number from + k, and its position or anchor moves by k steps, or by k % columns and k /
// columns steps in a grid. Numbers are put into names, texts, component fields, click arguments
// and the contents of templates. pos_of() lets the tests compare positions without a null check: a
// missing object yields -9999,-9999, which matches none of the expected places.
Vec2 pos_of(Object* o) { return o ? o->rect().anchored_position : Vec2{-9999, -9999}; }

// "{i:02}" pads the number to two digits, in names, texts and a template's copies alike;
// a malformed width is text, as other braces are.
TEST(SceneRepeat, ZeroPaddedNumbers) {
  Harness h;
  // Counting 8, 9, 10, 11 crosses from one digit to two, so both padded and unpadded results
  // appear. The template has no repeat of its own; its k comes from the repeat around the
  // instance.
  h.load_text(R"(
<scene name="R">
  <template name="Slot"><object name="Slot"><text>slot {k:03}</text></object></template>
  <object name="Canvas">
    <repeat var="k" from="8" count="4">
      <object name="Ingredient{k:02}"><text>{k:02}/{k}/{k:01}/{k:x}</text></object>
      <instance template="Slot" name="Slot{k:02}"/>
    </repeat>
  </object>
</scene>)");
  EXPECT_EQ(h.run("children Canvas"),
            "ok Ingredient08|Slot08|Ingredient09|Slot09|Ingredient10|Slot10|Ingredient11|Slot11");
  EXPECT_EQ(h.run("text Canvas/Ingredient09"), "ok 09/9/9/{k:x}");
  // The width is a minimum: 11 under {k:01} stays 11 and is not cut to one digit.
  EXPECT_EQ(h.run("text Canvas/Ingredient11"), "ok 11/11/11/{k:x}");
  EXPECT_EQ(h.run("text Canvas/Slot08"), "ok slot 008");
}

// Offsets of the number ("{i-1}", "{i+1:02}") and anchors that step per copy, in a row
// and in a grid, on objects and on template copies alike.
TEST(SceneRepeat, OffsetNumbersAndSteppedAnchors) {
  Harness h;
  // Three repeats in one canvas: a row stepped by position, a column stepped by anchor, and a grid
  // two wide stepped by anchor. The click argument uses an offset as well, so Food3 sends 2.
  h.load_text(R"(
<scene name="R">
  <template name="Slot"><object name="Slot" size="10,10"><text>under {i-1:02}</text></object></template>
  <object name="Canvas" size="100,100">
    <object name="Sum"><component class="Probe" label="Sum"/></object>
    <repeat from="1" count="3" step="20,0">
      <object name="Food{i}" pos="-20,0" size="10,10">
        <text>{i-1} {i+1:02} {i-10}</text>
        <button><click target="Canvas/Sum" component="Probe" op="Add" arg="{i-1}"/></button>
      </object>
    </repeat>
    <repeat from="1" count="10" anchor-step="0,0.1111111">
      <instance template="Slot" name="Layer{i:02}" anchor="0.5,0" pivot="0.5,0.3"/>
    </repeat>
    <repeat from="1" count="4" columns="2" anchor-step="0.5,-0.5">
      <object name="Side{i}" anchor="0.25,0.75" pos="1,2"/>
    </repeat>
  </object>
</scene>)");
  // For i = 1 the text gives 1-1 = 0, 1+1 = 2 padded to 02, and 1-10 = -9, so an offset may take
  // the number below zero.
  EXPECT_EQ(h.run("text Canvas/Food1"), "ok 0 02 -9");
  EXPECT_EQ(h.run("text Canvas/Food3"), "ok 2 04 -7");
  // The offset is applied before the padding: 1-1 = 0, then two digits.
  EXPECT_EQ(h.run("text Canvas/Layer01"), "ok under 00") << "a template's copy shifts the number too";
  EXPECT_EQ(h.run("text Canvas/Layer10"), "ok under 09");
  EXPECT_EQ(h.run("tap Canvas/Food3"), "ok");
  EXPECT_EQ(h.run("tap Canvas/Food2"), "ok");
  EXPECT_EQ(h.component<Probe>("Canvas/Sum")->total, 3) << "Food3 adds 2, Food2 adds 1";
  struct Case {
    const char* path;
    Vec2 anchor;
  };
  // Layer10 is k = 9, so y is 9 x 0.1111111 = 0.9999999, which is why the anchors are compared
  // with a tolerance. Side4 is k = 3, column 1 and row 1: 0.25+0.5 and 0.75-0.5.
  const Case cases[] = {
      {"Canvas/Layer01", {0.5f, 0}},    {"Canvas/Layer02", {0.5f, 0.1111111f}}, {"Canvas/Layer10", {0.5f, 1}},
      {"Canvas/Side1", {0.25f, 0.75f}}, {"Canvas/Side2", {0.75f, 0.75f}},       {"Canvas/Side3", {0.25f, 0.25f}},
      {"Canvas/Side4", {0.75f, 0.25f}},
  };
  for (const auto& c : cases) {
    Object* o = h.at(c.path);
    ASSERT_NE(o, nullptr) << c.path;
    EXPECT_NEAR(o->rect().anchor_min.x, c.anchor.x, 1e-5) << c.path;
    EXPECT_NEAR(o->rect().anchor_min.y, c.anchor.y, 1e-5) << c.path;
    EXPECT_EQ(o->rect().anchor_min, o->rect().anchor_max) << c.path << ": both anchors move";
  }
  EXPECT_EQ(pos_of(h.at("Canvas/Side4")), (Vec2{1, 2})) << "an anchor step leaves the position alone";
  // Food3 is k = 2: -20 + 2 x 20 = 20.
  EXPECT_EQ(pos_of(h.at("Canvas/Food3")), (Vec2{20, 0}));
}

TEST(SceneRepeat, AGridOfNumberedButtonsWithTheirBindings) {
  Harness h;
  // Each pass of the repeat makes a Level and a Cell, and both take the same grid step from their
  // own starting place. The instance also overrides its Mark child, using the number of the copy.
  h.load_text(R"(
<scene name="R">
  <template name="Cell"><object name="Cell" pos="5,0">
    <text>cell {i}</text>
    <object name="Mark"><component class="Probe" label="Mark{i}"/></object>
  </object></template>
  <object name="Canvas">
    <object name="Sum"><component class="Probe" label="Sum"/></object>
    <repeat var="i" from="1" count="7" columns="3" step="100,-50">
      <object name="Level{i}" pos="10,20" size="80,40">
        <image sprite="levels/l{i}"/>
        <text>Level {i}</text>
        <button><click target="Canvas/Sum" component="Probe" op="Add" arg="{i}"/></button>
        <component class="Probe" label="Probe{i}"/>
      </object>
      <instance template="Cell" name="Cell{i}"><set path="Mark"><text value="m{i}"/></set></instance>
    </repeat>
    <object name="After"/>
  </object>
</scene>)");
  Object* canvas = h.at("Canvas");
  // 1 + 7 x 2 + 1 = 16. The repeat leaves no object of its own in the tree; its copies are direct
  // children of Canvas.
  ASSERT_EQ(canvas->child_count(), 16) << "Sum, 7 x (Level, Cell), After";
  EXPECT_EQ(h.run("children Canvas"),
            "ok Sum|Level1|Cell1|Level2|Cell2|Level3|Cell3|Level4|Cell4|Level5|Cell5|Level6|Cell6|Level7|Cell7|After")
      << "copies in order, body order kept inside each copy";
  // Level6, for example, is k = 5, column 2 and row 1: 10 + 200 = 210 and 20 - 50 = -30. Cell6
  // takes the same shift from 5,0 and lands on 205,-50.
  struct Case {
    int i;
    Vec2 level, cell;
  };
  // k = i - 1: column k % 3, row k / 3; the cell starts from its template's own pos.
  const Case cases[] = {
      {1, {10, 20}, {5, 0}},    {2, {110, 20}, {105, 0}},    {3, {210, 20}, {205, 0}},
      {4, {10, -30}, {5, -50}}, {6, {210, -30}, {205, -50}}, {7, {10, -80}, {5, -100}},
  };
  for (const auto& c : cases) {
    const std::string n = std::to_string(c.i);
    EXPECT_EQ(pos_of(h.at("Canvas/Level" + n)), c.level) << n;
    EXPECT_EQ(pos_of(h.at("Canvas/Cell" + n)), c.cell) << n;
    EXPECT_EQ(h.run("text Canvas/Level" + n), "ok Level " + n);
    EXPECT_EQ(h.run("image Canvas/Level" + n), "ok levels/l" + n + " #ffffffff 1 1");
    EXPECT_EQ(h.component<Probe>("Canvas/Level" + n)->label, "Probe" + n);
    EXPECT_EQ(h.run("text Canvas/Cell" + n), "ok cell " + n) << "template contents see the variable";
    // The template gives Mark a Probe but no text, so this text can come only from the instance's
    // override.
    EXPECT_EQ(h.run("text Canvas/Cell" + n + "/Mark"), "ok m" + n) << "overrides see it too";
    EXPECT_EQ(h.component<Probe>("Canvas/Cell" + n + "/Mark")->label, "Mark" + n);
  }
  EXPECT_EQ(h.run("tap Canvas/Level5"), "ok");
  EXPECT_EQ(h.run("tap Canvas/Level2"), "ok");
  // Level5 and Level2 were tapped, and 5 + 2 = 7; a number shared by the copies would give another
  // sum.
  EXPECT_EQ(h.component<Probe>("Canvas/Sum")->total, 7) << "each copy binds its own number";
}

TEST(SceneRepeat, NestedRepeatsTopLevelRepeatsAndRepeatsInTemplates) {
  Harness h;
  // Covers a repeat directly under the scene, one inside another, and one inside a template that
  // is itself instanced by a repeat. Those without a from start at 0, so the names are Root0,
  // Root1 and Star0 to Star2.
  h.load_text(R"(
<scene name="R">
  <template name="Row"><object name="Row">
    <repeat var="s" count="3" step="30,0"><object name="Star{s}"/></repeat>
  </object></template>
  <repeat var="r" count="2"><object name="Root{r}"/></repeat>
  <object name="Grid">
    <repeat var="row" from="1" count="2" step="0,-100">
      <repeat var="col" from="1" count="2" step="10,0">
        <object name="C{row}x{col}" pos="1,1"/>
      </repeat>
      <instance template="Row" name="Row{row}"/>
    </repeat>
  </object>
</scene>)");
  EXPECT_EQ(h.run("exists Root0"), "ok 1");
  EXPECT_EQ(h.run("exists Root1"), "ok 1");
  // The inner repeat runs out completely before the Row that follows it, and only then does the
  // outer repeat move on to its second copy.
  EXPECT_EQ(h.run("children Grid"), "ok C1x1|C1x2|Row1|C2x1|C2x2|Row2");
  // Both variables are 2, so each repeat adds one step to the starting 1,1: x is 1 + 10 = 11 and y
  // is 1 - 100 = -99.
  EXPECT_EQ(pos_of(h.at("Grid/C2x2")), (Vec2{11, -99})) << "inner step plus outer step";
  EXPECT_EQ(pos_of(h.at("Grid/Row2")), (Vec2{0, -100}));
  EXPECT_EQ(h.run("children Grid/Row2"), "ok Star0|Star1|Star2");
  // Positions are relative to the parent: Star2 has moved 2 x 30 along its row, and the -100 of
  // Row2 does not show here.
  EXPECT_EQ(pos_of(h.at("Grid/Row2/Star2")), (Vec2{60, 0}));
}

TEST(SceneRepeat, CountZeroMakesNothingAndBracesThatAreNotVariablesStay) {
  Harness h;
  h.load_text(R"(
<scene name="R"><object name="A">
  <repeat count="0"><object name="Never{i}"/></repeat>
  <repeat count="1"><object name="Once"><text>{} { i } {i}</text></object></repeat>
  <object name="Outside"><text>{i}</text></object>
</object></scene>)");
  EXPECT_EQ(h.run("children A"), "ok Once|Outside");
  // Empty braces and braces with spaces are ordinary text, and only {i} is replaced. A well-formed
  // but unknown name such as {j} inside a repeat is an error instead, as the next test shows.
  EXPECT_EQ(h.run("text A/Once"), "ok {} { i } 0");
  EXPECT_EQ(h.run("text A/Outside"), "ok {i}") << "outside a repeat the text is not touched";
}

// Errors in a repeat fail the whole parse: parse_scene_text() returns null and names the place.
// Two counts of 1000 are each within the limit of 10000, but together they ask for 1000000
// objects, over the 100000 allowed in a file.
TEST(SceneRepeat, MistakesAreRejectedWithFileAndLine) {
  Harness h;
  struct Case {
    const char* body;
    const char* fragment;
  };
  // Every body is placed on line 2 of an object "A".
  const Case cases[] = {
      {"<repeat var='i'><object name='B'/></repeat>", "test.xml:2: <repeat> needs a count"},
      {"<repeat count='many'><object name='B'/></repeat>", "test.xml:2: <repeat> count 'many' is not a whole number"},
      {"<repeat count='-1'><object name='B'/></repeat>", "count '-1' is not a whole number from 0 to 10000"},
      {"<repeat count='2' columns='0'><object name='B'/></repeat>", "test.xml:2: <repeat> columns '0'"},
      {"<repeat count='2' from='1.5'><object name='B'/></repeat>", "test.xml:2: <repeat> from '1.5'"},
      {"<repeat count='2' step='216'><object name='B'/></repeat>", "test.xml:2: <repeat> step '216' is not x,y"},
      {"<repeat count='2' step='1,x'><object name='B'/></repeat>", "test.xml:2: <repeat> step '1,x' is not x,y"},
      {"<repeat count='2' var='1i'><object name='B'/></repeat>", "test.xml:2: <repeat> var '1i' is not a name"},
      {"<repeat count='2' colums='5'><object name='B'/></repeat>", "test.xml:2: <repeat> has no attribute 'colums'"},
      {"<repeat count='2'/>", "test.xml:2: <repeat> holds nothing to repeat"},
      {"<repeat count='2'><image/></repeat>", "test.xml:2: <repeat> holds only <object>, <instance> and <repeat>"},
      {"<repeat count='2'><object name='B{j}'/></repeat>",
       "test.xml:2: unknown repeat variable '{j}' (defined here: {i})"},
      {"<repeat var='r' count='2'><repeat var='c' count='2'><object name='B'><button><click target='A' "
       "component='Probe' op='Add' arg='{x}'/></button></object></repeat></repeat>",
       "test.xml:2: unknown repeat variable '{x}' (defined here: {r}, {c})"},
      {"<repeat count='2'><repeat count='2'><object name='B'/></repeat></repeat>",
       "test.xml:2: <repeat> var 'i' is already the variable of an enclosing repeat"},
      {"<repeat count='2' step='1,1'><object name='B' pos='up'/></repeat>", "test.xml:2: pos: 'up' is not x,y"},
      {"<repeat var='a' count='1000'><repeat var='b' count='1000'><object name='B'/></repeat></repeat>",
       "test.xml:2: <repeat> makes more than 100000 objects in this file"},
      {"<repeat count='2'><object name='B'><component class='Probe' lable='{i}'/></object></repeat>",
       "test.xml:2: Probe has no field 'lable'"},
      {"<repeat count='2' anchor-step='0.5'><object name='B' anchor='0,0'/></repeat>",
       "test.xml:2: <repeat> anchor-step '0.5' is not x,y"},
      {"<repeat count='2' anchor-step='0,1'>\n<object name='B{i}' pos='1,1'/></repeat>",
       "test.xml:3: <repeat> anchor-step moves an anchor, and 'B0' has no anchor attribute"},
      {"<repeat count='2' anchor-step='0,1'><object name='B' anchor='left'/></repeat>",
       "test.xml:2: anchor: 'left' is not x,y"},
      {"<repeat count='2'><object name='B{i+x}'/></repeat>",
       "test.xml:2: '{i+x}' is not {i}, {i+N} or {i-N} with N a whole number"},
      {"<repeat count='2'><object name='B'><text>{i-}</text></object></repeat>", "test.xml:2: '{i-}' is not {i}"},
      {"<repeat count='2'><object name='B{j+1}'/></repeat>", "test.xml:2: unknown repeat variable '{j}'"},
  };
  for (const auto& c : cases) {
    const std::string xml = std::string("<scene name='S'><object name='A'>\n") + c.body + "</object></scene>";
    std::string error;
    EXPECT_EQ(parse_scene_text(xml, "test.xml", error), nullptr) << c.body;
    // A fragment is enough, so an entry may leave out the file and line or stop before the end of
    // the message.
    EXPECT_NE(error.find(c.fragment), std::string::npos) << c.body << "\n got: " << error;
  }
}

// Unlike a bad repeat, a bad word in a part does not stop the load: it is logged with its file and
// line, and the object is still made.
TEST(SceneFiles, WrongWordsInPartsAreErrorsNotSilentDefaults) {
  Harness h;
  struct Case {
    const char* part;
    const char* fragment;
  };
  const Case cases[] = {
      {"<text align='middle'>x</text>", "test.xml:3: align: 'middle' is not an alignment"},
      {"<image fill-method='spiral'/>",
       "test.xml:3: fill-method: 'spiral' is not none, horizontal, vertical or radial"},
      {"<particles shape='rain'/>", "test.xml:3: shape: 'rain' is not smoke or sparkle"},
      {"<text size='big'>x</text>", "test.xml:3: size: "},
  };
  for (const auto& c : cases) {
    // A new capture for each case, so a message logged by an earlier one cannot satisfy this
    // check.
    LogCapture log;
    h.load_text(std::string("<scene name='S'>\n<object name='A'>\n") + c.part + "</object></scene>");
    EXPECT_TRUE(log.has_fragment(c.fragment)) << c.part;
    EXPECT_EQ(h.run("exists A"), "ok 1") << "the scene still loads, with the default in place";
  }
}

}  // namespace
}  // namespace sh::test
