// What a component declares it needs of its scene: filled before created(), and a scene
// file that lacks any of it refused at load with the file and every path at once.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/log.h"
#include "platform/needs.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "tests/engine/harness.h"

namespace sh::test {
namespace {

// Tests the needs a component declares in bind(): a load looks each one up in the scene, fills the
// member tied to it, and is refused as a whole when one is lacking. The fixture writes small scene
// files into a temporary assets directory, and the tests load them through the harness and compare
// members, error text and the active scene's name. Needy mixes several kinds of need, TwoScenes
// limits one need to a single scene, and Player asks for animator states by name.
class Needy : public Component {
 public:
  SH_COMPONENT(Needy)
  static void bind(ClassBinder<Needy>& b) {
    auto n = needs(b);
    n.component("Keeper", &Needy::keeper);
    n.text("Label", &Needy::label);
    // An object with a minimum of content: one child gives "it has 1 children, 2 wanted", while
    // kAll supplies A and B.
    n.object("Holder", &Needy::holder).children(2);
    // "./" starts at the component's own object, so its refusal also says which object that is
    // ("Needy on 'User'"); the plain names are reported without it.
    n.image("./Face", &Needy::face);
    // No member is given, so this need is only checked and there is no pointer to fill.
    n.animator("Spinner");
  }
  // Keeps the value label has at this moment, so a test can tell filling before created() from
  // filling after it.
  void created() override { label_when_created = label; }

