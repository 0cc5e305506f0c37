// The main scene as the game ships it: the objects, paths and animator states the menu
// code finds; the start-up counters and lock marks; the world carousel, the mode row, the
// world check of every mode; the level chooser's sixty buttons and where it scrolls; the
// start-up offers; the shop; the start interstitial; and the back key through the real
// panels.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/game_registry.h"
#include "championship/Timer.h"
#include "engine/animation_data.h"
#include "engine/headless/scripted_ads.h"
#include "menus/Menu.h"
#include "menus/MenuManager.h"
#include "menus/Shop.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/needs.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "shell/Rate.h"
#include "state/GlobalVariables.h"
#include "tests/engine/harness.h"
#include "tests/support/game_reset.h"

namespace game {
namespace {

using G = GlobalVariables;

// A full path with no slash at its end, because it names the holder object itself; the header,
// mode and world constants below end in a slash and are prefixes to which a test adds the child it
// wants.
constexpr const char* kLevels =
    "Canvas/Menus/LevelChooserMenu/LevelsChooseHolder/AnimationHolder/Viewport/Content/LevelsHolder";
constexpr const char* kWorldHeader = "Canvas/Menus/WorldChooserMenu/WorldChooseHolder/AnimationHolder/HeaderHolder/";
constexpr const char* kLevelHeader = "Canvas/Menus/LevelChooserMenu/LevelsChooseHolder/AnimationHolder/HeaderHolder/";
constexpr const char* kWorldCoins =
    "Canvas/Menus/WorldChooserMenu/WorldChooseHolder/AnimationHolder/HeaderHolder/CoinHolderlHolder/"
    "CoinlWorldChooserText";
constexpr const char* kLevelCoins =
    "Canvas/Menus/LevelChooserMenu/LevelsChooseHolder/AnimationHolder/HeaderHolder/CoinHolderlHolder/"
    "CoinlLevelsChooserText";
constexpr const char* kShopCoins =
    "Canvas/Menus/ShopHolder/AnimationHolder/HeaderHolder/CoinHolderlHolder/CoinShopText";
constexpr const char* kModes = "Canvas/Menus/WorldChooserMenu/WorldChooseHolder/AnimationHolder/ModeHolder/";
constexpr const char* kWorlds = "Canvas/Menus/WorldChooserMenu/WorldChooseHolder/AnimationHolder/WorldsHolder/";

// Fixture for every test here. SetUp registers the components and clears the game's static fields
// but loads no scene, so a test can still set fields or the clock before Boot().
// MenuManager::popupType is checked throughout as the panel on top: 1 main menu, 2 shop, 4
// settings, 5 start interstitial, 6 world chooser, 7 level chooser, 8 double-coins offer, 10
// message.
struct MainScene : ::testing::Test {
  void SetUp() override {
    sh::register_game_components();
    test::ResetGameClassFields();
  }
  // Loads the main scene on a store prepared by `prepare` and runs its first frame.
  void Boot(const std::function<void(sh::Prefs&)>& prepare = {}) {
    // The store must be filled before the load, since the scene's components read coins, progress
    // and purchases from it as they start.
    if (prepare) prepare(H().engine().prefs());
    std::string error;
    // A failed ASSERT in a helper returns from the helper and not from the test, so the calling
    // test runs on after a failed load.
    ASSERT_TRUE(H().world().load_now("MainScene", &error)) << error;
    H().frames(1);
  }
  sh::Object* at(const std::string& path) { return H().at(path); }
  // PLAY on the main menu of a player past the tutorial: the world chooser arrives.
  void OpenWorldChooser() {
    // Without this flag PLAY starts the tutorial level and the world chooser does not open.
    G::tutorialPassed = true;
    ASSERT_EQ(H().run("tap Canvas/Menus/MainMenu/AnimationHolder/ButtonPlay"), "ok");
    // The chooser is switched on by an event in the main menu's Departing animation, so time has
    // to pass between the tap and the check.
    H().seconds(0.8);
    ASSERT_TRUE(at("Canvas/Menus/WorldChooserMenu")->active_self());
  }
  // Returns a marker holding the path when the object or its label is missing, so a comparison
  // fails with a readable message and no null is followed.
  std::string text(const std::string& path) {
    sh::Object* o = at(path);
    return o && o->text() ? o->text()->text() : "<no label " + path + ">";
  }
  // Same marker idea as text(), for the animator's current state.
  std::string state(const std::string& path) {
    sh::Object* o = at(path);
    return o && o->animator() ? o->animator()->current_state() : "<no animator " + path + ">";
  }
  // Asks for activity in the hierarchy, so a panel under an inactive parent counts as closed. A
  // path that finds nothing gives false as well.
  bool active(const std::string& path) {
    sh::Object* o = at(path);
    return o && o->active_in_hierarchy();
  }
  // Looked up on every call, so it follows scene reloads and Fresh(). The scene has to be loaded
  // first, because the result is dereferenced unchecked.
  MenuManager& menu() { return *at("Canvas")->get_component<MenuManager>(); }
  sh::Prefs& store() { return H().engine().prefs(); }
  // A progress record with `world1` for the first world (the others at their start).
  static std::string Record(const std::vector<std::string>& world1, const std::vector<std::string>& world2 = {"0"}) {
    // Builds one world's section: the list is padded to 60 levels with "-1" (locked) and joined
    // with "!". For example {"3", "0"} becomes "3!0!-1!-1..." with 58 locked levels: level 1 won
    // with three stars, level 2 open but not won.
    auto section = [](std::vector<std::string> s) {
      s.resize(60, "-1");
      std::string out;
      for (size_t i = 0; i < s.size(); ++i) out += (i ? "!" : "") + s[i];
      return out;
    };
    // Three sections joined by "%", one for each world in order; the third world has just its
    // first level open.
    return section(world1) + "%" + section(world2) + "%" + section({"0"});
  }
  // False also when the source or its audio part is missing, so a true answer proves that the
  // whole chain is there.
  bool MenuMusicPlays() {
    sh::Object* music = at("GlobalVariables/SoundManager/Sources/menuMusic");
    return music && music->audio() && music->audio()->is_playing();
  }
  // A new engine, as a new start of the game (one engine lives at a time).
  sh::test::Harness& Fresh() {
    // The old engine has to go before the new one is built; assigning make_unique directly would
    // have both alive for a moment. The static fields outlive an engine and are cleared by hand.
    // Objects and component references taken before this call are dead after it.
    hp.reset();
    test::ResetGameClassFields();
    hp = std::make_unique<sh::test::Harness>();
    return *hp;
  }
  sh::test::Harness& H() { return *hp; }
  // Built with the fixture, so an engine already exists when SetUp runs and each test starts with
  // its own.
  std::unique_ptr<sh::test::Harness> hp = std::make_unique<sh::test::Harness>();
};

// ---- the scene's contract -------------------------------------------------------------

// What the main scene's components declare they need (platform/needs.h), found as they
// find it once the scene is built: the menu manager's main-menu pieces, the championship
// clock's button, the daily reward's days, the rate prompt's stars, the shop's menu manager.
TEST_F(MainScene, EveryDeclaredNeedOfItsComponentsIsThereWithItsPart) {
  std::string error;
  // Loaded without running a frame, so the needs are checked against the scene as built, before
  // any component has moved or switched objects.
  ASSERT_TRUE(H().world().load_now("MainScene", &error)) << error;
  // Collects the classes that declared at least one need for this scene. It is compared at the
  // end, so a walk that finds no needs cannot pass.
  std::set<std::string> classes;
  // A std::function and not an auto lambda, because the walk calls itself by name for the
  // children.
  std::function<void(sh::Object&)> visit = [&](sh::Object& holder) {
    for (const auto& c : holder.components()) {
      // typeid of the dereferenced component gives its dynamic class, which is the key the needs
      // are declared under; classes with none give null and are skipped.
      const std::vector<sh::NeedInfo>* needs = sh::needs_of(typeid(*c));
      if (!needs) continue;
      for (const sh::NeedInfo& n : *needs) {
        // A need with an empty scene name applies in every scene; one that names another scene is
        // not this test's business.
        if (!n.scene.empty() && n.scene != "MainScene") continue;
        classes.insert(c->class_name());
        SCOPED_TRACE(std::string(c->class_name()) + " needs '" + n.path + "'");
        // The path is resolved relative to the component's own object, as the component would do
        // it. If it is missing, the ASSERT below leaves this one visit: the rest of this object
        // and its children are skipped, and the walk goes on with its siblings.
        sh::Object* o = sh::find_needed(n.path, holder);
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE(n.has_part(*o)) << n.describe();
        EXPECT_GE(o->child_count(), n.min_children);
      }
    }
    for (int i = 0; i < holder.child_count(); ++i) visit(*holder.child(i));
  };
  for (sh::Object* root : H().world().roots()) visit(*root);
  for (const char* cls : {"MenuManager", "Timer", "DailyRewards", "Rate", "Shop", "SoundManager"})
    EXPECT_EQ(classes.count(cls), 1u) << cls << " declares what it needs of the main scene and is in it";
}

// The objects and animator states the menu code uses are its declared needs, checked as
// the scene loads; what the scene's own look and wiring rely on is checked here.
TEST_F(MainScene, DaysStartDimAndThePanelsOpenThroughTheirAnimators) {
  Boot();
  for (int d = 1; d <= 6; ++d) {
    sh::Object* day = at("Canvas/PopUps/DailyReward/AnimationHolder/Body/DaysHolder/Day" + std::to_string(d));
    ASSERT_NE(day, nullptr) << d;
    ASSERT_NE(day->find("Image"), nullptr);
    // Red below 1 is enough to tell a dimmed image from one at full colour.
    EXPECT_LT(day->find("Image")->image()->color.r, 1.f) << "days are dimmed until lit";
  }
  // The main menu's departure opens the world chooser.
  const sh::AnimState& departing =
      at("Canvas/Menus/MainMenu")
          ->animator()
          ->controller()
          ->states[at("Canvas/Menus/MainMenu")->animator()->controller()->state_index("Departing")];
  // Exactly one event, so one departure cannot open the chooser twice.
  ASSERT_EQ(departing.events.size(), 1u);
  EXPECT_EQ(departing.events[0].op, "StartWorldChooser");
  // The component is looked up by its class name, as a string, so the test needs no header for it.
  EXPECT_NE(at("Canvas/Menus/MainMenu")->get_component("AnimEvents"), nullptr);
  // Every panel the back key closes is a Menu with the IsOpen parameter.
  for (const char* panel :
       {"Menus/ShopHolder", "Menus/WorldChooserMenu", "Menus/LevelChooserMenu", "PopUps/PopUpCrossPromotionOfferWall",
        "PopUps/PopUpSettings", "PopUps/PopUpInterstitial", "PopUps/PopUpDoubleCoins", "PopUps/PopUpRate",
        "PopUps/PopUpMessage", "PopUps/LoadingMenu"}) {
    sh::Object* o = at(std::string("Canvas/") + panel);
    ASSERT_NE(o, nullptr) << panel;
    EXPECT_NE(o->get_component<Menu>(), nullptr) << panel;
    // The parameter list is searched by name; a panel's controller may have others beside it.
    bool has_param = false;
    for (const auto& [name, _] : o->animator()->controller()->params) has_param |= name == "IsOpen";
    EXPECT_TRUE(has_param) << panel;
  }
}

TEST_F(MainScene, ModeRowAndTheChampionshipButtonStartAsTheCooldownClockExpects) {
  std::string error;
  // Loaded by hand because Boot() would run the first frame, and that frame already unlocks the
  // championship. The checks before frames(1) see the scene as written.
  ASSERT_TRUE(H().world().load_now("MainScene", &error)) << error;
  const std::string modes = "Canvas/Menus/WorldChooserMenu/WorldChooseHolder/AnimationHolder/ModeHolder/";
  const std::string chef = modes + "DeselectedHolder/ChefDeselected";
  // As written, the championship is locked: the clock only ever opens it.
  EXPECT_FALSE(at(chef)->button()->interactable);
  EXPECT_TRUE(at(chef + "/ChefBlue/Available")->active_self());
  EXPECT_LT(at(chef + "/ChefBlue")->image()->color.r, 1.f);
  H().frames(1);
  // Both holders have one child per game mode in the order of GameplayMode: 0 the championship, 1
  // the levels, 2 Time Attack. The menu picks faces by this index, so the order of the children
  // matters.
  sh::Object* deselected = at(modes + "DeselectedHolder");
  sh::Object* selected = at(modes + "SelectedHolder");
  ASSERT_EQ(deselected->child_count(), 3);
  ASSERT_EQ(selected->child_count(), 3);
  EXPECT_EQ(deselected->child(0)->name(), "ChefDeselected");
  // The level mode is selected: its selected face shows, the others' plain faces.
  for (int m = 0; m < 3; ++m) {
    // Exactly one of the two faces shows for each mode: index 1 is selected, while 0 and 2 show
    // their deselected face.
    EXPECT_EQ(deselected->child(m)->active_self(), m != 1) << m;
    EXPECT_EQ(selected->child(m)->active_self(), m == 1) << m;
  }
  // A player who never played the championship finds it open.
  EXPECT_TRUE(at(chef)->button()->interactable);
  EXPECT_FALSE(at(chef + "/ChefBlue/Available")->active_self());
  EXPECT_FLOAT_EQ(at(chef + "/ChefBlue")->image()->color.r, 1.f);
}

TEST_F(MainScene, LevelButtonsAreSixtyCopiesBoundToTheirLevel) {
  Boot();
  sh::Object* levels = at(kLevels);
  ASSERT_NE(levels, nullptr);
  ASSERT_EQ(levels->child_count(), 60);
  for (int i = 0; i < 60; ++i) {
    sh::Object* b = levels->child(i);
    SCOPED_TRACE(b->name());
    EXPECT_EQ(b->name(), "Level" + std::to_string(i + 1));
    ASSERT_NE(b->button(), nullptr);
    // A button may carry several click calls; one of them has to be LoadLevel with this level's
    // number. The argument is text and counts from 1, so child 0 passes "1".
    bool loads = false;
    for (const auto& c : b->button()->on_click)
      loads |= c.operation == "LoadLevel" && c.arguments == std::vector<std::string>{std::to_string(i + 1)};
    EXPECT_TRUE(loads);
    // Child 1 is the open face and child 2 the locked one. They are reached by position when the
    // buttons are painted, so their order is part of the contract.
    ASSERT_GE(b->child_count(), 3);
    EXPECT_EQ(b->child(1)->name(), "Unlocked");
    EXPECT_EQ(b->child(1)->find("StarsHolder")->child_count(), 3);
    EXPECT_EQ(b->child(1)->find("Number")->text()->text(), std::to_string(i + 1));
    // Rows of five, 294 apart.
    EXPECT_FLOAT_EQ(b->rect().anchored_position.y, 1617.f - 294.f * static_cast<float>(i / 5));
  }
}

TEST_F(MainScene, NoPlayerControlCallsATestOperationAndTheVideoButtonsAskTheAdsManager) {
  Boot();
  const std::set<std::string> tests = {"AddCoinsTest", "TestVideoReward", "testTimer", "TestRemoveAds"};
  // Depth-first walk with its own stack over every object of the scene, inactive ones included, so
  // buttons in closed panels are checked too.
  std::vector<sh::Object*> stack;
  for (const auto& r : H().world().scene_roots()) stack.push_back(r.get());
  int buttons = 0;
  while (!stack.empty()) {
    sh::Object* o = stack.back();
    stack.pop_back();
    // The children are pushed before the button test, because the continue below leaves the turn
    // for any object that is not a button.
    for (int i = 0; i < o->child_count(); ++i) stack.push_back(o->child(i));
    if (!o->button()) continue;
    ++buttons;
    for (const auto& c : o->button()->on_click)
      EXPECT_EQ(tests.count(c.operation), 0u) << o->name() << " " << c.operation;
  }
  // The level chooser alone has sixty, so more than that proves the walk reached other menus as
  // well.
  EXPECT_GT(buttons, 60);
  // Each button is looked for first in the championship's waiting face and then in the shop; it
  // has to be in one of the two.
  for (const char* video : {"ButtonSpeedUp", "VideoCoinsButton"}) {
    sh::Object* o = at(std::string("Canvas/Menus/WorldChooserMenu/WorldChooseHolder/AnimationHolder/ModeHolder/"
                                   "DeselectedHolder/ChefDeselected/ChefBlue/Available/") +
                       video);
    if (!o) o = at(std::string("Canvas/Menus/ShopHolder/AnimationHolder/ShopPartHolder/BGShopContent/") + video);
    ASSERT_NE(o, nullptr) << video;
    ASSERT_EQ(o->button()->on_click.size(), 1u) << video;
    EXPECT_EQ(o->button()->on_click[0].component, "MenuManager") << video;
    EXPECT_EQ(o->button()->on_click[0].operation, "ShowVideoReward") << video;
  }
  // They stay callable by name.
  EXPECT_TRUE(menu().call("TestRemoveAds"));
}

// ---- start-up -------------------------------------------------------------------------

// ... and the way on: the main menu's line and the locked cards say the stars against
// what the next world needs.
TEST_F(MainScene, StartUpWritesCoinsStarsAndLockMarks) {
  // One stored progress and what start-up should make of it. The totals sit on both sides of the
  // thresholds: 149 keeps world 2 shut and 150 opens it, while 310 opens world 3.
  struct Case {
    std::vector<std::string> world1, world2;
    int total;
    bool world2_locked, world3_locked;
    const char* next_world;  // the main menu's line, null when every world is open
  };
  // Builds a world with a given star sum: `threes` levels at three stars and one more at `last`.
  // stars(49, "2") gives 49 * 3 + 2 = 149. The 310 of the last row is 59 * 3 + 3 = 180 in world 1
  // plus 43 * 3 + 1 = 130 in world 2.
  auto stars = [](int threes, const char* last) {
    std::vector<std::string> s(threes, "3");
    s.push_back(last);
    return s;
  };
  const Case cases[] = {
      {stars(49, "2"), {"0"}, 149, true, true, "Next world: 149 / 150 \u2605"},
      {stars(50, "0"), {"0"}, 150, false, true, "Next world: 150 / 310 \u2605"},
      {stars(59, "3"), stars(43, "1"), 310, false, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    // Each row is a new start of the game, so neither stars nor lock marks of the row before can
    // leak in.
    Fresh();
    H().engine().prefs().set_int("coins", 4321);
    H().engine().prefs().set_string("AllLevels", Record(c.world1, c.world2));
    ASSERT_TRUE(H().world().load_now("MainScene", nullptr));
    H().frames(1);
    // Checked first and fatally, since every label and lock below follows from this sum.
    ASSERT_EQ(G::currentStars, c.total);
    // The same balance is written to all four menus at start-up, including those that are still
    // closed.
    for (const char* label : {"CoinHomeText", kWorldCoins, kLevelCoins, kShopCoins})
      EXPECT_EQ(text(label), "4321") << label;
    EXPECT_EQ(text(std::string(kWorldHeader) + "StarsHolder/NumberHolder/TextStarsCurrentWorldChooser"),
              std::to_string(c.total));
    EXPECT_EQ(text(std::string(kLevelHeader) + "StarsHolder/NumberHolder/TextStarsCurrentLevelChooser"),
              std::to_string(c.total));
    for (int w = 1; w <= 3; ++w) {
      // The per-world labels are compared with the game's own counters, so this checks the wiring
      // of each label; the sum itself is checked above.
      const int expected = w == 1 ? G::currentStarsWorld1 : w == 2 ? G::currentStarsWorld2 : G::currentStarsWorld3;
      EXPECT_EQ(text(std::string(kWorlds) + "World" + std::to_string(w) + "/StarsHolder/NumberHolder/TextStarsCurrent"),
                std::to_string(expected));
    }
    EXPECT_EQ(H().at(std::string(kWorlds) + "World2/Locked")->active_self(), c.world2_locked);
    EXPECT_EQ(H().at(std::string(kWorlds) + "World3/Locked")->active_self(), c.world3_locked);
    const std::string total = std::to_string(c.total);
    // The progress line sits under the lock, so it is read only while that lock shows.
    if (c.world2_locked) {
      EXPECT_EQ(text(std::string(kWorlds) + "World2/Locked/Progress"), total + " / 150 \u2605");
    }
    if (c.world3_locked) {
      EXPECT_EQ(text(std::string(kWorlds) + "World3/Locked/Progress"), total + " / 310 \u2605");
    }
    // With every world open there is no next one, and the holder is hidden instead of showing an
    // empty line.
    EXPECT_EQ(H().at("Canvas/Menus/MainMenu/AnimationHolder/NextWorldHolder")->active_self(), c.next_world != nullptr);
    if (c.next_world) {
      EXPECT_EQ(text("NextWorldHolder/Text"), c.next_world);
    }
    EXPECT_EQ(MenuManager::popupType, 1);
  }
}

// MORE names the next world still closed, with the stars it opens at and the player's
// (it announced the third world while the second was shut), and its PLAY leads on to the
// world chooser as the main menu's PLAY does.
TEST_F(MainScene, MoreNamesTheNextClosedWorldAndItsPlayLeadsToTheWorlds) {
  auto stars = [](int threes, const char* last) {
    std::vector<std::string> s(threes, "3");
    s.push_back(last);
    return s;
  };
  // `says` is the start of the message; what follows it is left free.
  struct Case {
    std::vector<std::string> world1, world2;
    const char* says;
  };
  const Case cases[] = {
      {{"0"}, {"0"}, "The seaside shack opens at 150 stars. You have 0:"},
      {stars(49, "2"), {"0"}, "The seaside shack opens at 150 stars. You have 149:"},
      {stars(50, "0"), {"0"}, "The neon night market opens at 310 stars. You have 150:"},
      {stars(59, "3"), stars(43, "1"), "Every kitchen is open."},
  };
  const std::string more = "Canvas/PopUps/PopUpCrossPromotionOfferWall/AnimationHolder/Body/";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    Fresh();
    H().engine().prefs().set_string("AllLevels", Record(c.world1, c.world2));
    ASSERT_TRUE(H().world().load_now("MainScene", nullptr));
    H().frames(1);
    // Fresh() cleared the flag, and with it unset PLAY would lead to the tutorial and not to the
    // worlds.
    G::tutorialPassed = true;
    ASSERT_EQ(H().run("tap Canvas/Menus/MainMenu/AnimationHolder/BottomRow/ButtonMore"), "ok");
    H().seconds(0.5);
    // rfind with position 0 matches at the very start or not at all, so 0 means "begins with"; on
    // failure the whole message is printed.
    EXPECT_EQ(text(more + "ContentHolder/TextMessage").rfind(c.says, 0), 0u)
        << text(more + "ContentHolder/TextMessage");
    ASSERT_EQ(H().run("tap " + more + "ButtonPlay"), "ok");
    // Long enough for the card to close and for the main menu to depart, whose event then opens
    // the chooser.
    H().seconds(1.5);
    EXPECT_TRUE(active("Canvas/Menus/WorldChooserMenu")) << "PLAY leads to the worlds";
    EXPECT_FALSE(at("Canvas/PopUps/PopUpCrossPromotionOfferWall")->get_component<Menu>()->IsOpen());
    EXPECT_EQ(MenuManager::popupType, 6) << "the back key then walks back from the world chooser";
  }
}

// Calls the chooser of the offer directly on a prepared store, with no scene loaded. In these rows
// a count of 2 gives the special offer unless double coins is owned, counts of 6 and 9 give the
// rate prompt to players who have not rated, and the rest get the start interstitial.
TEST_F(MainScene, StartUpOfferFollowsTheStartCountAndTheAnswer) {
  struct Case {
    int rated;          // "alreadyRated" stored (-1: absent)
    int count;          // "appStartedNumber" stored, or Rate's count when rated
    bool double_coins;  // the key "DoubleCoins" is there
    const char* offer;
    // Some answers also restart the count. An unrated player at 6 goes back to 0 with the rate
    // prompt, while a rated one at 5 goes back to 0 although the start interstitial is chosen; at
    // 3 the count stays.
    int count_after;
  };
  const Case cases[] = {
      {-1, 2, false, "ShowSpecialOffer", 2},     {0, 2, true, "ShowStartInterstitial", 2},
      {0, 6, false, "ShowRatePopUp", 0},         {0, 9, true, "ShowRatePopUp", 0},
      {0, 5, false, "ShowStartInterstitial", 5}, {0, 1, false, "ShowStartInterstitial", 1},
      {1, 2, false, "ShowSpecialOffer", 0},      {1, 2, true, "ShowStartInterstitial", 2},
      {1, 5, false, "ShowStartInterstitial", 0}, {1, 4, true, "ShowStartInterstitial", 0},
      {1, 3, false, "ShowStartInterstitial", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rated) + " " + std::to_string(c.count) + (c.double_coins ? " bought" : ""));
    sh::Prefs& p = store();
    // All rows share one engine, so keys of the row before, above all a present "DoubleCoins",
    // must be removed.
    p.delete_all();
    if (c.rated >= 0) p.set_int("alreadyRated", c.rated);
    // The count is put both in the store and in Rate's static field, because which of the two is
    // used depends on whether the player has rated.
    p.set_int("appStartedNumber", c.count);
    Rate::appStartedNumber = c.count;
    if (c.double_coins) p.set_int("DoubleCoins", 1);
    // The call comes before the count is read, since choosing the offer is what may reset it.
    EXPECT_EQ(MenuManager::ChooseStartUpOffer(), c.offer);
    EXPECT_EQ(p.get_int("appStartedNumber"), c.count_after);
  }
}

TEST_F(MainScene, TheFirstMainMenuOfARunOffersNothingTheNextOneTheOfferOfItsRow) {
  // Count 2, not rated and no double coins: the row of the special offer in the table above, so a
  // panel would appear if the first main menu offered anything.
  Boot([](sh::Prefs& p) { p.set_int("appStartedNumber", 2); });
  H().seconds(2);
  EXPECT_FALSE(at("Canvas/PopUps/PopUpDoubleCoins")->active_self()) << "first start of the run";
  EXPECT_EQ(MenuManager::popupType, 1);
  // A reload on the same engine without clearing the static fields: the run goes on and this is
  // its second main menu.
  ASSERT_TRUE(H().world().load_now("MainScene", nullptr));
  H().frames(1);
  // The delay is bracketed: about 1.1 seconds after the load nothing shows, and 0.2 seconds later,
  // at about 1.3, the offer is there.
  H().seconds(1.1);
  EXPECT_FALSE(at("Canvas/PopUps/PopUpDoubleCoins")->active_self()) << "after 1.2 seconds, not before";
  H().seconds(0.2);
  EXPECT_TRUE(at("Canvas/PopUps/PopUpDoubleCoins")->active_self());
  EXPECT_EQ(MenuManager::popupType, 8);
  // Neither load of the main scene raised the stored count.
  EXPECT_EQ(store().get_int("appStartedNumber"), 2);
}

// ---- the world chooser ----------------------------------------------------------------

TEST_F(MainScene, CarouselTurnsBothWaysThroughTheThreeWorlds) {
  Boot();
  OpenWorldChooser();
  sh::Object* carousel = at("Canvas/Menus/WorldChooserMenu/WorldChooseHolder/AnimationHolder/WorldsHolder");
  // The third world is numbered 0, so turning left from world 1 goes 2, 0, 1. Each pair is the
  // world after the move and the animation that the move starts.
  const std::vector<std::pair<int, std::string>> left = {{2, "WorldsMove1"}, {0, "WorldsMove2"}, {1, "WorldsMove3"}};
  for (const auto& [world, st] : left) {
    menu().MoveLeftWorld();
    EXPECT_EQ(G::numberOfWorldSelected, world);
    // Read right after the call, before any frame; the half second below lets the move finish
    // before the next one starts.
    EXPECT_EQ(carousel->animator()->current_state(), st);
    H().seconds(0.5);
  }
  // The same ring backwards: each step plays the reverse of the move that led there, so the first
  // step from world 1 undoes WorldsMove3.
  const std::vector<std::pair<int, std::string>> right = {
      {0, "WorldsMove3Reverse"}, {2, "WorldsMove2Reverse"}, {1, "WorldsMove1Reverse"}};
  for (const auto& [world, st] : right) {
    menu().MoveRightWorld();
    EXPECT_EQ(G::numberOfWorldSelected, world);
    EXPECT_EQ(carousel->animator()->current_state(), st);
    H().seconds(0.5);
  }
  // Each move ends where the next one starts: back on world 1 at the start position.
  EXPECT_FLOAT_EQ(carousel->rect().anchored_position.x, 0.f);
  // The capture has to exist before the call whose message it should catch.
  sh::LogCapture log;
  // A number that is no world: the move logs it and leaves the value as it was, where a wrap would
  // have hidden the error.
  G::numberOfWorldSelected = 7;
  menu().MoveLeftWorld();
  EXPECT_EQ(G::numberOfWorldSelected, 7);
  EXPECT_TRUE(log.has("greska u GlobalVariables.numberOfWorld 7"));
}

// A finger dragged sideways over the world card on screen turns the carousel as the arrows
// do, wherever the carousel stands; a short or upward drag turns nothing.
TEST_F(MainScene, ASidewaysSwipeOverTheWorldCardTurnsTheCarousel) {
  Boot();
  OpenWorldChooser();
  // The card must have come to rest after the chooser's arrival, since the drag starts from its
  // place on screen.
  H().seconds(1.0);
  struct Step {
    const char* card;  // the card on screen, where the finger goes
    int dx, dy;
    int world;          // numberOfWorldSelected after it
    const char* state;  // the carousel's animator state after it
  };
  // The steps build on each other, so their order matters. A slight slant (-300, 40) still counts
  // as sideways; (0, 300) and (60, 0) turn nothing, which shows as an unchanged world and an
  // unchanged animator state.
  const Step steps[] = {
      {"World1", -300, 0, 2, "WorldsMove1"},       {"World2", -300, 40, 0, "WorldsMove2"},
      {"World3", 0, 300, 0, "WorldsMove2"},        {"World3", 60, 0, 0, "WorldsMove2"},
      {"World3", 300, 0, 2, "WorldsMove2Reverse"}, {"World2", 300, 0, 1, "WorldsMove1Reverse"},
      {"World1", 300, 0, 0, "WorldsMove3Reverse"},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(std::string(st.card) + " " + std::to_string(st.dx) + "," + std::to_string(st.dy));
    EXPECT_EQ(
        H().run("drag " + std::string(kWorlds) + st.card + " " + std::to_string(st.dx) + " " + std::to_string(st.dy)),
        "ok");
    EXPECT_EQ(G::numberOfWorldSelected, st.world);
    // The constant ends in a slash for use as a prefix; it is cut off here to name the carousel
    // itself.
    EXPECT_EQ(state(std::string(kWorlds).substr(0, std::string(kWorlds).size() - 1)), st.state);
    H().seconds(1.0);
  }
}

TEST_F(MainScene, SelectingAModeSwapsItsFacesAndTheSameModeStaysSelected) {
  Boot();
  OpenWorldChooser();
  sh::Object* deselected = at(std::string(kModes) + "DeselectedHolder");
  sh::Object* selected = at(std::string(kModes) + "SelectedHolder");
  // Mode 2 comes twice in a row to show that choosing the selected mode again does not switch it
  // off; 0 and 1 then cover the other faces.
  for (int m : {2, 2, 0, 1}) {
    menu().SelectGameMode(m);
    EXPECT_EQ(G::GameplayMode, m);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(selected->child(k)->active_self(), k == m) << m << " " << k;
      EXPECT_EQ(deselected->child(k)->active_self(), k != m) << m << " " << k;
    }
  }
}

