// The console language, in process, and one end-to-end run of the real program (empty,
// blank and comment lines get no answer; an error quotes at most 200 characters of a word).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "platform/clock.h"
#include "platform/device.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "tests/engine/harness.h"
#include "tests/support/console_process.h"

namespace sh::test {
namespace {

// Most tests below share this scene, so its small oddities matter: the label's text holds a real
// line break, Bar is a quarter filled with a half-transparent colour, and Inner is switched off
// only through its parent Off. The label "C" on Probe is the prefix of the entries looked for in
// the trace, such as C.tick.
const char* kScene = R"(
<scene name="Console">
  <controller name="Blink" default="Idle"><state name="Idle"/><state name="On" length="1" end="loop"/></controller>
  <object name="Canvas">
    <object name="Label"><text>two
lines</text></object>
    <object name="Bar"><image sprite="ui/bar" color="#ff000080" fill="0.25" fill-method="horizontal"/></object>
    <object name="Probe"><component class="Probe" label="C"/><animator controller="Blink"/></object>
    <object name="Off" active="0"><object name="Inner"/></object>
  </object>
</scene>)";

// Goes through the commands that only look at the scene, with right and wrong paths, so the rows
// can share one harness and stand in any order.
TEST(Console, ReadsWhatIsShown) {
  Harness h;
  h.load_text(kScene);
  struct Case {
    const char* command;
    const char* answer;
  };
  // An answer has to stay on one line, so the break inside the label comes back as a backslash and
  // an n. Inner exists but counts as inactive because its parent is off, and tree marks an
  // inactive object with a tilde. A line that cannot be split into words, as with an unclosed
  // quote, is answered with an error too.
  const Case cases[] = {
      {"scene", "ok Console"},
      {"text Canvas/Label", "ok two\\nlines"},
      {"image Canvas/Bar", "ok ui/bar #ff000080 0.25 1"},
      {"anim Canvas/Probe", "ok Idle 1"},
      {"children Canvas", "ok Label|Bar|Probe|Off"},
      {"exists Canvas/Off/Inner", "ok 1"},
      {"active Canvas/Off/Inner", "ok 0"},
      {"exists Canvas/Nope", "ok 0"},
      {"tree Canvas/Off", "ok ~Off[Inner]"},
      {"text Canvas/Bar", "error: 'Canvas/Bar' has no text"},
      {"image Canvas/Nope", "error: no object at 'Canvas/Nope'"},
      {"fly away", "error: unknown command 'fly'"},
      {"text", "error: usage: text PATH"},
      {"get Canvas/Probe Probe", "error: usage: get PATH COMPONENT FIELD"},
      {"text \"Canvas/Label", "error: unclosed quote"},
  };
  for (const auto& c : cases) EXPECT_EQ(h.run(c.command), c.answer) << c.command;
}

// Each command answers a line with too few or too many words with its usage, before it runs;
// the few that read no arguments run whatever follows them.
TEST(Console, EveryCommandAnswersAWrongCountOfWordsWithItsUsage) {
  Harness h;
  h.load_text(kScene);
  struct Case {
    const char* command;
    const char* answer;
  };
  // Rows run from top to bottom in one world. The refused loads must leave the scene in place,
  // which "scene please" shows near the end by still answering Console. The last two rows belong
  // together: pref-set stores the rest of the line as one string, and pref-get reads it back.
  const Case cases[] = {
      {"load", "error: usage: load SCENE"},
      {"load A B", "error: usage: load SCENE"},
      {"wait", "error: usage: wait SECONDS"},
      {"frames 1 2", "error: usage: frames N"},
      {"tap", "error: usage: tap PATH"},
      {"drag Canvas/Bar 1", "error: usage: drag PATH DX DY"},
      {"drag Canvas/Bar 1 2 3", "error: usage: drag PATH DX DY"},
      {"rect Canvas Canvas", "error: usage: rect PATH"},
      {"back now", "error: usage: back"},
      {"call Canvas/Probe Probe", "error: usage: call PATH COMPONENT OPERATION [ARG...]"},
      {"get Canvas/Probe Probe total 1", "error: usage: get PATH COMPONENT FIELD"},
      {"set Canvas/Probe Probe total", "error: usage: set PATH COMPONENT FIELD VALUE"},
      {"get-static Probe", "error: usage: get-static CLASS FIELD"},
      {"set-static Probe total", "error: usage: set-static CLASS FIELD VALUE"},
      {"active", "error: usage: active PATH"},
      {"image a b", "error: usage: image PATH"},
      {"anim", "error: usage: anim PATH"},
      {"children", "error: usage: children PATH"},
      {"pos", "error: usage: pos PATH"},
      {"find", "error: usage: find CLASS"},
      {"urls all", "error: usage: urls"},
      {"exists", "error: usage: exists PATH"},
      {"pref-get", "error: usage: pref-get KEY"},
      {"pref-has a b", "error: usage: pref-has KEY"},
      {"pref-del", "error: usage: pref-del KEY"},
      {"pref-set coins int", "error: usage: pref-set KEY int|float|string VALUE"},
      {"clock", "error: usage: clock YYYY-MM-DD HH:MM:SS | clock +SECONDS"},
      {"clock 2026-01-01 10:00:00 x", "error: usage: clock YYYY-MM-DD HH:MM:SS | clock +SECONDS"},
      {"ads video", "error: usage: ads video finish|skip|fail|hold | ads interstitial load|fail"},
      {"scene please", "ok Console"},
      {"tree Canvas/Off extra", "ok ~Off[Inner]"},
      {"pref-set name string two words", "ok"},
      {"pref-get name", "ok string two words"},
  };
  for (const auto& c : cases) EXPECT_EQ(h.run(c.command), c.answer) << c.command;
}

// Each change is checked from both sides: through the console's answer and in the component
// itself, so an "ok" that changed nothing would fail.
TEST(Console, CallsOperationsAndReadsAndWritesFields) {
  Harness h;
  h.load_text(kScene);
  // The pointer is kept for the whole test, which holds only as long as no command here reloads
  // the scene or destroys the probe.
  auto* p = h.component<Probe>("Canvas/Probe");
  EXPECT_EQ(h.run("call Canvas/Probe Probe Add 4"), "ok");
  // An operation that takes a single string gets all the remaining words as one text, without
  // quotes. Pair, with two arguments, needs the quotes.
  EXPECT_EQ(h.run("call Canvas/Probe Probe Say hello there"), "ok");
  EXPECT_EQ(h.run("call Canvas/Probe Probe Target Canvas/Off/Inner"), "ok");
  EXPECT_EQ(p->total, 4);
  EXPECT_EQ(p->said, "hello there");
  // The path given as an argument is resolved to the object itself, and an inactive object is
  // found as well.
  EXPECT_EQ(p->target, h.at("Canvas/Off/Inner"));
  // The refused calls from here on must not touch the total; the get further down still reads the
  // 4 that Add left.
  EXPECT_EQ(h.run("call Canvas/Probe Probe Add four"), "error: 'four' is not an integer");
  EXPECT_EQ(h.run("call Canvas/Probe Probe Hit 1"), "error: Hit takes no argument");
  // rfind with position 0 tests only how the answer begins, so whatever follows the operation's
  // name is left open here.
  EXPECT_EQ(h.run("call Canvas/Probe Probe Nope").rfind("error: Probe has no operation 'Nope'", 0), 0u);
  EXPECT_EQ(h.run("call Canvas/Label Probe Hit"), "error: 'Canvas/Label' has no component Probe");
  EXPECT_EQ(h.run("get Canvas/Probe Probe total"), "ok 4");
  EXPECT_EQ(h.run("set Canvas/Probe Probe total 9"), "ok");
  EXPECT_EQ(p->total, 9);
  EXPECT_EQ(h.run("set Canvas/Probe Probe total x"), "error: 'x' is not an integer");
  // A field that refers to an object is printed as that object's path, the same form the call
  // took.
  EXPECT_EQ(h.run("get Canvas/Probe Probe target"), "ok Canvas/Off/Inner");
  EXPECT_EQ(h.run("get-static Probe class_counter"), "ok 7");
  EXPECT_EQ(h.run("set-static Probe class_counter 11"), "ok");
  EXPECT_EQ(Probe::class_counter, 11);
  // A static field outlives the harness. Left at 11, it would break the expected 7 above if this
  // test ran again in the same process, and leak into other tests that use Probe.
  Probe::class_counter = 7;
  // Routines started by name through `call`, and time passing through `wait`.
  EXPECT_EQ(h.run("call Canvas/Probe Probe Ticker"), "ok");
  EXPECT_EQ(h.run("wait 2"), "ok");
  // Two seconds of waiting give exactly two ticks, so wait really steps the world and does not
  // just move a clock.
  EXPECT_EQ(count_in_trace("C.tick"), 2);
  EXPECT_EQ(h.run("frames 3"), "ok");
}

// The refusals come in two kinds, a word that is no number and a number that is not allowed, and
// both repeat the range so that the caller can correct the line.
TEST(Console, WaitAndFramesTakeOnlyAmountsInTheirRange) {
  Harness h;
  h.load_text(kScene);
  const std::string seconds = "wait takes seconds from 0 to 3600";
  // Both limits are the same hour of play: 3600 seconds at 60 frames a second are 216000 frames.
  const std::string frames = "frames takes a whole number from 0 to 216000";
  struct Case {
    std::string command, answer;
  };
  // The edge rows are those a plain conversion gets wrong. 1e400 is too large for a double yet
  // still counts as a number, nan fails every ordered comparison, and 2147483648 is one more than
  // a 32-bit int holds. "2s" starts with a number but is not one as a whole, and 2.5 frames lies
  // between the limits but is not whole.
  const Case cases[] = {
      {"wait 1e300", "error: '1e300' is out of range: " + seconds},
      {"wait 1e400", "error: '1e400' is out of range: " + seconds},
      {"wait -1", "error: '-1' is out of range: " + seconds},
      {"wait nan", "error: 'nan' is out of range: " + seconds},
      {"wait inf", "error: 'inf' is out of range: " + seconds},
      {"wait 3600.5", "error: '3600.5' is out of range: " + seconds},
      {"wait soon", "error: 'soon' is not a number: " + seconds},
      {"wait 2s", "error: '2s' is not a number: " + seconds},
      {"frames 1e20", "error: '1e20' is out of range: " + frames},
      {"frames 2147483648", "error: '2147483648' is out of range: " + frames},
      {"frames -3", "error: '-3' is out of range: " + frames},
      {"frames 2.5", "error: '2.5' is out of range: " + frames},
      {"frames NaN", "error: 'NaN' is out of range: " + frames},
      {"wait 0", "ok"},
      {"wait 0.5", "ok"},
      {"frames 0", "ok"},
      {"frames 3", "ok"},
  };
  for (const auto& c : cases) EXPECT_EQ(h.run(c.command), c.answer) << c.command;
  // wait 0.5 runs 30 frames and frames 3 runs 3 more, while the two zero amounts add none: 33. A
  // refused line that still ran part of its amount would show up here.
  EXPECT_EQ(h.world().frame(), 33) << "only the amounts in range ran";
}

TEST(Console, PositionsComponentsByClassAndOpenedAddresses) {
  Harness h;
  h.load_text(R"(
<scene name="Find">
  <object name="Canvas">
    <object name="Content" pos="0,-1745.5"><component class="Probe" label="A"/></object>
    <object name="Off" active="0"><object name="Deep"><component class="Probe" label="B"/></object></object>
    <object name="Plain" anchor="0,1" pos="12,-3"/>
  </object>
</scene>)");
  EXPECT_EQ(h.run("pos Canvas/Content"), "ok 0 -1745.5");
  EXPECT_EQ(h.run("pos Canvas/Plain"), "ok 12 -3") << "the anchored position, whatever the anchors";
  EXPECT_EQ(h.run("pos Canvas/Nope"), "error: no object at 'Canvas/Nope'");
  EXPECT_EQ(h.run("find Probe"), "ok Canvas/Content|Canvas/Off/Deep") << "inactive objects too, in tree order";
  EXPECT_EQ(h.run("find Animal"), "error: no component class 'Animal'");
  // A position set from code shows in the next answer without a frame in between. Content names no
  // anchor, and here the local position and the answered one are the same numbers.
  h.at("Canvas/Content")->set_local_position({5, 6, 0});
  EXPECT_EQ(h.run("pos Canvas/Content"), "ok 5 6");
  // A frame runs between the destroy and the search, so the test asks for the object to be gone
  // one frame later and makes no claim about the moment in between.
  destroy(h.at("Canvas/Content"));
  h.frames(1);
  EXPECT_EQ(h.run("find Probe"), "ok Canvas/Off/Deep");

  // An empty list answers a bare "ok" with no space after it.
  EXPECT_EQ(h.run("urls"), "ok");
  // The false result only says that nothing was opened. The address is still recorded, and urls
  // lists both in the order they were asked for, joined by a bar.
  EXPECT_FALSE(open_url("market://details?id=com.stackhouse.burgers")) << "headless opens nothing";
  open_url("https://example.org/rate");
  EXPECT_EQ(h.run("urls"), "ok market://details?id=com.stackhouse.burgers|https://example.org/rate");
}

// A button half hidden under a disabled panel, and one beside it.
const char* kTaps = R"(
<scene name="Taps">
  <object name="Canvas" stretch="1">
    <object name="Free" pos="-300,0" size="200,100" scale="1.5">
      <image/><button><click target="Canvas/Free" component="Probe" op="Hit"/></button>
      <component class="Probe" label="Free"/>
    </object>
    <object name="Under" pos="200,0" size="200,100">
      <image/><button><click target="Canvas/Under" component="Probe" op="Hit"/></button>
      <component class="Probe" label="Under"/>
    </object>
    <object name="Panel" pos="250,0" size="300,400"><image/><button interactable="0"/></object>
  </object>
</scene>)";