  Probe* keeper = nullptr;
  Text* label = nullptr;
  Object* holder = nullptr;
  Image* face = nullptr;
  Text* label_when_created = nullptr;
};

// Serves two scenes, and works on a title only in one of them.
class TwoScenes : public Component {
 public:
  SH_COMPONENT(TwoScenes)
  static void bind(ClassBinder<TwoScenes>& b) {
    auto n = needs(b);
    n.object("Counter", &TwoScenes::counter);
    // The limit goes by the scene's name attribute, not its file name: MenuWithoutTitle.xml is
    // named "Menu" inside and is therefore held to this need.
    n.text("Title", &TwoScenes::title).in_scene("Menu");
  }
  Object* counter = nullptr;
  Text* title = nullptr;
};

// Plays two states of an animator the scene names.
class Player : public Component {
 public:
  SH_COMPONENT(Player)
  static void bind(ClassBinder<Player>& b) {
    auto n = needs(b);
    // "Clock" names the object to find; the states are looked up in whichever controller its
    // animator uses, which may have another name.
    n.animator("Clock", &Player::clock).states({"Ticking", "Alarm"});
  }
  Animator* clock = nullptr;
};

// The body goes inside User, next to Needy, which is what lets "./Face" resolve. Keeper is built
// into each scene made here, so that need is met even in Lacking.
std::string Scene(const std::string& name, const std::string& body) {
  return "<scene name=\"" + name +
         "\"><controller name=\"Spin\" default=\"Idle\"><state name=\"Idle\"/></controller>"
         "<object name=\"Keeper\"><component class=\"Probe\" label=\"" +
         name + "\"/></object><object name=\"User\"><component class=\"Needy\"/>" + body + "</object></scene>";
}

const char* const kAll =
    "<object name=\"Face\"><image/></object>"
    "<object name=\"Label\"><text>hi</text></object>"
    "<object name=\"Holder\"><object name=\"A\"/><object name=\"B\"/></object>"
    "<object name=\"Spinner\"><animator controller=\"Spin\"/></object>";

// No label at all, one child short, a spinner without its animator, no face below User.
const char* const kLacking =
    "<object name=\"Holder\"><object name=\"A\"/></object>"
    "<object name=\"Spinner\"/>";

struct SceneNeeds : ::testing::Test {
  void SetUp() override {
    register_component<Needy>();
    register_component<TwoScenes>();
    register_component<Player>();
    std::filesystem::create_directories(dir.path() / "scenes");
    // Must be read before set_assets_dir() below, or TearDown() would put back the temporary
    // directory instead of the earlier one.
    old_assets = assets_dir();
    set_assets_dir(dir.path().string());
    write("Full", Scene("Full", kAll));
    write("Lacking", Scene("Lacking", kLacking));
  }
  void TearDown() override { set_assets_dir(old_assets); }
  void write(const std::string& name, const std::string& text) {
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before a test loads it.
    std::ofstream(dir.path() / "scenes" / (name + ".xml")) << text;
  }
  // Members are destroyed in reverse order, so the harness goes before the directory its scenes
  // were read from.
  TempDir dir;
  std::string old_assets;
  Harness h;
};

TEST_F(SceneNeeds, AreFilledOnceBeforeCreated) {
  std::string error;
  ASSERT_TRUE(h.world().load_now("Full", &error)) << error;
  auto* needy = h.component<Needy>("User");
  ASSERT_NE(needy, nullptr);
  EXPECT_EQ(needy->keeper, h.component<Probe>("Keeper"));
  EXPECT_EQ(needy->label, h.at("User/Label")->text());
  // Equal pointers here mean label was already set when created() ran; a later fill would leave
  // the saved copy null.
  EXPECT_EQ(needy->label_when_created, needy->label) << "created() already sees what it needs";
  EXPECT_EQ(needy->holder, h.at("User/Holder"));
  EXPECT_EQ(needy->face, h.at("User/Face")->image()) << "a path from the component's own object";
}

// Runs the same refusal through four routes: a direct load, a switch at the end of a frame, a
// background load and the console. Full is loaded first so there is a scene to keep.
TEST_F(SceneNeeds, ASceneLackingThemIsRefusedWithTheFileAndEveryPathAndTheOldSceneStays) {
  ASSERT_TRUE(h.world().load_now("Full", nullptr));
  const std::string lines[] = {
      "Lacking.xml: Needy needs 'Label' with a text: no such active object",
      "Lacking.xml: Needy needs 'Holder' with an object: it has 1 children, 2 wanted",
      "Lacking.xml: Needy on 'User' needs './Face' with an image: no such object",
      "Lacking.xml: Needy needs 'Spinner' with an animator: it has no animator",
  };
  // Searches for each line as a substring, so the order of the lines and any text a route puts
  // around them do not matter.
  auto expect_all = [&](const std::string& error, const char* how) {
    for (const std::string& line : lines) EXPECT_NE(error.find(line), std::string::npos) << how << ": " << error;
    EXPECT_EQ(error.find("Keeper"), std::string::npos) << how << ": what is there is not named";
    EXPECT_EQ(active_scene_name(), "Full") << how;
    EXPECT_NE(h.component<Needy>("User")->label, nullptr) << how << ": the old scene's component is untouched";
  };
  std::string error;
  EXPECT_FALSE(h.world().load_now("Lacking", &error));
  expect_all(error, "load now");

  // Asked for during a frame: the switch at the end of it is refused and logged.
  {
    LogCapture log;
    // True here means only that the request was accepted; the refusal comes later, while the
    // frames run, and shows up in the log.
    ASSERT_TRUE(load_scene("Lacking"));
    h.frames(2);
    std::string logged;
    for (const std::string& line : log.lines()) logged += line + "\n";
    expect_all(logged, "at the end of a frame");
  }

  auto load = load_scene_async("Lacking");
  ASSERT_NE(load, nullptr);
  // The limit of 30 frames makes a load that does not finish fail at the assertion below instead
  // of hanging the test.
  for (int i = 0; i < 30 && !load->done(); ++i) h.frames(1);
  ASSERT_TRUE(load->done());
  expect_all(load->error(), "in the background");

  const std::string answer = h.run("load Lacking");
  // rfind with position 0 can match only at the start, so this checks the prefix.
  EXPECT_EQ(answer.rfind("error: ", 0), 0u) << answer;
  expect_all(answer, "console");
}

TEST_F(SceneNeeds, ANeedOfOneSceneIsCheckedAndFilledOnlyThere) {
  const std::string user = "<object name=\"User\"><component class=\"TwoScenes\"/></object><object name=\"Counter\"/>";
  const std::string title = "<object name=\"Title\"><text>Menu</text></object>";
  write("Menu", "<scene name=\"Menu\">" + user + title + "</scene>");
  write("Kitchen", "<scene name=\"Kitchen\">" + user + "</scene>");
  write("MenuWithoutTitle", "<scene name=\"Menu\">" + user + "</scene>");
  std::string error;
  ASSERT_TRUE(h.world().load_now("Menu", &error)) << error;
  auto* menu = h.component<TwoScenes>("User");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->title, h.at("Title")->text());
  EXPECT_EQ(menu->counter, h.at("Counter"));