TEST_F(MainScene, PlayChecksTheWorldInEveryModeAndALockedWorldKeepsTheMenuMusic) {
  struct Case {
    int mode, world, unlocked;
    bool opens;
  };
  std::vector<Case> cases;
  // All 27 combinations of mode, world and number of open worlds. World 1 opens in every one,
  // world 2 from two open worlds on, and world 0 (the third) with all three. The mode plays no
  // part in the rule, which is what the table checks.
  for (int mode : {0, 1, 2})
    for (int world : {1, 2, 0})
      for (int unlocked : {1, 2, 3})
        cases.push_back(
            {mode, world, unlocked, world == 1 || (world == 2 && unlocked >= 2) || (world == 0 && unlocked == 3)});
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " world " + std::to_string(c.world) + " unlocked " +
                 std::to_string(c.unlocked));
    Fresh();
    ASSERT_TRUE(H().world().load_now("MainScene", nullptr));
    H().frames(1);
    OpenWorldChooser();
    // Set after the load and after the chooser has opened, so these values replace what start-up
    // worked out from the empty store.
    G::GameplayMode = c.mode;
    G::numberOfWorldSelected = c.world;
    G::numberOfWorldUnlocked = c.unlocked;
    // A known value that neither loading mode uses (they set 3 or 2), so the check below sees a
    // real write.
    G::SceneToLoad = 1;
    H().at("Canvas")->get_component<MenuManager>()->StartModeOrLevelSelector();
    // For world 1 this names a lock that is not looked at, because world 1 opens in every case.
    const std::string lock = std::string(kWorlds) + (c.world == 2 ? "World2/Locked" : "World3/Locked");
    sh::Object* music = H().at("GlobalVariables/SoundManager/Sources/menuMusic");
    // A refusal has to leave everything as it was except for the lock's shake: no curtain, no
    // level chooser, and the music still on.
    if (!c.opens) {
      EXPECT_EQ(H().at(lock)->animator()->current_state(), "LockedWorldClick");
      EXPECT_TRUE(music->audio()->is_playing()) << "nothing is going to load";
      EXPECT_FALSE(H().at("Canvas/PopUps/LoadingMenu")->active_self());
      EXPECT_FALSE(H().at("Canvas/Menus/LevelChooserMenu")->active_self());
      continue;
    }
    // The level mode goes on to another menu, so the music keeps playing; the other two modes load
    // a scene at once and stop it.
    if (c.mode == 1) {
      EXPECT_TRUE(H().at("Canvas/Menus/LevelChooserMenu")->active_self());
      EXPECT_EQ(text("Canvas/Menus/LevelChooserMenu/LevelsChooseHolder/AnimationHolder/LevelChooseText"),
                "WORLD " + std::to_string(c.world == 0 ? 3 : c.world));
      EXPECT_EQ(MenuManager::popupType, 7);
      EXPECT_TRUE(music->audio()->is_playing());
    } else {
      EXPECT_EQ(G::SceneToLoad, c.mode == 0 ? 3 : 2);
      EXPECT_TRUE(H().at("Canvas/PopUps/LoadingMenu")->active_self());
      EXPECT_FALSE(music->audio()->is_playing());
    }
  }
}