// Works on the counters of the two probes: each tap is judged by its answer and by whether the
// button's operation ran.
TEST(Console, TapsOnlyWhatAPlayerCanReachAndTellsWhatIsInTheWay) {
  Harness h;
  h.load_text(kTaps);
  // The answer is the lower left corner, then width and height. The 200x100 button scaled by 1.5
  // is 300x150 round its centre (-300, 0), so the corner is at -300 - 150 = -450 and 0 - 75 = -75.
  EXPECT_EQ(h.run("rect Canvas/Free"), "ok -450 -75 300 150") << "after its scale";
  EXPECT_EQ(h.run("tap Canvas/Free"), "ok");
  EXPECT_EQ(h.component<Probe>("Canvas/Free")->hits, 1);
  // The panel lies over Under's centre: the tap would land on the panel.
  EXPECT_EQ(h.run("tap Canvas/Under"),
            "error: 'Canvas/Under' is covered by 'Canvas/Panel', which would take the click");
  // Panel reaches from x 100 to 400 and Under from 100 to 300, so no part of Under is free. The
  // refused tap must not have run Under's operation.
  EXPECT_EQ(h.component<Probe>("Canvas/Under")->hits, 0);
  h.at("Canvas/Panel")->set_active(false);
  EXPECT_EQ(h.run("tap Canvas/Under"), "ok");
  EXPECT_EQ(h.component<Probe>("Canvas/Under")->hits, 1);
  // A pop-up still at zero scale cannot be tapped, though it is active and interactable.
  h.at("Canvas/Free")->set_local_scale({0, 0, 1});
  EXPECT_EQ(h.run("tap Canvas/Free"), "error: 'Canvas/Free' has no area on the screen (scaled to zero)");
  // rect still answers for an object scaled to zero: its centre with no width or height. Only tap
  // treats the missing area as an error.
  EXPECT_EQ(h.run("rect Canvas/Free"), "ok -300 0 0 0");
  EXPECT_EQ(h.component<Probe>("Canvas/Free")->hits, 1);
  // Panel was switched off above to free Under. Unlike an object scaled to zero, an inactive one
  // gets no rectangle at all.
  EXPECT_EQ(h.run("rect Canvas/Panel"), "error: 'Canvas/Panel' is not active");
  EXPECT_EQ(h.run("rect"), "error: usage: rect PATH");
}

