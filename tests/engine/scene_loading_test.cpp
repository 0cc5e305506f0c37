// Scene files, templates, loading at once and in the background.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/asset_cache.h"
#include "platform/animator.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "tests/engine/harness.h"

namespace sh::test {
namespace {

// A folder of assets with scene files written by the test.
struct AssetsFixture : ::testing::Test {
  // The two folders must exist before write() is called, since opening a file does not create its
  // folder. The assets folder is a setting shared by the whole test program, so the old one is
  // kept before it is replaced.
  void SetUp() override {
    std::filesystem::create_directories(dir.path() / "scenes");
    std::filesystem::create_directories(dir.path() / "templates");
    old_assets = assets_dir();
    set_assets_dir(dir.path().string());
  }
  // Runs before the fixture's members are destroyed, so the shared setting stops naming this
  // folder while the folder's owner still exists.
  void TearDown() override { set_assets_dir(old_assets); }
  // The stream is a temporary, so the file is flushed and closed before write() returns and the
  // next load reads all of it. Writing to the same name again replaces the old text, as the
  // template tests need.
  void write(const std::string& rel, const std::string& text) { std::ofstream(dir.path() / rel) << text; }
  TempDir dir;
  std::string old_assets;
};

// The Probe on Root carries the scene's name as its label, which is how the trace tells one
// scene's hooks from another's ("First.destroyed", "Second.created"). The children C0, C1 and so
// on are there only to give a load more to build.
std::string big_scene(const std::string& name, int children) {
  std::string s =
      "<scene name=\"" + name + "\"><object name=\"Root\"><component class=\"Probe\" label=\"" + name + "\"/>";
  for (int i = 0; i < children; ++i) s += "<object name=\"C" + std::to_string(i) + "\"/>";
  return s + "</object></scene>";
}

TEST_F(AssetsFixture, LoadSceneReplacesTheSceneAtTheEndOfTheFrame) {
  write("scenes/First.xml", big_scene("First", 3));
  write("scenes/Second.xml", big_scene("Second", 3));
  Harness h;
  ASSERT_TRUE(h.world().load_now("First", nullptr));
  // Lets First go through its first frame, so that clearing the trace leaves only what the switch
  // itself causes.
  h.frames(1);
  clear_trace();
  // Success here means that the scene was accepted, not that it is active; the switch waits for
  // the end of the next frame.
  ASSERT_TRUE(load_scene("Second"));
  EXPECT_EQ(active_scene_name(), "First") << "nothing changes before the end of the frame";
  h.frames(1);
  EXPECT_EQ(active_scene_name(), "Second");
  // Old scene destroyed, new one created in that frame; start comes with the next frame.
  EXPECT_EQ(trace(), (std::vector<std::string>{"First.destroyed", "Second.created", "Second.enabled"}))
      << "order of hooks across the switch";
}

TEST_F(AssetsFixture, MissingOrBrokenScenesAreReportedAndTheSceneStays) {
  write("scenes/Good.xml", big_scene("Good", 1));
  write("scenes/Broken.xml", "<scene name=\"Broken\">\n<object name=\"A\">\n</scene>\n");
  write("scenes/Unknown.xml",
        "<scene name=\"Unknown\">\n\n<object name=\"A\"><component class=\"NoSuchThing\"/></object></scene>");
  Harness h;
  ASSERT_TRUE(h.world().load_now("Good", nullptr));
  struct Case {
    const char* name;
    const char* fragment;
  };
  // "../Good" gets another message than a missing file does: the name itself is refused, rather
  // than looked up as a path outside the scenes folder.
  const Case cases[] = {
      {"Missing", "Missing.xml: no such scene file"},
      {"Broken", "Broken.xml:3: "},
      {"Unknown", "Unknown.xml:3: unknown component class 'NoSuchThing'"},
      {"../Good", "no scene by that name"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(load_scene(c.name, &error)) << c.name;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    // The background load finds these faults at once and gives no handle, so callers must check
    // for null before they wait on it.
    EXPECT_EQ(load_scene_async(c.name), nullptr);
    // A switch takes effect at the end of a frame, so one must pass before the name proves that
    // nothing was queued.
    h.frames(1);
    EXPECT_EQ(active_scene_name(), "Good");
  }
  // The console command goes through the same failure and must turn it into an "error: " answer.
  EXPECT_NE(h.run("load Broken").find("error: "), std::string::npos);
}

TEST_F(AssetsFixture, BackgroundLoadReportsRisingProgressThenSwitches) {
  write("scenes/Start.xml", big_scene("Start", 1));
  // Two hundred children make the load long enough to spread over frames; with a small scene the
  // count of samples checked below could fall short.
  write("scenes/Big.xml", big_scene("Big", 200));
  Harness h;
  ASSERT_TRUE(h.world().load_now("Start", nullptr));
  auto load = load_scene_async("Big");
  ASSERT_NE(load, nullptr);
  std::vector<float> seen;
  // The limit of 60 frames keeps a load that never finishes from hanging the test; the check after
  // the loop then reports it.
  for (int i = 0; i < 60 && !load->done(); ++i) {
    h.frames(1);
    seen.push_back(load->progress());
    // Asked again after the frame, because the frame just run may have finished the load and made
    // the switch.
    if (!load->done()) {
      EXPECT_EQ(active_scene_name(), "Start");
    }
  }
  ASSERT_TRUE(load->done());
  EXPECT_EQ(active_scene_name(), "Big");
  EXPECT_FLOAT_EQ(load->progress(), 1.f);
  EXPECT_GE(seen.size(), 5u) << "the load spans several frames";
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
  // An exact comparison of floats, so the load has to report precisely 0.9f for at least one whole
  // frame; a value near it would not do.
  EXPECT_NE(std::find(seen.begin(), seen.end(), 0.9f), seen.end()) << "0.9 is seen before the switch";
  // All the children are there, so the scene was not shown half built.
  EXPECT_EQ(find_object("Root")->child_count(), 200);
}

TEST_F(AssetsFixture, ABackgroundLoadThatFailsKeepsTheCurrentSceneAndSaysWhere) {
  write("scenes/Start.xml", big_scene("Start", 1));
  // Reads and parses, but a click names an object the scene does not have: only building
  // the scene finds that out.
  write("scenes/Dangling.xml",
        "<scene name=\"Dangling\">\n<object name=\"Root\"><component class=\"Probe\" label=\"Dangling\"/>\n"
        "<object name=\"B\"><button><click target=\"Nowhere\" component=\"Probe\" op=\"Hit\"/></button></object>"
        "</object></scene>");
  Harness h;
  ASSERT_TRUE(h.world().load_now("Start", nullptr));
  h.frames(1);
  // From here the trace holds only what the failing load does, which lets the counts at the end
  // demand zero.
  clear_trace();
  // The file parses, so unlike a broken or missing one it does give a handle; the failure comes
  // later, through error().
  auto load = load_scene_async("Dangling");
  ASSERT_NE(load, nullptr);
  for (int i = 0; i < 30 && !load->done(); ++i) h.frames(1);
  // done() turns true on failure as well as on success. Code that waits for a load must therefore
  // read error() before it relies on the new scene.
  ASSERT_TRUE(load->done()) << "a routine waiting for it goes on";
  EXPECT_NE(load->error().find("Dangling.xml:3: "), std::string::npos) << load->error();
  EXPECT_NE(load->error().find("'Nowhere' not found"), std::string::npos) << load->error();
  // One more frame, so that a switch still pending after the failure would show in the checks that
  // follow.
  h.frames(1);
  EXPECT_EQ(active_scene_name(), "Start");
  EXPECT_EQ(h.component<Probe>("Root")->label, "Start");
  EXPECT_EQ(find_object("Root/B"), nullptr) << "nothing of the failed scene is left";
  EXPECT_EQ(count_in_trace("Start.destroyed"), 0);
  EXPECT_EQ(count_in_trace("Dangling.created"), 0);
}

// What was read from a template file lives in a cache, and the cache normally lives as long as its
// engine. The test rewrites Tag.xml between copies and tells from the label which reading a copy
// came from.
TEST_F(AssetsFixture, EachEngineReadsTemplatesAfreshAndKeepsThemWhileItRuns) {
  // Gives an empty string when there is no copy or it has no text, so a failure shows as a wrong
  // label instead of a crash.
  auto label_of_copy = [](const char* name) {
    Object* o = instantiate("Tag", nullptr);
    EXPECT_NE(o, nullptr) << name;
    return o && o->text() ? o->text()->text() : std::string();
  };
  write("templates/Tag.xml", R"(<template name="Tag"><object name="Tag"><text value="one"/></object></template>)");
  {
    // The inner scopes matter: each engine is gone before the next one starts, since instantiate()
    // is not told which engine to use.
    Harness h;
    h.load_text(R"(<scene name="S"/>)");
    EXPECT_EQ(label_of_copy("first read"), "one");
    write("templates/Tag.xml", R"(<template name="Tag"><object name="Tag"><text value="two"/></object></template>)");
    EXPECT_EQ(label_of_copy("kept"), "one") << "read once per engine";
  }
  {
    Harness next;
    next.load_text(R"(<scene name="S"/>)");
    EXPECT_EQ(label_of_copy("another engine"), "two") << "the cache went with its engine";
  }
  // Engines handed one cache share what it read.
  EngineOptions options;
  // The options hold a reference to the cache, so it outlives the first engine and reaches the
  // second. The file says "three" by then, yet the copy still says "two".
  options.asset_cache = std::make_shared<AssetCache>();
  {
    Engine first(options);
    EXPECT_EQ(label_of_copy("shared, first read"), "two");
  }
  write("templates/Tag.xml", R"(<template name="Tag"><object name="Tag"><text value="three"/></object></template>)");
  Engine second(options);
  EXPECT_EQ(label_of_copy("shared, kept"), "two");
}

TEST_F(AssetsFixture, ARoutineCanWaitForABackgroundLoad) {
  write("scenes/Start.xml", big_scene("Start", 1));
  write("scenes/Next.xml", big_scene("Next", 50));
  Harness h;
  ASSERT_TRUE(h.world().load_now("Start", nullptr));
  auto* p = h.component<Probe>("Root");
  bool resumed = false;
  // The lambda captures nothing and takes the load by value, so the routine holds its own
  // reference while it is suspended. The flag is a plain pointer and must stay valid until the
  // routine resumes.
  auto waiter = [](std::shared_ptr<AsyncSceneLoad> l, bool* flag) -> Routine {
    co_await wait_for(l);
    *flag = true;
  };
  // Kept alive so the routine's owner outlives the scene switch.
  keep_alive(&p->object());
  p->start_routine(waiter(load_scene_async("Next"), &resumed), "Wait");
  // Forty frames have to cover the whole load, the switch and the resuming of the routine; there
  // is no early exit here.
  h.frames(40);
  EXPECT_TRUE(resumed);
  EXPECT_EQ(active_scene_name(), "Next");
}

// Star is defined in the scene and Tip in a file of its own; both are instanced the same way. A
// <set> path is relative to the instance, so "Shine" means Counter/Star1/Shine.
TEST_F(AssetsFixture, TemplatesWithOverridesFromTheSceneAndFromFiles) {
  write("templates/Tip.xml", R"(<template name="Tip"><object name="Tip" size="60,60">
      <image sprite="tips/coin"/>
      <component class="Probe" label="Tip" total="5"/>
      <object name="Glow" active="0"><image color="#ffff00"/></object>
    </object></template>)");
  Harness h;
  h.load_text(R"(
<scene name="T">
  <template name="Star"><object name="Star"><object name="Shine"><text>*</text></object></object></template>
  <object name="Counter">
    <instance template="Star" name="Star1" pos="10,20"><set path="Shine"><text value="!"/></set></instance>
    <instance template="Tip" name="Tip1"><set path="Glow" active="1"/></instance>
    <object name="Tips"/>
  </object>
</scene>)");
  EXPECT_EQ(h.run("text Counter/Star1/Shine"), "ok !");
  EXPECT_EQ(find_object("Counter/Star1")->local_position(), (Vec3{10, 20, 0}));
  EXPECT_EQ(h.run("active Counter/Tip1/Glow"), "ok 1");
  // The instance changed only Glow; what it does not mention, such as total, keeps the template's
  // value.
  EXPECT_EQ(h.component<Probe>("Counter/Tip1")->total, 5);

  // Tip1 carries the label "Tip" as well, from the file. Its start has to happen before the trace
  // is cleared, or it would be counted together with the start of the new copy.
  h.frames(1);
  clear_trace();
  Object* copy = instantiate("Tip", find_object("Counter/Tips"));
  ASSERT_NE(copy, nullptr);
  // The copy is called "Tip", after the template's object, and is found at Counter/Tips/Tip.
  EXPECT_EQ(copy->parent()->name(), "Tips");
  EXPECT_EQ(trace(), (std::vector<std::string>{"Tip.created", "Tip.enabled"})) << "a copy is created at once";
  // Glow was switched on for Tip1 alone. Were the override written into the shared template, this
  // copy would have it active too.
  EXPECT_EQ(h.run("active Counter/Tips/Tip/Glow"), "ok 0") << "the file's own values, without the scene's override";
  h.frames(1);
  EXPECT_EQ(count_in_trace("Tip.start"), 1);
  LogCapture log;
  // A missing template gives null and a line in the log, with no error text for the caller, so
  // code that copies templates has to check the result.
  EXPECT_EQ(instantiate("NoSuchTemplate", nullptr), nullptr);
  EXPECT_TRUE(log.has_fragment("NoSuchTemplate.xml: no such template file"));
}

// A template file's own controller goes with every copy of the template, even where the
// scene has a controller of the same name, and a scene's override of the state is checked
// against the template's controller.
TEST_F(AssetsFixture, ATemplatesOwnControllerDrivesEachCopy) {
  // "On" moves x from 0 to 10 within 0.1 seconds and then holds, while "Off" has no track, so the
  // position shows which state has been playing.
  write("templates/Lamp.xml", R"(<template name="Lamp">
  <controller name="Glow" default="Off">
    <state name="Off" length="0"/>
    <state name="On" length="0.1" end="hold"><track property="pos.x" keys="0:0 0.1:10"/></state>
  </controller>
  <object name="Lamp"><animator controller="Glow" state="Off"/></object>
</template>)");
  // Alone, and beside a scene controller of the same name that has other states.
  for (const char* own : {"", R"(<controller name="Glow"><state name="Dim" length="0"/></controller>
  <object name="Sign"><animator controller="Glow"/></object>)"}) {
    // An empty string begins with its terminating zero, so *own is false exactly in the round
    // without a scene controller.
    SCOPED_TRACE(*own ? "with the scene's own Glow" : "alone");
    Harness h;
    // The std::string is needed to join the pieces: two plain character pointers cannot be added.
    h.load_text(std::string(R"(<scene name="T">)") + own + R"(
  <instance template="Lamp" name="Lamp1"/>
  <instance template="Lamp" name="Lamp2"><animator state="On"/></instance>
</scene>)");
    for (const char* name : {"Lamp1", "Lamp2"}) {
      SCOPED_TRACE(name);
      Animator* an = find_object(name)->animator();
      ASSERT_NE(an, nullptr);
      ASSERT_NE(an->controller(), nullptr) << "the copy kept its template's controller";
      EXPECT_TRUE(an->has_state("Off"));
      EXPECT_TRUE(an->has_state("On"));
      EXPECT_FALSE(an->has_state("Dim")) << "not the scene's controller of the same name";
    }
    EXPECT_EQ(find_object("Lamp1")->animator()->current_state(), "Off");
    EXPECT_EQ(find_object("Lamp2")->animator()->current_state(), "On") << "the scene's override of the state";
    if (*own) {
      EXPECT_TRUE(find_object("Sign")->animator()->has_state("Dim"));
    }
    // Lamp1 starts its move only now, while Lamp2 has been in "On" since the load. After the
    // frames both have to be past the last key, where the hold keeps x at exactly 10.
    find_object("Lamp1")->animator()->play("On");
    h.frames(12);
    EXPECT_EQ(find_object("Lamp1")->local_position().x, 10);
    EXPECT_EQ(find_object("Lamp2")->local_position().x, 10);
  }

  // The harnesses of the loop are gone, and the parse still finds Lamp.xml through the assets
  // folder. The states it offers are the template's own, and the line is that of the overriding
  // animator, not of the instance above it.
  std::string error;
  EXPECT_EQ(parse_scene_text(R"(<scene name="U">
<instance template="Lamp" name="Lamp3">
  <animator state="Blink"/></instance></scene>)",
                             "u.xml", error),
            nullptr);
  EXPECT_NE(error.find("u.xml:3: object 'Lamp3': unknown animator state 'Blink' (states: Off, On)"), std::string::npos)
      << error;
}

TEST(SceneFiles, UnknownNamesAreRejectedWithFileLineAndChoices) {
  Harness h;
  struct Case {
    const char* xml;
    const char* fragment;
  };
  // The misspellings (lable, Hitt, Idel, colour, sprit) are the point of the cases, so they must
  // not be corrected. The line breaks in the XML place each fault on the line its message names.
  const Case cases[] = {
      {"<scene name='S'>\n<object name='A'><component class='Probe' lable='x'/></object></scene>",
       "test.xml:2: Probe has no field 'lable' (fields: label, running, target, total)"},
      {"<scene name='S'>\n<object name='A'><button><click target='A' component='Probe' "
       "op='Hitt'/></button></object></scene>",
       "test.xml:2: click: Probe has no operation 'Hitt'"},
      {"<scene name='S'>\n\n<object name='A'><animator controller='NoController'/></object></scene>",
       "test.xml:3: unknown animator controller 'NoController'"},
      {"<scene name='S'><controller name='C'><state name='Idle'/></controller>\n<object name='A'><animator "
       "controller='C' state='Idel'/></object></scene>",
       "test.xml:2: object 'A': unknown animator state 'Idel' (states: Idle)"},
      {"<scene name='S'>\n<object name='A'><instance template='Nope'/></object></scene>", "unknown template 'Nope'"},
      {"<scene name='S'>\n<object name='A' colour='red'/></scene>", "test.xml:2: unknown object attribute 'colour'"},
      {"<scene name='S'>\n<object name='A'><image sprit='x'/></object></scene>", "<image> has no attribute 'sprit'"},
      {"<scene name='S'><object name='A'>", "test.xml:1: "},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(parse_scene_text(c.xml, "test.xml", error), nullptr) << c.xml;
    // The fragment may stand anywhere in the message, so cases that give no position check only
    // the wording, and the unclosed scene only the file and line.
    EXPECT_NE(error.find(c.fragment), std::string::npos) << "got: " << error;
  }
}

// A's target names an object that comes later in the file and is inactive, so references can be
// resolved only once the whole scene has been built.
TEST(SceneFiles, ReferencesAndBindingsResolveOnLoad) {
  Harness h;
  h.load_text(R"(
<scene name="Refs">
  <object name="Canvas">
    <object name="A"><component class="Probe" label="A" target="Canvas/Hidden/Deep"/></object>
    <object name="Hidden" active="0"><object name="Deep"/></object>
    <object name="Button">
      <image/>
      <button>
        <click target="Canvas/A" component="Probe" op="Add" arg="3"/>
        <click target="Canvas/A" component="Probe" op="Target" arg="Canvas/Hidden"/>
        <click target="./Self" component="Probe" op="Hit"/>
      </button>
      <object name="Self"><component class="Probe" label="Self"/></object>
    </object>
    <object name="Off" pos="300,0"><image/><button interactable="0"><click target="Canvas/A" component="Probe" op="Hit"/></button></object>
  </object>
</scene>)");
  auto* a = h.component<Probe>("Canvas/A");
  EXPECT_EQ(a->target, h.at("Canvas/Hidden/Deep")) << "object fields find inactive objects";
  // One tap runs all three clicks: Add raises A's total by 3, Target moves its reference from Deep
  // to Hidden, and "./Self" is looked up from the button's own object.
  EXPECT_EQ(h.run("tap Canvas/Button"), "ok");
  EXPECT_EQ(a->total, 3);
  EXPECT_EQ(a->target->name(), "Hidden");
  EXPECT_EQ(h.component<Probe>("Canvas/Button/Self")->hits, 1);
  EXPECT_EQ(h.run("tap Canvas/Off"), "error: 'Canvas/Off' is not interactable");
  // Button sends Hit only to Self, so a hit on A could come only from the tap on Off that was
  // refused.
  EXPECT_EQ(a->hits, 0);
  // An inactive button is refused for a different reason than one that is not interactable, and
  // the message has to say which.
  h.at("Canvas/Button")->set_active(false);
  EXPECT_EQ(h.run("tap Canvas/Button"), "error: 'Canvas/Button' is not active");
}

// A field given as an element: its value is its text, or a list of <item>s, never silently nothing.
TEST(SceneFiles, FieldElementsGiveTheirTextOrTheirItems) {
  Harness h;
  h.load_text(R"(
<scene name="Fields">
  <object name="A"><component class="Probe"><field name="label">Chef <!-- of the day -->Anna</field>
    <field name="total"> 12 </field></component></object>
</scene>)");
  auto* a = h.component<Probe>("A");
  // The XML comment splits the text in two; the parts are joined and the space before the comment
  // is kept. The spaces around 12 do not stop it from being read as a number.
  EXPECT_EQ(a->label, "Chef Anna");
  EXPECT_EQ(a->total, 12);

  struct Case {
    const char* xml;
    const char* fragment;
  };
  const Case cases[] = {
      {"<scene><object name=\"A\"><component class=\"Probe\">\n<field name=\"label\">x<item>y</item></field>"
       "</component></object></scene>",
       "test.xml:2: field 'label' has both <item> elements and a text"},
      {"<scene><object name=\"A\"><component class=\"Probe\"><field name=\"label\">\n<value>y</value></field>"
       "</component></object></scene>",
       "test.xml:2: a <field> holds <item> elements or a text, not <value>"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(parse_scene_text(c.xml, "test.xml", error), nullptr) << c.xml;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << "got: " << error;
  }
}

}  // namespace
}  // namespace sh::test