TEST_F(MainScene, FirstPlayGoesStraightToTheTutorialLaterPlayDepartsToTheWorldChooser) {
  // A new player: no progress stored and the static fields just cleared, so the tutorial counts as
  // not passed.
  Boot();
  ASSERT_EQ(H().run("tap Canvas/Menus/MainMenu/AnimationHolder/ButtonPlay"), "ok");
  EXPECT_EQ(G::currentLevel, 1);
  EXPECT_EQ(G::SceneToLoad, 1);
  EXPECT_TRUE(active("Canvas/PopUps/LoadingMenu"));
  EXPECT_FALSE(MenuMusicPlays());
  H().seconds(0.7);
  EXPECT_EQ(sh::active_scene_name(), "LoadingGamePlayScene") << "the curtain's last frame changes the scene";

  // Back to a clean set of fields on the same engine, then set up as a player past the tutorial.
  test::ResetGameClassFields();
  G::tutorialPassed = true;
  // Set in the field alone and not in the store; the label checked below shows this value.
  G::coins = 77;
  ASSERT_TRUE(H().world().load_now("MainScene", nullptr));
  H().frames(1);
  ASSERT_EQ(H().run("tap Canvas/Menus/MainMenu/AnimationHolder/ButtonPlay"), "ok");
  EXPECT_EQ(state("Canvas/Menus/MainMenu"), "Departing");
  // The tap only starts the departure; the chooser is still closed until the animation reaches its
  // event, within the 0.4 seconds that follow.
  EXPECT_FALSE(active("Canvas/Menus/WorldChooserMenu"));
  H().seconds(0.4);
  EXPECT_TRUE(active("Canvas/Menus/WorldChooserMenu")) << "the departure's event";
  EXPECT_EQ(state("Canvas/Menus/WorldChooserMenu/WorldChooseHolder"), "LevelChooseArriving");
  EXPECT_EQ(text(kWorldCoins), "77");
  EXPECT_EQ(MenuManager::popupType, 6);
  EXPECT_TRUE(MenuMusicPlays());
}