// `click-at` lands where a finger would at a canvas point: on what is topmost there.
TEST(Console, ClicksAtACanvasPointThroughTheHitTest) {
  Harness h;
  h.load_text(kTaps);
  struct Case {
    const char* command;
    const char* answer;
    int free_hits, under_hits;  // afterwards
  };
  // The hit counts add up from row to row, so the order matters and a refused click repeats the
  // count before it. Free covers x -450 to -150 and y -75 to 75, which takes in (-400, -50). The
  // canvas is centred on 0 and 1080 wide, so 541 is just past its edge at 540. Over Under the
  // disabled panel is topmost and stops the click; it does not fall through.
  const Case cases[] = {
      {"click-at -300 0", "ok Canvas/Free", 1, 0},
      {"click-at -400 -50", "ok Canvas/Free", 2, 0},  // anywhere on the button, not only its centre
      {"click-at 200 0", "error: 'Canvas/Panel' did not take the click", 2, 0},  // the panel lies over Under
      {"click-at 0 800", "error: no button there", 2, 0},
      {"click-at 541 0", "error: (541, 0) is off the canvas", 2, 0},
      {"click-at x 0", "error: X and Y are canvas coordinates (finite numbers)", 2, 0},
      {"click-at 1", "error: usage: click-at X Y", 2, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(h.run(c.command), c.answer) << c.command;
    EXPECT_EQ(h.component<Probe>("Canvas/Free")->hits, c.free_hits) << c.command;
    EXPECT_EQ(h.component<Probe>("Canvas/Under")->hits, c.under_hits) << c.command;
  }
  // The same point that the panel blocked now reaches Under, which shows that inactive objects are
  // left out of the hit test.
  h.at("Canvas/Panel")->set_active(false);
  EXPECT_EQ(h.run("click-at 200 0"), "ok Canvas/Under");
  EXPECT_EQ(h.component<Probe>("Canvas/Under")->hits, 1);
}

// An operation of two arguments, from a button, an animation event and the console.
TEST(Console, OperationsWithSeveralArgumentsAreBoundAndCalled) {
  Harness h;
  // The animation starts by itself with the scene and fires its event half a second in, so the tap
  // has to come first for the two results to be told apart.
  h.load_text(R"(<scene name="Pairs">
  <controller name="Once" default="Go"><state name="Go" length="1"><event time="0.5" op="Pair" arg="2" arg2="from the event"/></state></controller>
  <object name="Canvas" stretch="1">
    <object name="Probe"><component class="Probe" label="P"/><animator controller="Once"/></object>
    <object name="Button" size="200,100"><image/>
      <button><click target="Canvas/Probe" component="Probe" op="Pair" arg="3" arg2="two words"/></button></object>
  </object></scene>)");
  auto* p = h.component<Probe>("Canvas/Probe");
  EXPECT_EQ(h.run("tap Canvas/Button"), "ok");
  EXPECT_EQ(p->total, 3);
  EXPECT_EQ(p->said, "two words");
  // 0.6 seconds carry the animation past its event at 0.5, which adds 2 to the 3 from the button
  // and replaces the text.
  h.seconds(0.6);
  EXPECT_EQ(p->total, 5);
  EXPECT_EQ(p->said, "from the event");
  struct Case {
    const char* command;
    const char* answer;
  };
  const Case cases[] = {
      {"call Canvas/Probe Probe Pair 4 \"quoted text\"", "ok"},
      {"call Canvas/Probe Probe Pair 4", "error: Pair takes an integer and a string (quote texts with spaces)"},
      {"call Canvas/Probe Probe Pair 4 two words",
       "error: Pair takes an integer and a string (quote texts with spaces)"},
      {"call Canvas/Probe Probe Pair four words", "error: 'four' is not an integer"},
  };
  for (const auto& c : cases) EXPECT_EQ(h.run(c.command), c.answer) << c.command;
  // Only the first of the four calls ran: 5 + 4 = 9. The last one had a good second argument, but
  // its first was refused, so neither field changed.
  EXPECT_EQ(p->total, 9);
  EXPECT_EQ(p->said, "quoted text");
  // A button that gives an operation more texts than it takes is refused when the scene loads.
  std::string error;
  EXPECT_EQ(parse_scene_text(R"(<scene name="S"><object name="A"><button>
    <click target="A" component="Probe" op="Add" arg="1" arg2="2"/></button></object></scene>)",
                             "test.xml", error),
            nullptr);
  EXPECT_EQ(error, "test.xml:2: click: Probe.Add takes an integer, not 2 argument(s)");
}

