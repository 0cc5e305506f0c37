// The device's back key: the main menu's table (on a small menu scene named "MainScene")
// and the kitchen's table by game mode (on the real gameplay scene). Each row acts on
// its panel, sets the next back-key state and blocks the key for its time; a press
// inside the block is dropped, not kept for later; a state without a row does nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/game_registry.h"
#include "kitchen/LevelGenerator.h"
#include "kitchen/LevelTimer.h"
#include "menus/MenuManager.h"
#include "state/GlobalVariables.h"
#include "tests/engine/harness.h"
#include "tests/kitchen/kitchen_fixture.h"
#include "tests/menus/menu_fixture.h"
#include "tests/support/game_reset.h"

namespace game::test {
namespace {

// ---- the main menu ------------------------------------------------------------------------

struct MainRow {
  int type;
  double block;
  const char* panel;
  int next;
};

const MainRow kMainRows[] = {
    {2, 1.0, "ShopHolder", 1},       {3, 1.0, "PopUpCrossPromotionOfferWall", 1},
    {4, 1.0, "PopUpSettings", 1},    {5, 1.0, "PopUpInterstitial", 1},
    {6, 1.5, "WorldChooserMenu", 1}, {7, 1.0, "LevelChooserMenu", 6},
    {8, 1.0, "PopUpDoubleCoins", 1}, {9, 1.0, "PopUpRate", 1},
    {10, 1.0, "PopUpMessage", 2},
};

std::vector<std::string> AllMainPanels() {
  std::vector<std::string> all(std::begin(kMainMenus), std::end(kMainMenus));
  all.insert(all.end(), std::begin(kMainPopUps), std::end(kMainPopUps));
  return all;
}

struct MainMenuBack : ::testing::Test {
  void SetUp() override {
    sh::register_game_components();
    ResetGameClassFields();
  }
  void TearDown() override { MenuManager::popupType = 1; }
  // A fresh engine with the menu scene; `open` panels are opened.
  void Boot(const std::vector<std::string>& open, const std::string& scene = "MainScene") {
    h.reset();
    h = std::make_unique<sh::test::Harness>();
    h->load_text(MenuSceneXml(scene));
    h->frames(1);
    ASSERT_EQ(h->run("scene"), "ok " + scene);
    for (const std::string& p : open) Manager().ShowPopUpMenu(Panel(p));
    h->frames(1);
  }
  std::unique_ptr<sh::test::Harness> h;
};

TEST_F(MainMenuBack, EachRowClosesOnlyItsPanelAndSetsTheNextState) {
  for (const MainRow& row : kMainRows) {
    SCOPED_TRACE("popupType " + std::to_string(row.type));
    Boot(AllMainPanels());
    MenuManager::popupType = row.type;
    ASSERT_EQ(h->run("back"), "ok");
    EXPECT_EQ(MenuManager::popupType, row.next);
    EXPECT_FALSE(Manager().canEscape);
    for (const std::string& p : AllMainPanels())
      EXPECT_EQ(StateOf(Panel(p)), (PanelState{true, p != row.panel})) << p << " while closing";
    h->seconds(1.25);
    for (const std::string& p : AllMainPanels())
      EXPECT_EQ(StateOf(Panel(p)), (PanelState{p != row.panel, p != row.panel})) << p << " after the close";
  }
}

TEST_F(MainMenuBack, APressInsideTheBlockIsDroppedAndOneAfterItWorks) {
  for (const MainRow& row : kMainRows) {
    SCOPED_TRACE("popupType " + std::to_string(row.type));
    Boot({row.panel});
    MenuManager::popupType = row.type;
    ASSERT_EQ(h->run("back"), "ok");
    ASSERT_EQ(MenuManager::popupType, row.next);

    // Put the state back and press again just before the block ends.
    h->seconds(row.block - 0.1);
    MenuManager::popupType = row.type;
    ASSERT_EQ(h->run("back"), "ok");
    EXPECT_EQ(MenuManager::popupType, row.type) << "pressed inside the block";
    EXPECT_FALSE(Manager().canEscape);

    h->seconds(0.2);
    EXPECT_TRUE(Manager().canEscape) << "the block lasts " << row.block << " s";
    EXPECT_EQ(MenuManager::popupType, row.type) << "the dropped press was not kept for later";
    ASSERT_EQ(h->run("back"), "ok");
    EXPECT_EQ(MenuManager::popupType, row.next) << "a press after the block";
  }
}

TEST_F(MainMenuBack, StatesWithoutARowAndOtherScenesIgnoreTheKey) {
  struct Case {
    const char* scene;
    int type;
  };
  // 0 and 1 are the main menu itself: the game never quits from it.
  const Case cases[] = {{"MainScene", 0}, {"MainScene", 1}, {"MainScene", 11},           {"MainScene", -1},
                        {"Splash", 2},    {"Splash", 7},    {"LoadingGamePlayScene", 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " popupType " + std::to_string(c.type));
    Boot(AllMainPanels(), c.scene);
    MenuManager::popupType = c.type;
    ASSERT_EQ(h->run("back"), "ok");
    EXPECT_EQ(MenuManager::popupType, c.type);
    EXPECT_TRUE(Manager().canEscape) << "nothing is blocked";
    h->seconds(1.3);
    for (const std::string& p : AllMainPanels()) EXPECT_EQ(StateOf(Panel(p)), (PanelState{true, true})) << p;
  }
}

TEST_F(MainMenuBack, NestedPanelsCloseOneBackAtATime) {
  struct Chain {
    int start;
    std::vector<std::string> open;
    // After each back: the state and the panel that has just been closed ("" for none).
    std::vector<std::pair<int, std::string>> steps;
  };
  const Chain chains[] = {
      {7, {"WorldChooserMenu", "LevelChooserMenu"}, {{6, "LevelChooserMenu"}, {1, "WorldChooserMenu"}, {1, ""}}},
      {10, {"ShopHolder", "PopUpMessage"}, {{2, "PopUpMessage"}, {1, "ShopHolder"}, {1, ""}}},
  };
  for (const Chain& chain : chains) {
    SCOPED_TRACE("from popupType " + std::to_string(chain.start));
    Boot(chain.open);
    MenuManager::popupType = chain.start;
    std::vector<std::string> closed;
    for (const auto& [type, panel] : chain.steps) {
      ASSERT_EQ(h->run("back"), "ok");
      EXPECT_EQ(MenuManager::popupType, type);
      if (!panel.empty()) closed.push_back(panel);
      for (const std::string& p : chain.open) {
        const bool is_closed = std::find(closed.begin(), closed.end(), p) != closed.end();
        EXPECT_EQ(IsOpen(Panel(p)), !is_closed) << p << " after the back to " << type;
      }
      h->seconds(1.6);  // past the longest block of these rows
    }
  }
}

// ---- the kitchen ---------------------------------------------------------------------------

enum class Act { none, show, close };

struct KitchenRow {
  int mode;
  int type;
  double block;
  int next;
  const char* panel;  // below "Canvas/PopUps"
  Act act;
  bool play_after;  // LevelGenerator::gameActive() once the key is handled
};

// Every row of the kitchen's table.
const KitchenRow kKitchenRows[] = {
    {0, 1, 2.0, 2, "PopUpPause", Act::show, true},  // the championship has no clock to pause
    {0, 2, 1.5, 1, "PopUpPause", Act::close, true},
    {0, 3, 1.5, 1, "ShopHolder", Act::show, true},
    {0, 4, 2.0, 4, "LoadingHolder", Act::show, false},  // leaving for the main menu
    {0, 5, 2.0, 3, "PopUpMessage", Act::close, true},
    {1, 1, 1.5, 2, "PopUpPause", Act::show, false},
    {1, 2, 1.5, 1, "PopUpPause", Act::close, true},
    {1, 3, 1.5, 1, "ShopHolder", Act::show, false},
    {2, 1, 1.5, 2, "PopUpPause", Act::show, false},
    {2, 2, 1.5, 1, "PopUpPause", Act::close, true},
    {2, 3, 1.5, 1, "ShopHolder", Act::show, false},
    // The shop opened from the pause menu: the key closes it and play goes on.
    {0, static_cast<int>(BackKey::kKitchenShopOpen), 1.5, 1, "ShopHolder", Act::close, true},
    {1, static_cast<int>(BackKey::kKitchenShopOpen), 1.5, 1, "ShopHolder", Act::close, true},
    {2, static_cast<int>(BackKey::kKitchenShopOpen), 1.5, 1, "ShopHolder", Act::close, true},
};

struct KitchenBack : ::testing::Test {
  void TearDown() override {
    kitchen.reset();
    MenuManager::popupType = 1;
  }
  // A started level of `mode`; the clock runs (except in the championship, which has none).
  void Boot(int mode) {
    kitchen.reset();
    kitchen = std::make_unique<Kitchen>(mode, 1);
    kitchen->Start();
    ASSERT_TRUE(LevelGenerator::gameActive());
    // The start pop-up's own button would close it; here it goes by hand.
    for (const char* start : {"PopUpGoal", "PopUpMessage"})
      if (IsOpen(PopUp(start))) Manager().ClosePopUpMenu(PopUp(start));
    kitchen->h.seconds(1.25);
  }
  sh::Object* PopUp(const char* name) { return sh::find_object("Canvas/PopUps")->find(name); }
  LevelTimer& clock() { return *kitchen->h.component<LevelTimer>("LevelTimer"); }
  std::string Back() { return kitchen->h.run("back"); }