// ---- the level chooser ----------------------------------------------------------------

TEST_F(MainScene, PrepareLevelsPaintsTheButtonsAndScrollsToTheNewestOpenLevel) {
  // `y` is where the list should stand. The top row is at -1745 and each row further down adds
  // 294. Five entries end in level 5, still row 0; six end in level 6, row 1, so -1745 + 294 =
  // -1451; level 60 is in row 11, so -1745 + 3234 = 1489.
  struct Case {
    std::vector<std::string> world1;
    float y;
  };
  // With every level won there is no open level left to scroll to, and the list stays at the top.
  std::vector<std::string> all_won(60, "3");
  std::vector<std::string> to59(59, "1");
  to59.push_back("0");
  const Case cases[] = {
      {{"0"}, -1745.f},
      {{"3", "2", "1", "3", "0"}, -1745.f},
      {{"3", "2", "1", "3", "1", "0"}, -1451.f},
      {to59, 1489.f},
      {all_won, -1745.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.world1.size());
    Fresh();
    H().engine().prefs().set_string("AllLevels", Record(c.world1));
    ASSERT_TRUE(H().world().load_now("MainScene", nullptr));
    H().frames(1);
    OpenWorldChooser();
    ASSERT_EQ(H().run("tap WorldChooseHolder/AnimationHolder/ButtonPlay"), "ok");
    // The reply has the form "ok x y"; the list moves in y alone, so x stays 0.
    EXPECT_EQ(H().run("pos Content"), "ok 0 " + std::to_string(static_cast<int>(c.y)));
    sh::Object* levels = H().at(kLevels);
    for (int i = 0; i < 60; ++i) {
      // Levels past the end of the given list were padded as "-1" by Record(), so they are
      // expected to be locked.
      const std::string s = i < static_cast<int>(c.world1.size()) ? c.world1[i] : "-1";
      sh::Object* b = levels->child(i);
      EXPECT_EQ(b->button()->interactable, s != "-1") << i;
      EXPECT_EQ(b->child(1)->active_self(), s != "-1") << i;
      EXPECT_EQ(b->child(2)->active_self(), s == "-1") << i;
      // Locked and open-but-not-won levels both show no stars, and "-1" must not be taken as a
      // count.
      const int stars = s == "-1" || s == "0" ? 0 : std::stoi(s);
      // Stars light from the left: "2" lights k = 0 and 1 and leaves k = 2 dark.
      for (int k = 0; k < 3; ++k) EXPECT_EQ(b->child(1)->find("StarsHolder")->child(k)->active_self(), k < stars) << i;
      // The sparkle marks a level that is open but not yet won; won and locked ones stay in the
      // default state.
      EXPECT_EQ(b->child(1)->animator()->current_state(), s == "0" ? "LevelSelectSparkleIdle" : "New State") << i;
    }
  }
}