TEST(Console, StoreClockPauseAndQuit) {
  TempDir dir;
  {
    // The inner block ends this harness before a second one opens the same folder, so the second
    // can know only what was written to disk.
    Harness h(dir.path());
    h.load_text(kScene);
    EXPECT_EQ(h.run("pref-set coins int 250"), "ok");
    // The quotes keep the trailing space as part of the key. Without them the word would end
    // before it and name another key.
    EXPECT_EQ(h.run("pref-set \"maxLevelWorld1 \" int 3"), "ok");
    EXPECT_EQ(h.run("pref-set VremeQuit string 12/23/2026 10:00:00"), "ok");
    EXPECT_EQ(h.run("pref-set ChefTimer float 7199.5"), "ok");
    EXPECT_EQ(h.run("pref-get coins"), "ok int 250");
    EXPECT_EQ(h.run("pref-get \"maxLevelWorld1 \""), "ok int 3");
    EXPECT_EQ(h.run("pref-has maxLevelWorld1"), "ok 0") << "the key with the trailing space is another key";
    EXPECT_EQ(h.run("pref-get VremeQuit"), "ok string 12/23/2026 10:00:00");
    EXPECT_EQ(h.run("pref-get ChefTimer"), "ok float 7199.5");
    EXPECT_EQ(h.run("pref-set coins money 1"), "error: the type is int, float or string");
    EXPECT_EQ(h.run("pref-get nothing"), "error: no key 'nothing'");
    EXPECT_EQ(h.run("pref-save"), "ok");
    // The delete comes after the explicit save on purpose: at this point the saved store still has
    // coins, and only a later save can remove it.
    EXPECT_EQ(h.run("pref-del coins"), "ok");
    EXPECT_EQ(h.run("pref-has coins"), "ok 0");
    EXPECT_EQ(h.run("clock 2026-02-28 23:59:30"), "ok");
    EXPECT_EQ(h.engine().clock().now().iso(), "2026-02-28 23:59:30");
    // 45 seconds after 23:59:30 is 00:00:15 on the next day, and 2026 is not a leap year, so the
    // date rolls from 28 February to 1 March.
    EXPECT_EQ(h.run("clock +45"), "ok");
    EXPECT_EQ(h.engine().clock().now().iso(), "2026-03-01 00:00:15");
    EXPECT_EQ(h.run("clock tomorrow"), "error: usage: clock YYYY-MM-DD HH:MM:SS | clock +SECONDS");
    // The list below is compared as a whole, so whatever the scene traced earlier has to go first.
    clear_trace();
    EXPECT_EQ(h.run("pause"), "ok");
    EXPECT_EQ(h.run("resume"), "ok");
    EXPECT_EQ(trace(), (std::vector<std::string>{"C.pause1", "C.pause0"}));
    EXPECT_EQ(h.run("quit"), "ok");
    EXPECT_EQ(count_in_trace("C.quit"), 1);
    // In process, quit only raises this flag after telling the components and saving; the harness
    // lives on until the end of the block.
    EXPECT_TRUE(h.console().quit_requested());
  }
  Harness again(dir.path());
  // The delete of "coins" was saved by the quit.
  EXPECT_FALSE(again.engine().prefs().has_key("coins"));
  // This key was written by pref-save and must come back with its trailing space intact.
  EXPECT_EQ(again.engine().prefs().get_int("maxLevelWorld1 "), 3);
}