  ASSERT_TRUE(h.world().load_now("Kitchen", &error)) << "no title wanted here: " << error;
  // Looked up again because the component found in Menu belonged to the scene this load replaced.
  auto* kitchen = h.component<TwoScenes>("User");
  ASSERT_NE(kitchen, nullptr);
  EXPECT_EQ(kitchen->title, nullptr);
  EXPECT_EQ(kitchen->counter, h.at("Counter")) << "what every scene needs is still filled";

  EXPECT_FALSE(h.world().load_now("MenuWithoutTitle", &error));
  EXPECT_NE(error.find("MenuWithoutTitle.xml: TwoScenes needs 'Title' with a text: no such active object"),
            std::string::npos)
      << error;
  EXPECT_EQ(active_scene_name(), "Kitchen");
}

// The states the code plays are checked against the controller the scene gives the
// animator, and a missing one is refused with the line of that <animator>, in the file
// that wrote it (a template's own file when the object comes from one).
TEST_F(SceneNeeds, AnAnimatorLackingAStateTheCodePlaysIsRefusedWithFileAndLine) {
  // "%s" is a plain marker that the lambda below replaces with the second state's name; no printf
  // formatting is involved. The controller takes up exactly one line, which the expected line
  // numbers rely on.
  const std::string controller =
      "<controller name=\"Clock\" default=\"Ticking\"><state name=\"Ticking\"/>"
      "<state name=\"%s\"/></controller>\n";
  auto scene = [&](const std::string& second_state, const std::string& clock) {
    std::string c = controller;
    c.replace(c.find("%s"), 2, second_state);
    return "<scene name=\"Shop\">\n" + c + "<object name=\"User\"><component class=\"Player\"/></object>\n" + clock +
           "</scene>\n";
  };
  const std::string own = "<object name=\"Clock\">\n<animator controller=\"Clock\"/></object>\n";
  write("Clocked", scene("Alarm", own));
  write("Misspelt", scene("Alarn", own));
  // With no animator element there is no line to point at, so the expected message carries the
  // file name alone.
  write("Unclocked", scene("Alarm", "<object name=\"Clock\"/>\n"));
  std::filesystem::create_directories(dir.path() / "templates");
  std::filesystem::create_directories(dir.path() / "animations");
  std::ofstream(dir.path() / "animations" / "Face.xml")
      << "<controller name=\"Face\" default=\"Ticking\"><state name=\"Ticking\"/></controller>\n";
  std::ofstream(dir.path() / "templates" / "ClockFace.xml")
      << "<template name=\"ClockFace\">\n<object name=\"Face\">\n\n<animator controller=\"Face\"/>"
         "</object>\n</template>\n";
  // The instance renames the template's Face object to Clock, so the need finds it, but its
  // controller is Face, which lacks Alarm even though the scene's own Clock controller has it.
  write("Templated", scene("Alarm", "<instance template=\"ClockFace\" name=\"Clock\"/>\n"));

  std::string error;
  ASSERT_TRUE(h.world().load_now("Clocked", &error)) << error;
  ASSERT_NE(h.component<Player>("User"), nullptr);
  EXPECT_EQ(h.component<Player>("User")->clock, h.at("Clock")->animator());

  const struct {
    const char* scene;
    std::string wanted;
  } refused[] = {
      {"Misspelt",
       "Misspelt.xml:5: Player needs 'Clock' with an animator: its controller 'Clock' has no state 'Alarm' "
       "(states: Ticking, Alarn)"},
      {"Unclocked", "Unclocked.xml: Player needs 'Clock' with an animator: it has no animator"},
      {"Templated",
       "ClockFace.xml:4: Player needs 'Clock' with an animator: its controller 'Face' has no state 'Alarm' "
       "(states: Ticking)"},
  };
  for (const auto& r : refused) {
    EXPECT_FALSE(h.world().load_now(r.scene, &error)) << r.scene;
    EXPECT_NE(error.find(r.wanted), std::string::npos) << r.scene << ": " << error;
    EXPECT_EQ(active_scene_name(), "Shop") << r.scene << ": the old scene stays";
  }
}

}  // namespace
}  // namespace sh::test