TEST_F(MainScene, LevelButtonsStartTheirLevelAndTheNextLevelStopsAtSixty) {
  // Level 1 won, level 2 open and level 3 locked: the two neighbours that the taps below need.
  Boot([](sh::Prefs& p) { p.set_string("AllLevels", Record({"3", "0"})); });
  OpenWorldChooser();
  ASSERT_EQ(H().run("tap WorldChooseHolder/AnimationHolder/ButtonPlay"), "ok");
  H().seconds(0.5);
  ASSERT_EQ(H().run("tap LevelsHolder/Level2"), "ok");
  EXPECT_EQ(G::currentLevel, 2);
  EXPECT_EQ(G::SceneToLoad, 1);
  EXPECT_TRUE(active("Canvas/PopUps/LoadingMenu"));
  // The tap command answers something other than "ok" when the button cannot be pressed.
  EXPECT_NE(H().run("tap LevelsHolder/Level3"), "ok") << "locked";
  // At 60 the next level stays 60. The step from 59 shows that the limit does not stop one level
  // too early.
  G::currentLevel = 60;
  menu().LoadNextLevel();
  EXPECT_EQ(G::currentLevel, 60);
  G::currentLevel = 59;
  menu().LoadNextLevel();
  EXPECT_EQ(G::currentLevel, 60);
}