  OwnAssets assets;  // no "MainScene": leaving for it keeps the kitchen loaded
  std::unique_ptr<Kitchen> kitchen;
};

TEST_F(KitchenBack, EachRowActsOnItsPanelTheClockAndTheNextState) {
  for (const KitchenRow& row : kKitchenRows) {
    SCOPED_TRACE("mode " + std::to_string(row.mode) + " popupType " + std::to_string(row.type));
    Boot(row.mode);
    if (row.act == Act::close) {
      // As the player left it: the panel open and, in the timed modes, the clock paused.
      Manager().ShowPopUpMenu(PopUp(row.panel));
      if (row.mode != 0) clock().PauseGame();
      kitchen->h.seconds(0.5);
    }
    MenuManager::popupType = row.type;
    ASSERT_EQ(Back(), "ok");
    EXPECT_EQ(MenuManager::popupType, row.next);
    EXPECT_EQ(LevelGenerator::gameActive(), row.play_after);
    EXPECT_EQ(clock().isPause(), row.mode != 0 && !row.play_after);
    if (row.act == Act::show) {
      EXPECT_EQ(StateOf(PopUp(row.panel)), (PanelState{true, true}));
    } else if (row.act == Act::close) {
      EXPECT_EQ(StateOf(PopUp(row.panel)), (PanelState{true, false}));
      kitchen->h.seconds(1.25);
      EXPECT_EQ(StateOf(PopUp(row.panel)), (PanelState{false, false}));
    }
    if (row.act != Act::show || std::string(row.panel) != "PopUpPause") {
      EXPECT_FALSE(IsOpen(PopUp("PopUpPause"))) << "the pause stays shut";
    }
  }
}

TEST_F(KitchenBack, EachRowBlocksTheKeyForItsTime) {
  for (const KitchenRow& row : kKitchenRows) {
    SCOPED_TRACE("mode " + std::to_string(row.mode) + " popupType " + std::to_string(row.type));
    Boot(row.mode);
    MenuManager::popupType = row.type;
    ASSERT_EQ(Back(), "ok");
    const int after = MenuManager::popupType;
    kitchen->h.seconds(row.block - 0.1);
    EXPECT_FALSE(Manager().canEscape);
    ASSERT_EQ(Back(), "ok");
    EXPECT_EQ(MenuManager::popupType, after) << "pressed inside the block";
    kitchen->h.seconds(0.2);
    EXPECT_TRUE(Manager().canEscape) << "the block lasts " << row.block << " s";
    EXPECT_EQ(MenuManager::popupType, after) << "the dropped press was not kept for later";
  }
}

TEST_F(KitchenBack, PauseAndResumeByTheKeyStopAndRestartTheClock) {
  for (int mode : {1, 2}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    Boot(mode);
    MenuManager::popupType = 1;
    ASSERT_EQ(Back(), "ok");
    const float paused_at = clock().counterTime;
    kitchen->h.seconds(3.0);
    EXPECT_FLOAT_EQ(clock().counterTime, paused_at) << "the clock stands while the pause is open";
    ASSERT_EQ(Back(), "ok");
    kitchen->h.seconds(2.6);
    EXPECT_LT(clock().counterTime, paused_at - 1.f) << "the clock runs again";
    EXPECT_EQ(StateOf(PopUp("PopUpPause")), (PanelState{false, false}));
    EXPECT_TRUE(LevelGenerator::gameActive());
  }
}

// The player's way: pause, SHOP, then the back key. The shop goes, the pause does not come
// back over it, and the clock runs again.
TEST_F(KitchenBack, TheKeyClosesTheShopOpenedFromThePauseAndPlayGoesOn) {
  for (int mode : {1, 2}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    Boot(mode);
    ASSERT_EQ(Back(), "ok");
    kitchen->h.seconds(1.6);
    ASSERT_EQ(kitchen->h.run("tap Canvas/PopUps/PopUpPause/AnimationHolder/Body/ContentHolder/ButtonShop"), "ok");
    EXPECT_EQ(MenuManager::popupType, static_cast<int>(BackKey::kKitchenShopOpen));
    kitchen->h.seconds(1.6);
    ASSERT_TRUE(IsOpen(PopUp("ShopHolder")));
    const float paused_at = clock().counterTime;
    ASSERT_EQ(Back(), "ok");
    kitchen->h.seconds(2.6);
    EXPECT_FALSE(IsOpen(PopUp("ShopHolder")));
    EXPECT_FALSE(IsOpen(PopUp("PopUpPause"))) << "the pause does not open over the shop";
    EXPECT_EQ(MenuManager::popupType, 1);
    EXPECT_TRUE(LevelGenerator::gameActive());
    EXPECT_LT(clock().counterTime, paused_at - 1.f) << "the clock runs again";
  }
}

TEST_F(KitchenBack, StatesWithoutARowDoNothing) {
  struct Case {
    int mode, type;
  };
  // The level modes have rows 1 to 3, the championship 1 to 5; any other mode has none.
  const Case cases[] = {{1, 0}, {1, 4}, {1, 5}, {2, 0}, {2, 6}, {0, 0}, {0, 6}, {0, -1}, {3, 1}, {7, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " popupType " + std::to_string(c.type));
    Boot(c.mode == 0 || c.mode == 2 ? c.mode : 1);
    GlobalVariables::GameplayMode = c.mode;
    MenuManager::popupType = c.type;
    ASSERT_EQ(Back(), "ok");
    EXPECT_EQ(MenuManager::popupType, c.type);
    EXPECT_TRUE(Manager().canEscape);
    EXPECT_TRUE(LevelGenerator::gameActive());
    for (const char* p : {"PopUpPause", "PopUpMessage", "LoadingHolder"}) EXPECT_FALSE(IsOpen(PopUp(p))) << p;
  }
}

TEST(KitchenBackChampionship, TheStartMessageGoesByTheBackKeyAndPlayStartsAnywayThenTheShop) {
  OwnAssets assets;
  Kitchen kc(0, 1);
  kc.h.seconds(1.2);  // the start message comes a second after the kitchen
  sh::Object* popups = sh::find_object("Canvas/PopUps");
  ASSERT_TRUE(IsOpen(popups->find("PopUpMessage")));
  EXPECT_EQ(MenuManager::popupType, 5);
  ASSERT_EQ(kc.h.run("back"), "ok");
  EXPECT_FALSE(IsOpen(popups->find("PopUpMessage")));
  EXPECT_EQ(MenuManager::popupType, 3);
  kc.h.seconds(2.1);
  EXPECT_TRUE(LevelGenerator::gameActive()) << "the counter is open as after the message's OK";
  EXPECT_EQ(kc.TapIngredient(1), "ok");
  EXPECT_EQ(kc.k().championshipMainOrderIndex, 1);
  ASSERT_EQ(kc.h.run("back"), "ok");
  EXPECT_TRUE(IsOpen(popups->find("ShopHolder")));
  EXPECT_EQ(MenuManager::popupType, 1);
  MenuManager::popupType = 1;
}

}  // namespace
}  // namespace game::test
