// Opening and closing menus and pop-ups, the message pop-up, switching objects, and
// loading a scene by name, on the small menu scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game_registry.h"
#include "menus/Menu.h"
#include "menus/MenuManager.h"
#include "platform/log.h"
#include "platform/object.h"
#include "tests/engine/harness.h"
#include "tests/menus/menu_fixture.h"
#include "tests/support/game_reset.h"

namespace game::test {
namespace {

// Drives the menu manager over a small scene written as text, through direct calls and console
// lines, and checks which panels are active, which are open and what the message labels say.
// Harness time is stepped by hand, so closing delays are exact. The second fixture swaps in an
// assets folder of its own to load scenes by name. Both set-ups drop the old harness before making
// a new one, because some tests call SetUp again inside a loop to get a fresh scene. The popupType
// field is static and outlives a test, so the first fixture's TearDown puts it back to 1.
struct Panels : ::testing::Test {
  void SetUp() override {
    sh::register_game_components();
    ResetGameClassFields();
    h.reset();
    h = std::make_unique<sh::test::Harness>();
    h->load_text(MenuSceneXml());
    h->frames(1);
  }
  void TearDown() override { MenuManager::popupType = 1; }
  std::string Label(const std::string& path) {
    sh::Object* o = Panel("PopUpMessage")->find("AnimationHolder/Body/" + path);
    return o && o->text() ? o->text()->text() : "<none>";
  }
  std::unique_ptr<sh::test::Harness> h;
};

// The two waits bracket the delay: 1.1 s after the close the panel is still active, and at 1.1 +
// 0.15 = 1.25 s it is off. Open turns false at once, while active follows only when the delay
// ends.
TEST_F(Panels, APopUpStaysActiveWhileItClosesAndGoesOff1Point2SecondsLater) {
  sh::Object* rate = Panel("PopUpRate");
  Manager().ShowPopUpMenu(rate);
  EXPECT_EQ(StateOf(rate), (PanelState{true, true}));
  EXPECT_EQ(Manager().currentPopUpMenu, rate);
  h->seconds(0.5);
  EXPECT_EQ(h->run("anim Canvas/PopUps/PopUpRate"), "ok Open 1");

  Manager().ClosePopUpMenu(rate);
  EXPECT_EQ(StateOf(rate), (PanelState{true, false})) << "closing at once";
  h->seconds(1.1);
  EXPECT_EQ(StateOf(rate), (PanelState{true, false})) << "still closing";
  h->seconds(0.15);
  EXPECT_EQ(StateOf(rate), (PanelState{false, false})) << "off after 1.2 s";
  EXPECT_EQ(Manager().currentPopUpMenu, rate) << "closing does not forget the pop-up last shown";
}

// Each close runs its own delay. The first pop-up closes at 0.6 s and the second at 1.2 s, so at
// 1.9 s they are 1.3 s and 0.7 s into closing, one past the 1.2 s limit and one short of it.
// Another 0.6 s takes the second to 1.3 s.
TEST_F(Panels, SeveralPopUpsStayOpenTogetherAndCloseOnTheirOwn) {
  sh::Object* rate = Panel("PopUpRate");
  sh::Object* offer = Panel("PopUpDoubleCoins");
  Manager().ShowPopUpMenu(rate);
  h->seconds(0.6);
  Manager().ShowPopUpMenu(offer);
  EXPECT_EQ(StateOf(rate), (PanelState{true, true}));
  EXPECT_EQ(StateOf(offer), (PanelState{true, true}));
  EXPECT_EQ(Manager().currentPopUpMenu, offer);
  Manager().ClosePopUpMenu(rate);
  h->seconds(0.6);
  Manager().ClosePopUpMenu(offer);
  h->seconds(0.7);
  EXPECT_EQ(StateOf(rate), (PanelState{false, false})) << "1.3 s after its close";
  EXPECT_EQ(StateOf(offer), (PanelState{true, false})) << "0.7 s after its close";
  h->seconds(0.6);
  EXPECT_EQ(StateOf(offer), (PanelState{false, false}));
}

// Menus differ from pop-ups here: showing another menu closes the current one but never switches
// it off, even after 2 s, while CloseMenu switches its menu off with no delay. As with pop-ups,
// currentMenu keeps pointing at the closed menu.
TEST_F(Panels, ShowMenuClosesTheLastMenuButLeavesItActive) {
  sh::Object* world = Panel("WorldChooserMenu");
  sh::Object* level = Panel("LevelChooserMenu");
  Manager().ShowMenu(world);
  EXPECT_EQ(StateOf(world), (PanelState{true, true}));
  EXPECT_EQ(Manager().currentMenu, world);
  Manager().ShowMenu(level);
  EXPECT_EQ(StateOf(level), (PanelState{true, true}));
  EXPECT_EQ(Manager().currentMenu, level);
  h->seconds(2.0);
  EXPECT_EQ(StateOf(world), (PanelState{true, false})) << "its closing animation runs; the object stays on";

  Manager().CloseMenu(level);
  EXPECT_EQ(StateOf(level), (PanelState{false, false})) << "a menu closes at once";
  EXPECT_EQ(Manager().currentMenu, level);
  Manager().CloseMenu(nullptr);  // a missing menu is ignored
}

TEST_F(Panels, MessagePopUpOperationsFillAndShowAsEachOneSays) {
  struct Case {
    const char* what;
    // A plain function pointer is enough, since the lambdas in the table capture nothing and get
    // the manager passed in.
    void (*op)(MenuManager&);
    const char* title;
    const char* message;
    // Stands for both active and open: the title-only operations change the label and leave the
    // pop-up closed.
    bool shown;
  };
  const Case cases[] = {
      {"message", [](MenuManager& m) { m.ShowPopUpMessage("Well done", "Three stars!"); }, "Well done", "Three stars!",
       true},
      {"dialog", [](MenuManager& m) { m.ShowPopUpDialog("Well done", "Three stars!"); }, "Well done", "Three stars!",
       true},
      {"message title only", [](MenuManager& m) { m.ShowPopUpMessageTitleText("Well done"); }, "Well done", "Message",
       false},
      {"dialog title only", [](MenuManager& m) { m.ShowPopUpDialogTitleText("Well done"); }, "Well done", "Message",
       false},
      {"message text only", [](MenuManager& m) { m.ShowPopUpMessageCustomMessageText("Three stars!"); }, "Title",
       "Three stars!", true},
      {"dialog text only", [](MenuManager& m) { m.ShowPopUpDialogCustomMessageText("Three stars!"); }, "Title",
       "Three stars!", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh scene for each case puts the labels back to "Title" and "Message" and closes the
    // pop-up. Without it, the cases that expect an untouched label would see the text of the case
    // before.
    SetUp();
    c.op(Manager());
    EXPECT_EQ(Label("HeaderHolder/TextHeader"), c.title);
    EXPECT_EQ(Label("ContentHolder/TextBG/TextMessage"), c.message);
    EXPECT_EQ(StateOf(Panel("PopUpMessage")), (PanelState{c.shown, c.shown}));
  }
}

TEST_F(Panels, MessageOperationsAreBoundForButtonsAndTheConsole) {
  // A single-text operation takes the rest of the line as its text, spaces included, so no quotes
  // are needed. This call sets only the title, which the next call leaves alone, so both labels
  // can be checked together afterwards.
  EXPECT_EQ(h->run("call Canvas MenuManager ShowPopUpMessageTitleText Not enough coins"), "ok");
  EXPECT_EQ(h->run("call Canvas MenuManager ShowPopUpDialogCustomMessageText Watch a video for 50 coins?"), "ok");
  EXPECT_EQ(Label("HeaderHolder/TextHeader"), "Not enough coins");
  EXPECT_EQ(Label("ContentHolder/TextBG/TextMessage"), "Watch a video for 50 coins?");
  EXPECT_EQ(h->run("active Canvas/PopUps/PopUpMessage"), "ok 1");
  // The two-text operations, each text quoted.
  for (const char* op : {"ShowPopUpMessage", "ShowPopUpDialog"}) {
    SCOPED_TRACE(op);
    EXPECT_EQ(h->run(std::string("call Canvas MenuManager ") + op + " \"Well done\" \"Three stars!\""), "ok");
    EXPECT_EQ(Label("HeaderHolder/TextHeader"), "Well done");
    EXPECT_EQ(Label("ContentHolder/TextBG/TextMessage"), "Three stars!");
    // With one quoted text the two-text operations refuse the call, and the error begins with the
    // name of the operation.
    EXPECT_EQ(h->run(std::string("call Canvas MenuManager ") + op + " \"Well done\""),
              std::string("error: ") + op + " takes a string and a string (quote texts with spaces)");
  }
}

// Switching to the state an object already has changes nothing, and null is ignored. From the
// console the object is given by its path.
TEST_F(Panels, EnableAndDisableObjectSwitchOnlyWhatExists) {
  sh::Object* shop = Panel("ShopHolder");
  Manager().EnableObject(shop);
  EXPECT_TRUE(shop->active_self());
  Manager().EnableObject(shop);
  EXPECT_TRUE(shop->active_self());
  Manager().DisableObject(shop);
  EXPECT_FALSE(shop->active_self());
  Manager().DisableObject(shop);
  EXPECT_FALSE(shop->active_self());
  Manager().EnableObject(nullptr);
  Manager().DisableObject(nullptr);
  EXPECT_EQ(h->run("call Canvas MenuManager EnableObject Canvas/PopUps/PopUpRate"), "ok");
  EXPECT_EQ(h->run("active Canvas/PopUps/PopUpRate"), "ok 1");
}

TEST_F(Panels, MenuStretchesOverItsParentAndSwitchesObjectsOff) {
  // A panel anchored to its parent's corners but drawn smaller and off centre.
  sh::Object* panel = sh::create_object("Panel", Panel("PopUpRate")->parent());
  // Before the Menu is added, these offsets make the panel 40 + 10 = 50 narrower and 60 + 90 = 150
  // lower than its parent. Adding the component sets both offsets to zero at once, with no frame
  // run in between, so the sizes match.
  panel->rect().anchor_min = {0, 0};
  panel->rect().anchor_max = {1, 1};
  panel->rect().set_offset_min({40, 60});
  panel->rect().set_offset_max({-10, -90});
  panel->add_component<Menu>();
  EXPECT_EQ(panel->rect().offset_min(), (sh::Vec2{0, 0}));
  EXPECT_EQ(panel->rect().offset_max(), (sh::Vec2{0, 0}));
  EXPECT_EQ(panel->size(), panel->parent()->size());

  sh::Object* rate = Panel("PopUpRate");
  rate->set_active(true);
  // The reference stays usable after ResetObject, which switches the object off but does not
  // destroy it.
  Menu& menu = *rate->get_component<Menu>();
  menu.SetIsOpen(true);
  EXPECT_TRUE(rate->animator()->get_bool("IsOpen"));
  EXPECT_TRUE(menu.IsOpen());
  menu.ResetObject();
  EXPECT_FALSE(rate->active_self());

  // Shown first so that the pop-up is active and the DisableObject call below has something to
  // switch off. That call finds its target by name, and works although the menu's own object is
  // already off.
  Manager().ShowPopUpMenu(Panel("PopUpSettings"));
  menu.DisableObject("NoSuchObject");  // nothing to switch off
  menu.DisableObject("PopUpSettings");
  EXPECT_FALSE(Panel("PopUpSettings")->active_self());
}

// ---- loading a scene by name ---------------------------------------------------------------

struct SceneByName : ::testing::Test {
  // Order matters. The old OwnAssets must go before the new one is made, because the constructor
  // remembers the current assets folder as the one to restore; with the old one alive it would
  // remember that temporary folder. The scene is written and the folder set before the harness is
  // made.
  void SetUp() override {
    sh::register_game_components();
    ResetGameClassFields();
    h.reset();
    assets.reset();
    assets = std::make_unique<OwnAssets>();
    assets->WriteScene("Shop", "ShopRoot");
    h = std::make_unique<sh::test::Harness>();
    h->load_text(MenuSceneXml());
    h->frames(1);
  }
  // The harness goes first, while the folder it was made with still exists; then the real assets
  // folder is restored.
  void TearDown() override {
    h.reset();
    assets.reset();
  }
  std::unique_ptr<OwnAssets> assets;
  std::unique_ptr<sh::test::Harness> h;
};

// Covers the direct and the background load. The failed load leaves the scene and its manager in
// place, so the loop needs no new set-up. An empty name logs a fixed line, while an unknown one
// logs the shared prefix and a message containing the name.
TEST_F(SceneByName, AnEmptyOrUnknownNameIsLoggedAndTheSceneStays) {
  struct Case {
    const char* name;
    bool async;
    const char* line;
  };
  const Case cases[] = {
      {"", false, "Can't load scene: Level name to set"},
      {"", true, "Can't load scene: Level name to set"},
      {"NoSuchScene", false, "Can't load scene: "},
      {"NoSuchScene", true, "Can't load scene: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.async ? "async '" : "'") + c.name + "'");
    // Made anew in each round, so the count of 1 covers that round's load alone.
    sh::LogCapture log;
    if (c.async) {
      Manager().LoadSceneAsync(c.name);
    } else {
      Manager().LoadScene(c.name);
    }
    // Ten frames give a background load time to fail before the scene and the log are checked.
    h->frames(10);
    EXPECT_EQ(h->run("scene"), "ok MainScene");
    ASSERT_EQ(log.count("Can't load scene: "), 1);
    if (*c.name) {
      EXPECT_TRUE(log.has_fragment("NoSuchScene")) << "the platform's message names the scene";
    } else {
      EXPECT_TRUE(log.has(c.line));
    }
  }
}

TEST_F(SceneByName, AKnownNameReplacesTheScene) {
  for (bool async : {false, true}) {
    SCOPED_TRACE(async ? "in the background" : "at once");
    // The first round replaces the scene and its Canvas, so the second needs a new one for
    // Manager() to find.
    SetUp();
    sh::LogCapture log;
    if (async) {
      Manager().LoadSceneAsync("Shop");
    } else {
      Manager().LoadScene("Shop");
    }
    h->frames(30);
    EXPECT_EQ(h->run("scene"), "ok Shop");
    EXPECT_EQ(h->run("exists ShopRoot"), "ok 1");
    // Canvas being gone shows that the new scene replaced the old one and was not added beside it.
    EXPECT_EQ(h->run("exists Canvas"), "ok 0");
    EXPECT_EQ(log.count("Can't load scene"), 0);
  }
}

}  // namespace
}  // namespace game::test