// ---- the back key through the real panels -------------------------------------------

TEST_F(MainScene, BackKeyWalksBackFromTheLevelChooserToTheMainMenuAndStops) {
  // Set before Boot(), so the load has to keep it; PLAY reaches the world chooser and not the
  // tutorial.
  G::tutorialPassed = true;
  Boot();
  ASSERT_EQ(H().run("tap Canvas/Menus/MainMenu/AnimationHolder/ButtonPlay"), "ok");
  H().seconds(1);
  ASSERT_EQ(H().run("tap WorldChooseHolder/AnimationHolder/ButtonPlay"), "ok");
  H().seconds(1);
  ASSERT_EQ(MenuManager::popupType, 7);
  // Each step is popupType after the key, then whether the world chooser and the level chooser are
  // open. It goes 7 to 6 to 1, and a further press at the main menu changes nothing.
  const std::vector<std::pair<int, std::vector<bool>>> steps = {
      {6, {true, false}}, {1, {false, false}}, {1, {false, false}}};
  for (const auto& [type, open] : steps) {
    H().run("back");
    // Time for the closing panel to play its animation and be switched off before its activity is
    // checked.
    H().seconds(2.1);
    EXPECT_EQ(MenuManager::popupType, type);
    EXPECT_EQ(active("Canvas/Menus/WorldChooserMenu"), open[0]);
    EXPECT_EQ(active("Canvas/Menus/LevelChooserMenu"), open[1]);
  }
  EXPECT_TRUE(active("Canvas/Menus/MainMenu"));
  EXPECT_EQ(sh::active_scene_name(), "MainScene") << "the main menu never quits";
}

// ---- the shop -----------------------------------------------------------------------

TEST_F(MainScene, ShopSellsEachUpgradeOnceGreysItAndRefusesWithoutCoins) {
  Boot([](sh::Prefs& p) { p.set_int("coins", 6000); });
  ASSERT_EQ(H().run("tap ButtonShop"), "ok");
  H().seconds(0.5);
  EXPECT_EQ(MenuManager::popupType, 2);
  const std::string items = "Canvas/Menus/ShopHolder/AnimationHolder/ShopPartHolder/BGShopContent/";
  // Prices are read from the shop component, so the checks follow them when they change. The
  // reference is good until Fresh() below destroys the scene.
  Shop& shop = *at("Canvas/Menus/ShopHolder")->get_component<Shop>();
  EXPECT_EQ(text(items + "DoubleCoinsButton/DoubleCoinsButton/Price"), std::to_string(shop.doubleCoinsPrice));

  ASSERT_EQ(H().run("tap " + items + "DoubleCoinsButton"), "ok");
  EXPECT_TRUE(G::doubleCoins);
  EXPECT_EQ(G::coins, 6000 - shop.doubleCoinsPrice);
  // The new balance must be in the store as well as in the field, or the purchase would be free
  // after a restart.
  EXPECT_EQ(store().get_int("coins"), G::coins);
  EXPECT_TRUE(store().has_key("DoubleCoins"));
  EXPECT_EQ(text(kShopCoins), std::to_string(G::coins));
  const sh::Color grey = menu().Siva;
  EXPECT_EQ(at(items + "DoubleCoinsButton/DoubleCoinsButton/Body")->image()->color, grey);
  EXPECT_EQ(at(items + "DoubleCoinsButton/DoubleCoinsButton/Icon")->image()->color, grey);
  EXPECT_NE(H().run("tap " + items + "DoubleCoinsButton"), "ok") << "bought once";
  // Goes round the greyed button and buys through the offer's own path, which also has to refuse a
  // second sale.
  shop.BuyDoubleCoinsOffer();
  EXPECT_EQ(G::coins, 6000 - shop.doubleCoinsPrice) << "the offer does not sell it again";

  // Remove ads costs more than what is left: the no-money answer, the balance kept.
  ASSERT_LT(G::coins, shop.removeAdsPrice);
  const int before = G::coins;
  ASSERT_EQ(H().run("tap " + items + "RemoveAdsButton"), "ok");
  EXPECT_FALSE(G::removeAds);
  EXPECT_EQ(G::coins, before);
  EXPECT_TRUE(active("Canvas/PopUps/PopUpMessage"));
  EXPECT_EQ(text("Canvas/PopUps/PopUpMessage/AnimationHolder/Body/HeaderHolder/TextHeader"), "NOT ENOUGH COINS");
  EXPECT_EQ(MenuManager::popupType, 10);
  sh::Object* no_money = at("GlobalVariables/SoundManager/Sources/NoMoney");
  ASSERT_NE(no_money, nullptr);
  EXPECT_TRUE(no_money->audio()->is_playing());
  H().run("back");
  H().seconds(1.3);
  EXPECT_EQ(MenuManager::popupType, 2) << "back to the shop";
  EXPECT_FALSE(active("Canvas/PopUps/PopUpMessage"));

  // The next start loads both from the store and shows the bought one grey.
  const bool bought = store().has_key("DoubleCoins");
  Fresh();
  store().set_int("RemoveAds", 1);
  if (bought) store().set_int("DoubleCoins", 1);
  Boot();
  EXPECT_TRUE(G::removeAds);
  EXPECT_TRUE(G::doubleCoins);
  ASSERT_EQ(H().run("tap ButtonShop"), "ok");
  H().frames(1);
  EXPECT_FALSE(at(items + "RemoveAdsButton")->button()->interactable);
  EXPECT_FALSE(at(items + "DoubleCoinsButton")->button()->interactable);
}