TEST(Console, BackKeyIsReleasedDuringTheNextFrameOnly) {
  // Records whether update() saw the back key.
  Harness h;
  h.load_text(kScene);
  // A frame without the key first, so that the true seen later can only come from the command.
  h.frames(1);
  EXPECT_FALSE(h.world().back_released());
  EXPECT_EQ(h.run("back"), "ok");
  EXPECT_TRUE(h.world().back_released()) << "the frame run by `back` saw the key";
  // The flag stays readable after its frame has run, and the next frame clears it. Code that reads
  // it every frame therefore sees one press once.
  h.frames(1);
  EXPECT_FALSE(h.world().back_released());
}

TEST(ConsoleProgram, AnswersOneLinePerCommandAndKeepsTheStore) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "assets" / "scenes");
  // The program gets a tiny assets folder of its own, so the run depends on none of the game's
  // real scenes.
  std::ofstream(dir.path() / "assets" / "scenes" / "Small.xml")
      << "<scene name=\"Small\"><object name=\"Canvas\"><object name=\"Title\"><text>Stackhouse</text></object>"
         "<object name=\"Hidden\" active=\"0\"/></object></scene>";
  const std::string data = (dir.path() / "data").string();
  // The position of "Small" matters: the last part of the test swaps the scene by writing to index
  // 4. An argument added before it would have to move that index too.
  const std::vector<std::string> args = {
      STACKHOUSE_BINARY, "--headless", "--console", "--scene", "Small", "--assets", (dir.path() / "assets").string(),
      "--data-dir",      data};
  int status = 0;
  // Fourteen lines go in and eleven answers come out, since the empty line, the blank one and the
  // comment stay silent. An extra or missing answer would shift all that follow, which is why the
  // whole output is compared at once.
  const std::string out = game::test::RunProgram(args,
                                                 "scene\n"
                                                 "text Canvas/Title\n"
                                                 "exists Canvas/Hidden\n"
                                                 "active Canvas/Hidden\n"
                                                 "tap Canvas/Title\n"
                                                 "\n"
                                                 "   \t\n"
                                                 "# a comment\n"
                                                 "bogus\n"
                                                 "text " +
                                                     std::string(100000, 'x') +
                                                     "\n"
                                                     "wait 0.5\n"
                                                     "pref-set coins int 42\n"
                                                     "pref-save\n"
                                                     "quit\n",
                                                 status);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
  EXPECT_EQ(out,
            "ok Small\n"
            "ok Stackhouse\n"
            "ok 1\n"
            "ok 0\n"
            "error: 'Canvas/Title' is not a button\n"
            "error: unknown command 'bogus'\n"
            "error: no object at '" +
                std::string(200, 'x') +
                "...'\n"
                "ok\n"
                "ok\n"
                "ok\n"
                "ok\n");
  // A second run finds what the first saved.
  const std::string again = game::test::RunProgram(args, "pref-get coins\n", status);
  // This run has no quit command: it ends when its input does, after answering the one line.
  EXPECT_EQ(again, "ok int 42\n");
  // A missing first scene is a clear failure, not a crash.
  std::vector<std::string> bad = args;
  bad[4] = "Missing";
  game::test::RunProgram(bad, "", status);
  // WIFEXITED is checked first because the exit code means something only when the program ended
  // by itself; a run killed by a signal fails here.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
}

}  // namespace
}  // namespace sh::test