TEST_F(MainScene, TheNoMoneyMessageCountsTheCoinsThatAreMissing) {
  // Remove ads costs 3000, so holding 3000 - missing leaves exactly `missing` to find. One coin
  // checks the singular, two the plural, and 2999 a player with a single coin.
  const std::pair<int, const char*> cases[] = {
      {1, "You need 1 more coin."}, {2, "You need 2 more coins."}, {2999, "You need 2999 more coins."}};
  for (const auto& [missing, says] : cases) {
    SCOPED_TRACE(missing);
    Fresh();
    Boot([&](sh::Prefs& p) { p.set_int("coins", 3000 - missing); });
    ASSERT_EQ(H().run("tap ButtonShop"), "ok");
    H().seconds(0.5);
    ASSERT_EQ(H().run("tap Canvas/Menus/ShopHolder/AnimationHolder/ShopPartHolder/BGShopContent/RemoveAdsButton"),
              "ok");
    const std::string message =
        text("Canvas/PopUps/PopUpMessage/AnimationHolder/Body/ContentHolder/TextBG/TextMessage");
    // Compares only the beginning, so any text after the count is free to change.
    EXPECT_EQ(message.substr(0, std::string(says).size()), says) << message;
  }
}

TEST_F(MainScene, SpecialOfferSellsDoubleCoinsAtHalfPrice) {
  // 2600 pays for the offer but not for the full price: the shop test relies on 6000 less that
  // price being under the 3000 of Remove ads, so the price is above 3000.
  Boot([](sh::Prefs& p) { p.set_int("coins", 2600); });
  menu().ShowSpecialOffer();
  EXPECT_EQ(MenuManager::popupType, 8);
  H().seconds(0.5);
  Shop& shop = *at("Canvas/Menus/ShopHolder")->get_component<Shop>();
  // Multiplied and not halved, so an odd full price cannot pass through integer rounding.
  EXPECT_EQ(shop.doubleCoinsOfferPrice * 2, shop.doubleCoinsPrice);
  ASSERT_EQ(H().run("tap Canvas/PopUps/PopUpDoubleCoins/AnimationHolder/Body/ButtonBuy"), "ok");
  EXPECT_TRUE(G::doubleCoins);
  EXPECT_EQ(G::coins, 2600 - shop.doubleCoinsOfferPrice);
  // The panel type goes back to the main menu at once on buying, while the card itself needs its
  // closing animation before it is inactive.
  EXPECT_EQ(MenuManager::popupType, 1);
  H().seconds(1.3);
  EXPECT_FALSE(active("Canvas/PopUps/PopUpDoubleCoins"));
}

TEST_F(MainScene, SpecialOfferWithoutEnoughCoinsLeadsToTheShopAndBackWalksOut) {
  // Too little even for the half price, so the purchase must fail and leave the balance alone.
  Boot([](sh::Prefs& p) { p.set_int("coins", 900); });
  menu().ShowSpecialOffer();
  H().seconds(0.5);
  ASSERT_EQ(H().run("tap Canvas/PopUps/PopUpDoubleCoins/AnimationHolder/Body/ButtonBuy"), "ok");
  EXPECT_EQ(G::coins, 900);
  EXPECT_FALSE(G::doubleCoins);
  EXPECT_TRUE(active("Canvas/PopUps/PopUpMessage"));
  EXPECT_TRUE(active("Canvas/Menus/ShopHolder"));
  EXPECT_EQ(MenuManager::popupType, 10);
  // The message lies over the shop, so the back key closes them in that order, one per press, and
  // ends at the main menu without bringing the offer back.
  for (const char* closes : {"Canvas/PopUps/PopUpMessage", "Canvas/Menus/ShopHolder"}) {
    H().run("back");
    H().seconds(1.3);
    EXPECT_FALSE(active(closes)) << closes;
  }
  EXPECT_FALSE(active("Canvas/PopUps/PopUpDoubleCoins"));
  EXPECT_EQ(MenuManager::popupType, 1);
}

// ---- the start interstitial ------------------------------------------------------------

TEST_F(MainScene, StartInterstitialInvitesToAModeNotTriedAndGoesThere) {
  Boot();
  // Called directly, so the test depends neither on the start count nor on the delay. With nothing
  // tried yet, the first invitation is Time Attack.
  menu().ShowStartInterstitial();
  EXPECT_EQ(MenuManager::popupType, 5);
  EXPECT_TRUE(active("Canvas/PopUps/PopUpInterstitial"));
  EXPECT_EQ(text("Canvas/PopUps/PopUpInterstitial/AnimationHolder/Body/HeaderHolder/TextHeader"), "TIME ATTACK");
  EXPECT_TRUE(active("Canvas/PopUps/PopUpInterstitial/AnimationHolder/Body/ContentHolder/Icons/Offer2"));
  H().run("back");
  H().seconds(1.3);
  EXPECT_FALSE(active("Canvas/PopUps/PopUpInterstitial"));
  EXPECT_EQ(MenuManager::popupType, 1);

  menu().ShowStartInterstitial();
  EXPECT_FALSE(active("Canvas/PopUps/PopUpInterstitial")) << "once per run";
  // The flag is what limits the invitation to once a run; clearing it stands in for a restart
  // without a new engine.
  MenuManager::interstitialShown = false;  // a later run
  menu().ShowStartInterstitial();
  H().seconds(0.4);
  ASSERT_EQ(H().run("tap Canvas/PopUps/PopUpInterstitial/AnimationHolder/Body/ButtonGo"), "ok");
  // GO both selects the mode and starts its loading, so the player does not pass through the world
  // chooser.
  EXPECT_EQ(G::GameplayMode, 2);
  EXPECT_EQ(G::SceneToLoad, 2);
  EXPECT_TRUE(active("Canvas/PopUps/LoadingMenu"));

  // Tried Time Attack and the championship, world 2 open but never played: world 2.
  store().set_int("TimeAttackPlayed", 1);
  store().set_int("ChampionshipTried", 1);
  // Two open worlds, so world 2 is the one left to invite to and the third is still closed. Stars
  // in world 2 then count as having played it, and the answer drops to 0.
  G::numberOfWorldUnlocked = 2;
  EXPECT_EQ(MenuManager::StartInterstitialOffer(), 12);
  G::currentStarsWorld2 = 4;
  EXPECT_EQ(MenuManager::StartInterstitialOffer(), 0) << "nothing left to invite to";
}

// With nothing left to invite to, the start interstitial is the interstitial ad, and
// "Remove ads" takes it away; the invitation (the game's own card) still comes once a run.
TEST_F(MainScene, StartInterstitialIsTheAdOnceTheInvitationsAreUsedAndRemoveAdsRemovesIt) {
  // -1 means that no interstitial exists at all, which keeps it apart from 0, one that is ready
  // but not yet shown.
  auto shows = [] {
    sh::ScriptedInterstitial* ad = sh::scripted_first_ads().last_interstitial();
    return ad ? ad->shows : -1;
  };
  // A later start of a run whose player has not rated: the start interstitial's row.
  auto next_main_menu = [&] {
    // Reloads without Fresh(), so the flags of the run survive, then waits past the 1.2 second
    // delay of the offer.
    ASSERT_TRUE(H().world().load_now("MainScene", nullptr));
    H().frames(1);
    H().seconds(1.3);
  };
  Boot([](sh::Prefs& p) {
    // Count 3 leads to the start interstitial, not to the special offer or the rate prompt, and
    // 3200 coins are enough for Remove ads at 3000.
    p.set_int("appStartedNumber", 3);
    p.set_int("coins", 3200);
  });
  // Fatal on purpose: it also proves that an interstitial exists, without which the counts below
  // would mean nothing.
  ASSERT_EQ(shows(), 0);
  next_main_menu();
  EXPECT_TRUE(active("Canvas/PopUps/PopUpInterstitial")) << "Time Attack not tried: the invitation";
  EXPECT_EQ(shows(), 0);
  H().run("back");
  H().seconds(1.3);
  next_main_menu();
  EXPECT_FALSE(active("Canvas/PopUps/PopUpInterstitial")) << "once a run";
  EXPECT_EQ(shows(), 1) << "the ad instead";
  EXPECT_EQ(MenuManager::popupType, 1);

  ASSERT_EQ(H().run("tap ButtonShop"), "ok");
  H().seconds(0.5);
  const std::string item = "Canvas/Menus/ShopHolder/AnimationHolder/ShopPartHolder/BGShopContent/RemoveAdsButton";
  EXPECT_EQ(text(item + "/RemoveAdsButton/Info"), "No ad card when the main menu opens");
  ASSERT_EQ(H().run("tap " + item), "ok");
  ASSERT_TRUE(G::removeAds);
  H().run("back");
  H().seconds(1.3);
  // Two more main menus after the purchase; the count of shown ads has to stay at 1 through both.
  next_main_menu();
  next_main_menu();
  EXPECT_EQ(shows(), 1) << "no ad once bought";
  EXPECT_FALSE(active("Canvas/PopUps/PopUpInterstitial"));
}

// The offer comes 1.2 s after the main menu opens: a player who has gone on by then (PLAY,
// the shop, the settings) does not get it, and the back key still closes what is open.
TEST_F(MainScene, AStartUpOfferDueAfterThePlayerHasLeftTheMainMenuIsNotShown) {
  // Where the player goes, the panel that should then be open, and its popupType.
  struct Case {
    const char* tap;
    const char* open;
    int type;
  };
  const Case cases[] = {
      {"Canvas/Menus/MainMenu/AnimationHolder/ButtonPlay", "Canvas/Menus/WorldChooserMenu", 6},
      {"ButtonShop", "Canvas/Menus/ShopHolder", 2},
      {"ButtonSettings", "Canvas/PopUps/PopUpSettings", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tap);
    Fresh();
    // After Fresh(), which clears it, and before the tap on PLAY, which needs it.
    G::tutorialPassed = true;
    Boot([](sh::Prefs& p) { p.set_int("appStartedNumber", 2); });
    ASSERT_TRUE(H().world().load_now("MainScene", nullptr));  // the second main menu: the special offer
    H().frames(1);
    // 0.6 seconds is inside the 1.2 second delay; the 1.0 after the tap takes the clock to about
    // 1.6, past the moment the offer was due.
    H().seconds(0.6);
    ASSERT_EQ(H().run(std::string("tap ") + c.tap), "ok");
    H().seconds(1.0);
    EXPECT_FALSE(active("Canvas/PopUps/PopUpDoubleCoins"));
    EXPECT_EQ(MenuManager::popupType, c.type);
    EXPECT_TRUE(active(c.open));
    H().run("back");
    H().seconds(1.6);
    EXPECT_FALSE(active(c.open)) << "the back key closed it";
    // The type must still match the open panel, or the back key would have acted on an offer that
    // was not there.
    EXPECT_EQ(MenuManager::popupType, 1);
    EXPECT_FALSE(active("Canvas/PopUps/PopUpDoubleCoins")) << "and nothing comes later";
  }
}

// A daily reward due and an offer chosen: the reward first, the offer once it has gone, and
// the first back key closes the offer (the one on screen).
TEST_F(MainScene, TheDailyRewardComesFirstAndTheOfferAfterIt) {
  // Makes this load count as a later main menu of the run; the first one offers nothing, and the
  // order could not be seen.
  G::numberOfStart = 1;  // a level was played first in this run
  // The clock is fixed before the load because the daily reward compares it with the stored quit
  // time. Here the player left at 20:00 the day before, 14 hours earlier.
  H().engine().fix_clock("2027-01-02 10:00:00");
  Boot([](sh::Prefs& p) {
    p.set_int("appStartedNumber", 2);
    p.set_string("VremeQuit", sh::format_general(*sh::DateTime::from_iso("2027-01-01 20:00:00")));
  });
  EXPECT_EQ(state("Canvas/PopUps/DailyReward"), "DailyRewardArrival");
  // Far beyond the offer's 1.2 seconds, so its absence means that it is being held back and not
  // merely still waiting.
  H().seconds(3);
  EXPECT_FALSE(active("Canvas/PopUps/PopUpDoubleCoins")) << "not under the daily reward";
  ASSERT_EQ(H().run("tap Canvas/PopUps/DailyReward/AnimationHolder/Body/ButtonCollect"), "ok");
  // Waits for the state and not for a fixed time, so the length of the collect animation does not
  // matter. The limit of 300 frames keeps a stuck panel from hanging the test, and the ASSERT
  // below reports it.
  for (int i = 0; i < 300 && state("Canvas/PopUps/DailyReward") != "Hidden"; ++i) H().frames(1);
  ASSERT_EQ(state("Canvas/PopUps/DailyReward"), "Hidden");
  // The held offer is expected within two frames of the reward's going, with no second delay of
  // 1.2 seconds.
  H().frames(2);
  EXPECT_TRUE(active("Canvas/PopUps/PopUpDoubleCoins")) << "the offer follows";
  EXPECT_EQ(MenuManager::popupType, 8);
  // One press is enough to close the offer, so the finished daily reward does not take the key for
  // itself.
  H().run("back");
  H().seconds(1.3);
  EXPECT_FALSE(active("Canvas/PopUps/PopUpDoubleCoins"));
  EXPECT_EQ(MenuManager::popupType, 1);
}

}  // namespace
}  // namespace game
