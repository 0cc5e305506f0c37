// The kitchen scene "GamePlay" as the kitchen code finds it: every scene need its
// components declare, their child orders, the animator states it plays, the counter
// buttons' bindings, the figure the customer appearance dresses, and a clean set-up in
// every mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/game_registry.h"
#include "engine/animation_data.h"
#include "kitchen/AnimEvents.h"
#include "kitchen/CharacterChanger.h"
#include "kitchen/CustomerTimer.h"
#include "kitchen/LevelGenerator.h"
#include "kitchen/LevelTimer.h"
#include "kitchen/TipsCollect.h"
#include "menus/Menu.h"
#include "menus/MenuManager.h"
#include "platform/animator.h"
#include "platform/needs.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "state/Catalogue.h"
#include "state/GlobalVariables.h"
#include "state/LevelsParser.h"
#include "tests/engine/harness.h"
#include "tests/support/game_reset.h"

namespace game {
namespace {

using sh::Object;

// Both prefixes are paths below "Canvas" and end in a slash, so a panel's name or a deeper path
// can follow directly. They are plain C strings, so wrap one in std::string before adding to it.
const char* const kPopUps = "PopUps/";
const char* const kGoalBody = "PopUps/PopUpGoal/AnimationHolder/Body/";

// Each test gets its own fixture and so its own world. SetUp only puts the static state back; a
// test then calls Load with the mode, level and world it is about. Load runs no frame, so what a
// test sees right after it is the scene as laid out, and a test that needs time to pass has to ask
// `h` for it.
struct GamePlayScene : ::testing::Test {
  void SetUp() override {
    sh::register_game_components();
    test::ResetGameClassFields();
    AnimEvents::startShowned = false;  // each visit to the kitchen shows its start pop-up once
    GlobalVariables::tutorialPassed = true;
  }
  // The three globals are written before load_now, so whatever reads them while the scene loads
  // already sees this test's choice. Without arguments the level mode opens on level 1 of the
  // first world.
  void Load(int mode = 1, int level = 1, int world = 1) {
    GlobalVariables::GameplayMode = mode;
    GlobalVariables::currentLevel = level;
    GlobalVariables::numberOfWorldSelected = world;
    std::string error;
    ASSERT_TRUE(h.world().load_now("GamePlay", &error)) << error;
  }
  // Below "Canvas", active or not, as the kitchen and the menus address their pop-ups.
  Object* InCanvas(const std::string& path) {
    // Only "Canvas" goes through the global lookup; the rest of the path is followed from there,
    // which is what lets a closed pop-up be reached. A missing canvas gives null instead of a
    // crash, and callers treat that like a missing path.
    Object* canvas = sh::find_object("Canvas");
    return canvas ? canvas->find(path) : nullptr;
  }
  sh::test::Harness h;
};

// Walks depth first, a parent before its children, and enters switched-off objects too, since
// child() counts them like the others. The child count is read again at each step, so `fn` should
// not add or remove children of the objects being walked.
void Visit(Object& o, const std::function<void(Object&)>& fn) {
  fn(o);
  for (int i = 0; i < o.child_count(); ++i) Visit(*o.child(i), fn);
}

// Used in failure messages only: it tells what an object does have when an expected part is
// missing, for instance "image button ". An object without these four parts gives an empty string.
std::string Parts(Object& o) {
  std::string s;
  if (o.image()) s += "image ";
  if (o.text()) s += "text ";
  if (o.button()) s += "button ";
  if (o.animator()) s += "animator ";
  return s;
}

// ---- objects --------------------------------------------------------------------------

enum Part { kImage = 1, kText = 2, kButton = 4, kAnimator = 8 };

// `parts` is a sum of Part bits: kImage | kButton is 1 + 4 = 5, and 0 asks for no part at all.
// `min_children` is a lower bound, so a layout may gain children without breaking a row.
struct Need {
  const char* path;
  int parts;
  int min_children;
};

// The ASSERT leaves only this helper, which keeps a null object from being used below while the
// caller's loop goes on to its next row. Parts are checked bit by bit: 9 asks for an image (1) and
// an animator (8) and says nothing about text or a button.
void ExpectParts(Object* o, const Need& n) {
  ASSERT_NE(o, nullptr) << n.path;
  if (n.parts & kImage) {
    EXPECT_NE(o->image(), nullptr) << n.path << " has: " << Parts(*o);
  }
  if (n.parts & kText) {
    EXPECT_NE(o->text(), nullptr) << n.path << " has: " << Parts(*o);
  }
  if (n.parts & kButton) {
    EXPECT_NE(o->button(), nullptr) << n.path;
  }
  if (n.parts & kAnimator) {
    EXPECT_NE(o->animator(), nullptr) << n.path;
  }
  EXPECT_GE(o->child_count(), n.min_children) << n.path;
}

// Works in three passes: collect the declared needs of all components and check their parts, then
// judge the ones that are switched off, then check a fixed table of what the layout adds. The
// second pass has to wait for the first to end, because an object may be excused by a need that a
// later component declares.
TEST_F(GamePlayScene, EveryDeclaredNeedOfItsComponentsIsThereLiveWithItsPart) {
  Load();
  // What the components declare they need (platform/needs.h), found as they find it. All
  // of it is live when the kitchen opens, except the contents of the closed pop-ups and
  // what the kitchen switches on itself (a sparkle, a puff of smoke, a results row), which
  // it declares too.
  std::set<std::string> classes;
  // Every object that some component names as its need. An object in this set may be off when the
  // kitchen opens, and it also excuses needed objects below it.
  std::set<Object*> declared;
  std::vector<std::pair<Object*, std::string>> hidden;  // with whose need it is
  std::vector<Object*> roots = h.world().roots();
  for (Object* root : roots) {
    // An ASSERT inside this lambda returns from the lambda only: the remaining needs of that one
    // object are skipped and the walk continues with the next object.
    Visit(*root, [&](Object& holder) {
      for (const auto& c : holder.components()) {
        // typeid of the dereferenced component gives its actual class, not the base class, and the
        // needs are kept by that class. Null means the class declares none.
        const std::vector<sh::NeedInfo>* needs = sh::needs_of(typeid(*c));
        if (!needs) continue;
        classes.insert(c->class_name());
        for (const sh::NeedInfo& n : *needs) {
          // A need with an empty scene name holds in every scene; one that names another scene is
          // not looked for here. The class was already noted above, so it counts as declaring
          // needs even if all of them are skipped.
          if (!n.scene.empty() && n.scene != "GamePlay") continue;
          SCOPED_TRACE(std::string(c->class_name()) + " needs '" + n.path + "'");
          Object* o = sh::find_needed(n.path, holder);
          ASSERT_NE(o, nullptr);
          EXPECT_TRUE(n.has_part(*o)) << n.describe() << "; it has: " << Parts(*o);
          EXPECT_GE(o->child_count(), n.min_children);
          declared.insert(o);
          if (!o->active_in_hierarchy())
            hidden.emplace_back(o, std::string(c->class_name()) + " needs '" + n.path + "'");
        }
      }
    });
  }
  for (const auto& [o, what] : hidden) {
    SCOPED_TRACE(what);
    // Climbs from the needed object to the nearest one that is itself switched off. The climb must
    // end, because only objects inactive in the hierarchy were collected. A label deep inside
    // PopUpPause is on itself, so the climb stops at PopUpPause, whose parent is "Canvas/PopUps",
    // and the label passes.
    Object* closed = o;
    while (closed->active_self()) closed = closed->parent();
    // A switched-off root has no parent whose path could be compared, and nothing would excuse it.
    ASSERT_NE(closed->parent(), nullptr);
    EXPECT_TRUE(closed->parent()->path() == "Canvas/PopUps" || declared.count(closed))
        << "only a closed pop-up or what the kitchen switches itself hides what is needed: '" << closed->path()
        << "' is off";
  }
  // Keeps the passes above from succeeding on nothing: if these classes lost their declarations or
  // left the scene, the loops would simply have less to check.
  for (const char* cls : {"LevelGenerator", "LevelTimer", "CustomerTimer", "SoundManager"})
    EXPECT_EQ(classes.count(cls), 1u) << cls << " declares its needs and is in the scene";

  // What the layout holds beyond those needs: the parts and children the scene's own
  // look relies on.
  const Need layout[] = {
      {"Canvas/PopUps", 0, 8},
      {"ClockHolder/AnimationHolder/SmokeHolder", 0, 1},
      {"PowerUpsHolder", 0, 2},
      {"StopTimeImage", kImage | kButton, 1},
      {"AddTimeImage", kImage | kButton, 1},
      {"LockedStopTime", kImage, 0},
      {"LockedAddTime", kImage, 0},
      {"ButtonPause", kImage | kButton, 0},
      {"CharacterHolder", 0, 1},
      {"CharacterHolder/AnimationHolder", 0, 1},
      {"HeadBG/ParticlesHolder", 0, 2},
      {"CustomerTimer", kAnimator, 1},
      {"TableHolder", 0, 12},
      {"FoodDeliveryHolder", kAnimator, 5},
      {"Plate", kImage | kAnimator, 0},
      {"ChampionshipHolder", 0, 3},
      {"SubmitHolder", kAnimator, 1},
      {"TrayHolder/Plate", kImage | kAnimator, 0},
      {"PopUpGoal", kAnimator, 2},
  };
  for (const Need& n : layout) ExpectParts(sh::find_object(n.path), n);

  EXPECT_EQ(sh::find_object("LevelTimer")->child(0)->name(), "TimerText");
  EXPECT_NE(sh::find_object("LevelTimer")->child(0)->text(), nullptr);
  EXPECT_EQ(sh::find_object("LevelTimer")->child(0)->text()->text(), "01:00");
  EXPECT_EQ(sh::find_object("CorrectHolder")->child(1)->image() != nullptr, true) << "the mark is child 1";
  EXPECT_EQ(sh::find_object("ReferenceImage/CorrectImage")->image()->sprite.name, "ui/correct");
  EXPECT_EQ(sh::find_object("ReferenceImage/IncorrectImage")->image()->sprite.name, "ui/wrong");
  EXPECT_FALSE(sh::find_object("ButtonPause")->button()->interactable) << "the pause waits for the start of play";
  for (const char* power : {"StopTimeImage", "AddTimeImage"}) {
    EXPECT_FALSE(sh::find_object(power)->button()->interactable) << power;
    EXPECT_EQ(sh::find_object(power)->image()->color, sh::Color::rgba8(128, 128, 128)) << power;
  }
  // The loop checks both puffs by index, and the two lookups after it check them by name, so the
  // test holds for code that reaches them either way without fixing which side comes first.
  Object* smoke = sh::find_object("HeadBG/ParticlesHolder");
  for (int i = 0; i < 2; ++i) {
    ASSERT_NE(smoke->child(i), nullptr);
    EXPECT_NE(smoke->child(i)->particles(), nullptr) << "smoke " << i;
    EXPECT_FALSE(smoke->child(i)->active_self()) << "smoke " << i;
  }
  EXPECT_NE(smoke->find("SmokeParticleRight"), nullptr);
  EXPECT_NE(smoke->find("SmokeParticleLeft"), nullptr);
  Object* clock_smoke = sh::find_object("ClockHolder")->find("AnimationHolder/SmokeHolder/SmokeParticleMidle");
  ASSERT_NE(clock_smoke, nullptr);
  EXPECT_FALSE(clock_smoke->active_self());
  Object* table = sh::find_object("TableHolder");
  // The table holder must have at least twelve children, but only the first nine have to carry a
  // picture. Inserting anything before the tiles would shift them and fail here.
  for (int i = 0; i < 9; ++i) EXPECT_NE(table->child(i)->image(), nullptr) << "table tile " << i;
  ASSERT_NE(sh::find_object("LevelGenerator"), nullptr);
  EXPECT_NE(sh::find_object("LevelGenerator")->get_component<LevelGenerator>(), nullptr);
}

// A lookup by bare name returns the first match, so sibling order in the scene decides which plate
// is found. The check that the championship holder is active matters: if it were off, its plate
// would not compete and the order would go untested.
TEST_F(GamePlayScene, ThePlateUnderTheTrayComesBeforeTheChampionshipPlate) {
  Load();
  // The kitchen takes the first active "Plate"; the championship holder is still active here.
  ASSERT_TRUE(sh::find_object("ChampionshipHolder")->active_in_hierarchy());
  Object* plate = sh::find_object("Plate");
  ASSERT_NE(plate, nullptr);
  EXPECT_EQ(plate->parent()->name(), "FoodDeliveryHolder");
}

TEST_F(GamePlayScene, PopUpsAndMenusSitBelowPopUpsWithTheirPaths) {
  Load();
  // `active` is the object's own switch, not whether it can be seen. PopUpUnlocked is off itself
  // while its TextHeader is on, so the label appears as soon as the panel is opened. A label that
  // is off itself would stay hidden in an open panel.
  struct Panel {
    const char* path;
    int parts;
    bool active;
  };
  const Panel panels[] = {
      {"PopUps/PopUpGoal", kAnimator, true},  // closed, but its labels are filled at set-up
      {"PopUps/PopUpGoal/AnimationHolder/Body/HeaderHolder/TextHeaderGoalLevel", kText, true},
      {"PopUps/PopUpGoal/AnimationHolder/Body/ButtonPlay", kImage | kButton, true},
      {"PopUps/PopUpUnlocked", kAnimator, false},
      {"PopUps/PopUpUnlocked/AnimationHolder/Body/HeaderHolder/TextHeader", kText, true},
      {"PopUps/PopUpUnlocked/AnimationHolder/Body/ContentHolder/TextBG/TextMessage", kText, true},
      {"PopUps/PopUpUnlocked/AnimationHolder/Body/ContentHolder/ItemBG/Item", kImage, true},
      {"PopUps/PopUpMessage", kAnimator, false},
      {"PopUps/PopUpMessage/AnimationHolder/Body/HeaderHolder/TextHeader", kText, true},
      {"PopUps/PopUpMessage/AnimationHolder/Body/ContentHolder/TextBG/TextMessage", kText, true},
      {"PopUps/PopUpPause", kAnimator, false},
      {"PopUps/WinMenu", kAnimator, false},
      {"PopUps/WinMenu/AnimationHolder/WinHolder/AnimationHolder/ButtonsHolder/ButtonNext", kImage | kButton, true},
      {"PopUps/WinMenu/AnimationHolder/WinHolder/AnimationHolder/ButtonsHolder/ButtonRestartBG", kImage, true},
      {"PopUps/WinMenu/AnimationHolder/WinHolder/AnimationHolder/ButtonsHolder/ButtonRestart", kImage | kButton, true},
      {"PopUps/WinMenu/AnimationHolder/WinHolder/AnimationHolder/SparklesMain", 0, false},
      {"PopUps/LoseMenu", kAnimator, false},
      {"PopUps/TimeAttackEndMenu", kAnimator, false},
      {"PopUps/LoadingHolder", kAnimator, true},
      {"PopUps/LoadingHolder/LoadingHolder/AnimationHolder", kAnimator, true},
  };
  for (const Panel& p : panels) {
    Object* o = InCanvas(p.path);
    ExpectParts(o, {p.path, p.parts, 0});
    // The null check is needed again here, because a failed ASSERT in ExpectParts ends only that
    // helper and control comes back with `o` still null.
    if (o) {
      EXPECT_EQ(o->active_self(), p.active) << p.path;
    }
  }
  // Texts the end of a level fills, in the menus it shows.
  const std::pair<const char*, const char*> labels[] = {
      {"WinMenu", "IngredientsScoreWinText"},
      {"WinMenu", "TipsScoreWinText"},
      {"WinMenu", "GoalFinalWinText"},
      {"LoseMenu", "IngredientsScoreLoseText"},
      {"LoseMenu", "TipsScoreLoseText"},
      {"LoseMenu", "GoalFinalLoseText"},
      {"TimeAttackEndMenu", "TimeAttackFinalText"},
  };
  // The label may sit at any depth of its menu, so the whole subtree is searched. It counts only
  // when the name and a text part are on the same object; a holder of that name without text does
  // not satisfy the check.
  for (const auto& [menu, label] : labels) {
    bool found = false;
    Visit(*InCanvas(std::string(kPopUps) + menu), [&](Object& o) { found |= o.name() == label && o.text(); });
    EXPECT_TRUE(found) << label << " in " << menu;
  }
  for (const char* star : {"Star2Holder", "Star3Holder"}) {
    bool found = false;
    Visit(*InCanvas("PopUps/WinMenu"), [&](Object& o) { found |= o.name() == star; });
    EXPECT_TRUE(found) << star;
  }
}

// Boost rows are read by child index, so the order inside a row is fixed: 0 is the button with its
// picture, 1 the price, 2 the name, 3 the lock, 4 the bought mark. The order of the rows matters
// as well, since the click test expects hint, tip master and happy time on rows 0, 1 and 2.
TEST_F(GamePlayScene, GoalPopUpHasThreeBoostRowsLockedAndGrey) {
  Load();
  Object* powers = InCanvas(std::string(kGoalBody) + "ContentHolder/PowerslHolder");
  ASSERT_NE(powers, nullptr);
  ASSERT_GE(powers->child_count(), 3);
  for (int b = 0; b < 3; ++b) {
    SCOPED_TRACE("boost row " + std::to_string(b));
    Object* row = powers->child(b);
    ASSERT_GE(row->child_count(), 5);
    ASSERT_NE(row->child(0)->image(), nullptr);
    ASSERT_NE(row->child(0)->button(), nullptr);
    EXPECT_FALSE(row->child(0)->button()->interactable);
    EXPECT_EQ(row->child(0)->image()->color, sh::Color::rgba8(128, 128, 128));
    EXPECT_NE(row->child(1)->text(), nullptr) << "price";
    ASSERT_NE(row->child(2)->text(), nullptr) << "name";
    EXPECT_EQ(row->child(2)->text()->color(), sh::Color::rgba8(128, 128, 128));
    EXPECT_TRUE(row->child(3)->active_self()) << "lock";
    EXPECT_FALSE(row->child(4)->active_self()) << "bought mark";
  }
}

TEST_F(GamePlayScene, ComponentsSitOnTheObjectsTheyAreFoundBy) {
  Load();
  // Before the first frame: the scene's own field values, before any start() reads them.
  auto* clock = sh::find_object("LevelTimer")->get_component<LevelTimer>();
  ASSERT_NE(clock, nullptr);
  EXPECT_FLOAT_EQ(clock->counterTime, 60.f) << "a level lasts a minute; the label says 01:00";
  auto* patience = sh::find_object("CustomerTimerBar")->get_component<CustomerTimer>();
  ASSERT_NE(patience, nullptr);
  EXPECT_FLOAT_EQ(patience->counterTime, 12.f) << "the bar empties as a customer leaves";
  EXPECT_NE(sh::find_object("Canvas")->get_component<MenuManager>(), nullptr);
  EXPECT_NE(sh::find_object("CharacterHolder")->get_component<CharacterChanger>(), nullptr);
  for (const char* panel : {"PopUpGoal", "PopUpUnlocked", "PopUpMessage", "PopUpPause", "WinMenu", "LoseMenu",
                            "TimeAttackEndMenu", "LoadingHolder"})
    EXPECT_NE(InCanvas(std::string(kPopUps) + panel)->get_component<Menu>(), nullptr) << panel;
  // The curtain's events (and the level's start pop-up) go to its AnimEvents.
  EXPECT_NE(InCanvas("PopUps/LoadingHolder/LoadingHolder/AnimationHolder")->get_component<AnimEvents>(), nullptr);

  // A tip as the kitchen makes it, from the scene's template.
  const LevelGenerator& g = *sh::find_object("LevelGenerator")->get_component<LevelGenerator>();
  ASSERT_NE(g.TipsTemplate, nullptr);
  // The copy goes under the holder that the kitchen's tips hang from, so the checks below look at
  // an instance and not at the template.
  Object* tip =
      sh::instantiate(*g.TipsTemplate, sh::find_object("Canvas/MainMenu/AnimationHolder/RestorantHolder/Tips"));
  ASSERT_NE(tip, nullptr);
  EXPECT_NE(tip->get_component<TipsCollect>(), nullptr);
  ASSERT_NE(tip->button(), nullptr);
  ASSERT_GE(tip->child_count(), 1);
  // A tip has two layers. The outer object takes the tap, with the button and TipsCollect; its
  // first child carries the animator and the AnimEvents. Putting anything before that child would
  // make child(0) the wrong object.
  Object* animated = tip->child(0);
  ASSERT_NE(animated->animator(), nullptr);
  for (const char* st : {"TipsArriving", "TipsCollected", "TipsCollectedShort", "TipsDeparting"})
    EXPECT_TRUE(animated->animator()->has_state(st)) << st;
  EXPECT_NE(animated->get_component<AnimEvents>(), nullptr) << "the collection animations pay through it";
  EXPECT_GE(animated->child_count(), 4) << "base coin and three extra coins";
}

// Where a control's clicks go: the object (found by name), the component, the operation
// and its argument.
struct Call {
  // `target` is resolved with find_object and compared by object id, so a binding may spell the
  // path differently as long as it reaches the same object. `arg` is the whole argument list
  // joined into one string.
  const char* target;
  const char* component;
  const char* op;
  const char* arg;
};

// Each row lists all the clicks of one control in the order they are bound, and position i is
// compared with position i. Swapping two calls in the scene, such as closing the goal before
// starting the game, therefore fails even though the set of calls is unchanged.
TEST_F(GamePlayScene, ControlsCallTheKitchenTheClockAndTheMenus) {
  Load();
  const Call start_game = {"LevelGenerator", "LevelGenerator", "StartGameChange", ""};
  const Call start_play = {"LevelGenerator", "LevelGenerator", "StartGame", ""};
  // Shared by the controls that lead into play: the goal's play button, the message's OK and the
  // pause's resume. The pause button passes "2" to the same operation, so resuming has to put "1"
  // back.
  const Call in_play = {"Canvas", "MenuManager", "ChangePopUpType", "1"};
  // A step "#n" picks a child by index from zero, so "#1/#0" below this path is the button of the
  // second boost row.
  const std::string powers = std::string(kGoalBody) + "ContentHolder/PowerslHolder/";
  const std::string win = "PopUps/WinMenu/AnimationHolder/WinHolder/AnimationHolder/ButtonsHolder/";
  const std::string lose = "PopUps/LoseMenu/AnimationHolder/LoseHolder/AnimationHolder/ButtonsHolder/";
  struct Control {
    std::string path;  // below "Canvas"
    std::vector<Call> calls;
  };
  const Control controls[] = {
      {std::string(kGoalBody) + "ButtonPlay",
       {start_game, start_play, {"Canvas", "MenuManager", "ClosePopUpMenu", "Canvas/PopUps/PopUpGoal"}, in_play}},
      {"PopUps/PopUpMessage/AnimationHolder/Body/ButtonOk",
       {start_game, start_play, {"Canvas", "MenuManager", "ClosePopUpMenu", "Canvas/PopUps/PopUpMessage"}, in_play}},
      {"PopUps/PopUpUnlocked/AnimationHolder/Body/ButtonContinue",
       {{"Canvas", "MenuManager", "ClosePopUpMenu", "Canvas/PopUps/PopUpUnlocked"},
        {"Canvas", "MenuManager", "ShowPopUpMenu", "Canvas/PopUps/PopUpGoal"}}},
      {"MainMenu/AnimationHolder/HeaderHolder/ButtonPause",
       {{"LevelTimer", "LevelTimer", "PauseGame", ""},
        {"Canvas", "MenuManager", "ShowPopUpMenu", "Canvas/PopUps/PopUpPause"},
        {"Canvas", "MenuManager", "ChangePopUpType", "2"}}},
      {"PopUps/PopUpPause/AnimationHolder/Body/ContentHolder/ButtonResume",
       {{"Canvas", "MenuManager", "ClosePopUpMenu", "Canvas/PopUps/PopUpPause"},
        {"LevelTimer", "LevelTimer", "SetGameActive", ""},
        in_play}},
      {"PopUps/PopUpPause/AnimationHolder/Body/ContentHolder/ButtonRestart",
       {{"LevelGenerator", "LevelGenerator", "StartLoadingSceneFromGameplay", "restart"}}},
      {"PopUps/PopUpPause/AnimationHolder/Body/ContentHolder/ButtonHome",
       {{"LevelGenerator", "LevelGenerator", "StartLoadingSceneFromGameplay", "home"}}},
      {"MainMenu/AnimationHolder/PowerUpsHolder/StopTimeImage", {{"LevelTimer", "LevelTimer", "TimeFreeze", ""}}},
      {"MainMenu/AnimationHolder/PowerUpsHolder/AddTimeImage", {{"LevelTimer", "LevelTimer", "AddTime", ""}}},
      {powers + "#0/#0", {{"LevelGenerator", "LevelGenerator", "ActivateHintPowerUp", ""}}},
      {powers + "#1/#0", {{"LevelGenerator", "LevelGenerator", "ActivateTipMasterPowerUp", ""}}},
      {powers + "#2/#0", {{"LevelGenerator", "LevelGenerator", "ActivateHappyTimePowerUp", ""}}},
      {win + "ButtonNext", {{"LevelGenerator", "LevelGenerator", "StartLoadingSceneFromGameplay", "next"}}},
      {win + "ButtonRestart", {{"LevelGenerator", "LevelGenerator", "StartLoadingSceneFromGameplay", "restart"}}},
      {lose + "ButtonRestart", {{"LevelGenerator", "LevelGenerator", "StartLoadingSceneFromGameplay", "restart"}}},
      {lose + "ButtonHome", {{"LevelGenerator", "LevelGenerator", "StartLoadingSceneFromGameplay", "home"}}},
  };
  for (const Control& c : controls) {
    SCOPED_TRACE(c.path);
    Object* o = InCanvas(c.path);
    ASSERT_NE(o, nullptr);
    ASSERT_NE(o->button(), nullptr);
    const auto& clicks = o->button()->on_click;
    // Equal sizes are required before the loop: this keeps c.calls[i] in range and also catches an
    // extra click bound after the expected ones.
    ASSERT_EQ(clicks.size(), c.calls.size());
    for (size_t i = 0; i < clicks.size(); ++i) {
      const Call& want = c.calls[i];
      Object* target = sh::find_object(want.target);
      ASSERT_NE(target, nullptr) << want.target;
      EXPECT_EQ(clicks[i].target_id, target->id()) << "click " << i << " goes to " << clicks[i].target_path;
      EXPECT_EQ(clicks[i].component, want.component) << "click " << i;
      EXPECT_EQ(clicks[i].operation, want.op) << "click " << i;
      EXPECT_EQ(sh::detail::join_list(clicks[i].arguments), want.arg) << "click " << i;
    }
  }
}

// ---- counter ----------------------------------------------------------------------------

TEST_F(GamePlayScene, CounterButtonsCallTheKitchenWithTheirPlaceAndStartLocked) {
  Load();
  // Taken once and compared with every counter button below, so all of them have to call the same
  // kitchen object.
  const uint64_t kitchen = sh::find_object("LevelGenerator")->id();
  struct Holder {
    const char* name;
    int count;
    const char* op;
    int first_arg;
    const char* picture;  // the counter picture of button k, as the first world dresses it
  };
  const Holder holders[] = {{"IngredientsHolder", 14, "ClickedIngredientButton", 0, "world1/counter/%02d"},
                            {"SideFoodsHolder", 4, "ClickedSideFoodButton", 0, "world1/side/%d"}};
  for (const Holder& hd : holders) {
    Object* holder = sh::find_object(hd.name);
    ASSERT_NE(holder, nullptr);
    // The count is exact, not a minimum: the child index doubles as the argument of the click and
    // decides the picture, so one frame too many would stand for an item that has no picture.
    ASSERT_EQ(holder->child_count(), hd.count) << hd.name;
    for (int k = 0; k < hd.count; ++k) {
      SCOPED_TRACE(std::string(hd.name) + " child " + std::to_string(k));
      // A frame holds the button as child 0 and the lock cover as child 1, and the button holds
      // the hint arrow as its own child 0. The animator sits on the frame, not on the button.
      Object* frame = holder->child(k);
      ASSERT_GE(frame->child_count(), 2);
      EXPECT_NE(frame->image(), nullptr) << "background";
      ASSERT_NE(frame->animator(), nullptr);
      EXPECT_TRUE(frame->animator()->has_state("IngredientChampionshipWrongIdle"));

      Object* b = frame->child(0);
      ASSERT_NE(b->image(), nullptr);
      ASSERT_NE(b->button(), nullptr);
      char picture[64];
      // Pictures count from one while the click arguments below count from zero. Child 0 of
      // IngredientsHolder shows "world1/counter/01" and passes "0"; child 13 shows
      // "world1/counter/14" and passes "13". Side foods are not padded: child 3 shows
      // "world1/side/4". Each format in the table must take exactly one int.
      std::snprintf(picture, sizeof picture, hd.picture, k + 1);
      EXPECT_EQ(b->image()->sprite.name, picture);
      EXPECT_EQ(b->image()->color, sh::Color::rgba8(128, 128, 128)) << "locked look";
      EXPECT_FALSE(b->button()->interactable);
      ASSERT_EQ(b->button()->on_click.size(), 1u);
      const sh::ClickBinding& c = b->button()->on_click[0];
      EXPECT_EQ(c.target_id, kitchen);
      EXPECT_EQ(c.component, "LevelGenerator");
      EXPECT_EQ(c.operation, hd.op);
      EXPECT_EQ(c.arguments, std::vector<std::string>{std::to_string(hd.first_arg + k)});
      sh::Vec2 lower_left, size;
      // The button is laid out against the frame's size_delta, which serves as the parent's size,
      // so the result is in the frame's own units. Only the size is of interest; the corner is an
      // unused output.
      b->rect().layout(frame->rect().size_delta, lower_left, size);
      EXPECT_GE(size.x, 120.f) << "touch target";
      EXPECT_GE(size.y, 120.f) << "touch target";

      ASSERT_GE(b->child_count(), 1);
      Object* arrow = b->child(0);
      EXPECT_FALSE(arrow->active_self()) << "hint arrow";
      ASSERT_NE(arrow->image(), nullptr);
      EXPECT_EQ(arrow->image()->sprite.name, "ui/hint_arrow");

      Object* lock = frame->child(1);
      EXPECT_TRUE(lock->active_self()) << "lock cover";
      ASSERT_NE(lock->image(), nullptr);
      EXPECT_EQ(lock->image()->sprite.name, "ui/lock");
    }
  }
}

TEST_F(GamePlayScene, SlotsAreStackedUpwardAndAnimatedLikeTheKitchenPlaysThem) {
  Load();
  struct Slots {
    const char* holder;
    int count;
    bool stacked;   // slot k is layer k from the bottom
    bool animated;  // tray slots drop in
  };
  for (const Slots s : {Slots{"DeliveryHolder", 10, true, true}, Slots{"MainMealOrder", 10, true, false},
                        Slots{"DeliverySideFoodHolder", 4, false, true}, Slots{"SideFoodOrder", 4, false, false}}) {
    Object* holder = sh::find_object(s.holder);
    ASSERT_NE(holder, nullptr) << s.holder;
    ASSERT_EQ(holder->child_count(), s.count) << s.holder;
    // Starts far below any real position so that the bottom slot always passes, and starts anew
    // for each holder, because heights in different holders are not comparable.
    float last_centre = -1e9f;
    for (int k = 0; k < s.count; ++k) {
      SCOPED_TRACE(std::string(s.holder) + " slot " + std::to_string(k));
      Object* slot = holder->child(k);
      ASSERT_NE(slot->image(), nullptr);
      EXPECT_TRUE(slot->active_self());
      if (s.animated) {
        ASSERT_NE(slot->animator(), nullptr);
        // State names are matched as spelled, "IgredientArrival" included. Correcting the spelling
        // in one place only would break the match.
        EXPECT_TRUE(slot->animator()->has_state("New State"));
        EXPECT_TRUE(slot->animator()->has_state("IgredientArrival"));
      }
      if (s.stacked) {
        sh::Vec2 lower_left, size;
        // Centres are compared instead of lower edges, so layers of different heights may overlap.
        // With a lower edge at -30 and a height of 20 the centre is -20, and the next slot has to
        // lie strictly above that; two slots at the same height fail.
        slot->rect().layout(holder->rect().size_delta, lower_left, size);
        const float centre = lower_left.y + size.y * 0.5f;
        EXPECT_GT(centre, last_centre) << "a higher layer sits higher";
        last_centre = centre;
      }
    }
  }
}

// ---- animators -------------------------------------------------------------------------

// The states the kitchen plays are checked with its declared needs as the scene loads;
// what else the animated pieces rely on is checked here.
TEST_F(GamePlayScene, TheFloatingSecondsAndThePanelsAreReadyForTheirAnimators) {
  Load();
  // The floating seconds label the clock writes into, with the outline it recolours.
  Object* seconds = sh::find_object("AddTimeSecHolder")->find("+10");
  ASSERT_NE(seconds, nullptr);
  ASSERT_NE(seconds->text(), nullptr);
  EXPECT_TRUE(seconds->text()->outline.has_value());
  // Every panel the menu code opens drives its animator through "IsOpen".
  for (const char* panel : {"PopUpGoal", "PopUpUnlocked", "PopUpMessage", "PopUpPause", "WinMenu", "LoseMenu",
                            "TimeAttackEndMenu", "LoadingHolder"}) {
    Object* o = InCanvas(std::string(kPopUps) + panel);
    ASSERT_NE(o, nullptr) << panel;
    ASSERT_NE(o->animator(), nullptr) << panel;
    // The parameters are read from the controller, not from a running state, so panels that are
    // still closed can be checked too. Each entry is a pair with the name first.
    const auto& params = o->animator()->controller()->params;
    EXPECT_TRUE(std::any_of(params.begin(), params.end(), [](const auto& p) { return p.first == "IsOpen"; }))
        << panel << " has no IsOpen";
  }
}

// ---- the kitchen's lists and the figure --------------------------------------------------

TEST_F(GamePlayScene, KitchenListsFollowTheWorldsInTheOrderTheKitchenReadsThem) {
  Load();
  const LevelGenerator& g = *sh::find_object("LevelGenerator")->get_component<LevelGenerator>();
  // The order here is the order expected in each world's decor list. Whole vectors are compared
  // below, so a swapped, missing or extra picture fails, not only a wrong name.
  const char* const decor[] = {"bg",  "bg_blur", "restaurant", "tray",      "plate",
                               "leg", "table",   "poster",     "button_bg", "table_tile"};
  auto names = [](const std::vector<sh::Sprite>& v) {
    std::vector<std::string> out;
    for (const auto& s : v) out.push_back(s.name);
    return out;
  };
  // The pointers refer to lists inside the scene's LevelGenerator; they are valid only while that
  // scene stays loaded in `h`.
  struct World {
    int n;
    const std::vector<sh::Sprite>*decor, *ingredients, *counter, *sides, *unlocked;
  };
  const World worlds[] = {
      {1, &g.WorldOneSprites, &g.IngredientWorld1ReferenceSprites, &g.IngredientOnTableWorld1ReferenceSprites,
       &g.SideFoodSpritesWorld1, &g.UnlockedSpritesWorld1},
      {2, &g.WorldTwoSprites, &g.IngredientWorld2ReferenceSprites, &g.IngredientOnTableWorld2ReferenceSprites,
       &g.SideFoodSpritesWorld2, &g.UnlockedSpritesWorld2},
      {3, &g.WorldThreeSprites, &g.IngredientWorld3ReferenceSprites, &g.IngredientOnTableWorld3ReferenceSprites,
       &g.SideFoodSpritesWorld3, &g.UnlockedSpritesWorld3},
  };
  for (const World& w : worlds) {
    SCOPED_TRACE("world " + std::to_string(w.n));
    const std::string p = "world" + std::to_string(w.n) + "/";
    std::vector<std::string> want_decor, want_ing, want_counter, want_sides;
    for (const char* d : decor) want_decor.push_back(p + "decor/" + d);
    for (int i = 1; i <= 14; ++i) {
      char num[8];
      std::snprintf(num, sizeof num, "%02d", i);
      want_ing.push_back(p + "ing/" + num);
      want_counter.push_back(p + "counter/" + num);
    }
    for (int i = 1; i <= 4; ++i) want_sides.push_back(p + "side/" + std::to_string(i));
    EXPECT_EQ(names(*w.decor), want_decor);
    EXPECT_EQ(names(*w.ingredients), want_ing);
    EXPECT_EQ(names(*w.counter), want_counter);
    EXPECT_EQ(names(*w.sides), want_sides);
    // Unlockable items by level-table number, as the catalogue brings them.
    std::vector<std::string> want_unlocked;
    // The expected order is the catalogue's own, so entry i of the list belongs to unlock i. A
    // level row stores that place counted from one, which the next test relies on.
    for (const CatalogueUnlock& u : Catalogue::Shipped().unlocks())
      want_unlocked.push_back(Catalogue::Shipped().Picture(u, w.n));
    EXPECT_EQ(names(*w.unlocked), want_unlocked);
  }
}

// The pop-up of a level that brings something shows that thing: its title names it and its
// picture is the item's own (an ingredient's counter button, a side food's, a boost's icon).
TEST_F(GamePlayScene, EachUnlockPopUpShowsThePictureOfTheItemItNames) {
  Load();
  // The level table is read explicitly, because the rows below come from it and the fixture does
  // not fill it.
  LevelsParser::ParseResource();
  const LevelGenerator& g = *sh::find_object("LevelGenerator")->get_component<LevelGenerator>();
  const Catalogue& c = Catalogue::Shipped();
  const std::vector<sh::Sprite>* lists[] = {&g.UnlockedSpritesWorld1, &g.UnlockedSpritesWorld2,
                                            &g.UnlockedSpritesWorld3};
  int brought = 0;
  for (int level = 1; level <= 60; ++level) {
    const LevelStruct* row = LevelsParser::Row(level);
    ASSERT_NE(row, nullptr) << level;
    // Finds the catalogue's unlock for this level, if there is one. The ASSERT after it works in
    // both directions: a row with an item needs an unlock, and a row without one must not have
    // any.
    auto u = std::find_if(c.unlocks().begin(), c.unlocks().end(),
                          [&](const CatalogueUnlock& x) { return x.level == level; });
    ASSERT_EQ(row->levelUnlockedItem != 0, u != c.unlocks().end()) << "level " << level;
    if (!row->levelUnlockedItem) continue;
    ++brought;
    const std::string* titles[] = {&row->levelUnlockedTitleWorld1, &row->levelUnlockedTitleWorld2,
                                   &row->levelUnlockedTitleWorld3};
    std::string name = c.Name(*u);
    // Titles are written in capitals, so the catalogue's name is raised before it is searched for.
    // The unsigned char parameter matters: std::toupper is undefined for negative values, which a
    // plain char may hold.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::toupper(ch); });
    for (int w = 1; w <= 3; ++w) {
      SCOPED_TRACE("level " + std::to_string(level) + ", world " + std::to_string(w));
      const auto& list = *lists[w - 1];
      ASSERT_LE(row->levelUnlockedItem, static_cast<int>(list.size()));
      // Items count from one and zero means none, which was skipped above. Item 4 is therefore
      // list[3], and the ASSERT before this line keeps the index below the end.
      const std::string shown = list[row->levelUnlockedItem - 1].name;
      std::string own;
      // Each kind has its picture in a different place. Ids of ingredients and side foods count
      // from one, hence the -1, and at() throws on an id outside the list instead of reading past
      // it. Whatever remains is a boost, whose picture must begin with "ui/" and so is shared by
      // the worlds.
      switch (u->kind) {
        case UnlockKind::Ingredient:
          own = WorldSprite(c.ingredients().at(u->id - 1).counter, w);
          break;
        case UnlockKind::Side:
          own = WorldSprite(c.sides().at(u->id - 1).sprite, w);
          break;
        default:
          own = WorldSprite(u->picture, w);
          EXPECT_EQ(shown.rfind("ui/", 0), 0u) << shown << " is a world's picture, not a boost's";
      }
      EXPECT_EQ(shown, own);
      EXPECT_NE(titles[w - 1]->find(name), std::string::npos) << *titles[w - 1] << " does not name " << name;
    }
  }
  // Closes the gap the loop leaves: an unlock at level 61, or a second one on a level that already
  // has one, would never be met above and would leave `brought` smaller than the catalogue.
  EXPECT_EQ(brought, static_cast<int>(c.unlocks().size()));
}

TEST_F(GamePlayScene, TheFigureHasItsPartsInTheOrderTheAppearanceDressesThem) {
  Load();
  Object* holder = sh::find_object("CharacterHolder");
  ASSERT_NE(holder, nullptr);
  auto* changer = holder->get_component<CharacterChanger>();
  ASSERT_NE(changer, nullptr);
  ASSERT_EQ(changer->ListOfCharacters.size(), 21u);
  for (size_t i = 0; i < 21; ++i) {
    // Looks are numbered from zero with two digits, so the 21 entries run from look00 to look20
    // and entry i must be look i.
    char name[32];
    std::snprintf(name, sizeof name, "characters/look%02zu", i);
    EXPECT_EQ(changer->ListOfCharacters[i], name);
  }
  const auto& parts = CharacterChanger::FigurePartNames();
  // Reference i dresses part i, so the two lists have to be equally long before they are walked
  // together.
  ASSERT_EQ(changer->CharacterReferences.size(), parts.size());
  // Each reference is the image of the figure's part of that name, inside the holder.
  std::vector<const sh::Image*> images;
  // Runs parallel to `images`: both are filled in the same step, so the position of an image in
  // one gives its object's name in the other.
  std::vector<std::string> image_names;
  Visit(*sh::find_object("CharacterHolder/AnimationHolder"), [&](Object& o) {
    if (o.image()) {
      images.push_back(o.image());
      image_names.push_back(o.name());
    }
  });
  std::set<const sh::Image*> seen;
  for (size_t i = 0; i < parts.size(); ++i) {
    const sh::Image* ref = changer->CharacterReferences[i];
    ASSERT_NE(ref, nullptr) << parts[i];
    auto at = std::find(images.begin(), images.end(), ref);
    ASSERT_NE(at, images.end()) << parts[i] << " is not an image of the figure";
    EXPECT_EQ(image_names[static_cast<size_t>(at - images.begin())], parts[i]);
    // insert reports false for a pointer already in the set, which catches two parts that refer to
    // the same image.
    EXPECT_TRUE(seen.insert(ref).second) << parts[i] << " twice";
  }
}

TEST_F(GamePlayScene, EverySpriteTheSceneNamesIsAnAsset) {
  Load();
  // A set, because many objects share a picture; each file is looked for once and reported once.
  std::set<std::string> names;
  // A sprite without a name stands for no picture and has no file, so it is left out.
  auto note = [&](const sh::Sprite& s) {
    if (!s.empty()) names.insert(s.name);
  };
  h.world().visit([&](Object& o) {
    if (o.image()) note(o.image()->sprite);
    if (o.particles()) note(o.particles()->sprite);
  });
  const LevelGenerator& g = *sh::find_object("LevelGenerator")->get_component<LevelGenerator>();
  for (const auto* list :
       {&g.WorldOneSprites, &g.WorldTwoSprites, &g.WorldThreeSprites, &g.IngredientWorld1ReferenceSprites,
        &g.IngredientWorld2ReferenceSprites, &g.IngredientWorld3ReferenceSprites,
        &g.IngredientOnTableWorld1ReferenceSprites, &g.IngredientOnTableWorld2ReferenceSprites,
        &g.IngredientOnTableWorld3ReferenceSprites, &g.SideFoodSpritesWorld1, &g.SideFoodSpritesWorld2,
        &g.SideFoodSpritesWorld3, &g.UnlockedSpritesWorld1, &g.UnlockedSpritesWorld2, &g.UnlockedSpritesWorld3})
    for (const auto& s : *list) note(s);
  // `empty` is a sprite of the kitchen here, not a question about it; it needs its file like the
  // rest if it has a name.
  note(g.empty);
  // Every look the customer can wear, part by part.
  for (const std::string& set :
       sh::find_object("CharacterHolder")->get_component<CharacterChanger>()->ListOfCharacters) {
    // Builds the look from its set name alone, without dressing the figure, so all looks can be
    // checked while the scene stands still.
    const auto look = CharacterChanger::CharacterStruct::FromSet(set);
    for (const sh::Sprite* s :
         {&look.head,          &look.body,        &look.upperArm,    &look.lowerArm,         &look.neck,
          &look.fist1,         &look.fist2,       &look.leg,         &look.eyeOutlineNormal, &look.eyeWhiteNormal,
          &look.eyeOutlineMad, &look.eyeWhiteMad, &look.eyeLidOpen,  &look.eyeLidClosed,     &look.mouthSad,
          &look.mouthNormal,   &look.mouthMad,    &look.mouthHappy,  &look.eyeBall,          &look.eyeBag,
          &look.eyeBrown,      &look.nose,        &look.whiteCircle, &look.downAccessory,    &look.upAccessory})
      note(*s);
  }
  const std::filesystem::path sprites = std::filesystem::path(sh::assets_dir()) / "sprites";
  // A sprite name is a path below the folder without its extension: "ui/lock" is satisfied by
  // ui/lock.svg or ui/lock.png, and either one is enough.
  for (const std::string& n : names)
    EXPECT_TRUE(std::filesystem::exists(sprites / (n + ".svg")) || std::filesystem::exists(sprites / (n + ".png")))
        << "no sprite " << n;
}

// ---- a clean start in every mode ---------------------------------------------------------

// Sends the game's log to a file for the life of the object (captures do not keep levels).
class LogFile {
 public:
  // Logging starts with construction, so the object has to be made before the steps whose messages
  // are wanted. path_ is built from dir_, which works because members are initialised in the order
  // they are declared.
  LogFile() : path_(dir_.path() / "log.txt") { sh::set_log_file(path_.string()); }
  // The body of a destructor runs before the members are destroyed, so the log leaves the file
  // before the folder object goes away. This also covers a test that ends before problems() is
  // called.
  ~LogFile() { sh::set_log_file(""); }
  // Ends the logging first and then reads the file from the top, so call it last: messages that
  // come later are not collected. Only lines that begin with "error: " or "warning: " count; the
  // same words further along a line do not.
  std::vector<std::string> problems() {
    sh::set_log_file("");
    std::vector<std::string> out;
    std::ifstream in(path_);
    for (std::string line; std::getline(in, line);)
      if (line.rfind("error: ", 0) == 0 || line.rfind("warning: ", 0) == 0) out.push_back(line);
    return out;
  }

 private:
  sh::test::TempDir dir_;
  std::filesystem::path path_;
};

struct StartCase {
  int mode, level, world;
};

// Joins the scene fixture, which brings Load and the harness, with the interface that supplies
// GetParam.
struct CleanStart : GamePlayScene, ::testing::WithParamInterface<StartCase> {};

// Plays each case from loading to running play by tapping what a player would tap, then reads the
// log. The checks along the way make sure play was really reached, since a silent log from a start
// that got stuck would prove little.
TEST_P(CleanStart, LoadsSetsUpAndStartsWithoutAWordOfComplaint) {
  const StartCase c = GetParam();
  // Made before Load so that complaints during loading are caught as well.
  LogFile log;
  Load(c.mode, c.level, c.world);
  h.seconds(1.2);  // the set-up and the start pop-up wait a second
  EXPECT_EQ(h.run("anim Canvas/PopUps/LoadingHolder/LoadingHolder/AnimationHolder"), "ok LoadingGameplayDeparting 1");
  // The start pop-up: the goal (after the unlock news, when the level brings some) in the
  // level mode, the message in the other two.
  std::string start = "Canvas/PopUps/PopUpMessage";
  if (c.mode == 1) {
    // Whether there is unlock news is read from the screen, not from the level table, so one path
    // serves levels with and without an item. Its button closes the news and opens the goal; the
    // single frame lets that take effect before the goal is checked.
    if (h.run("active Canvas/PopUps/PopUpUnlocked") == "ok 1") {
      EXPECT_EQ(h.run("tap Canvas/PopUps/PopUpUnlocked/AnimationHolder/Body/ButtonContinue"), "ok");
      h.frames(1);
    }
    start = "Canvas/PopUps/PopUpGoal";
    EXPECT_EQ(h.run("anim " + start), "ok Open 1");
    EXPECT_EQ(h.run("tap " + start + "/AnimationHolder/Body/ButtonPlay"), "ok");
  } else {
    EXPECT_EQ(h.run("active " + start), "ok 1");
    EXPECT_EQ(h.run("tap " + start + "/AnimationHolder/Body/ButtonOk"), "ok");
  }
  // Started and active are two separate flags: the first must be set directly after the tap, while
  // the second is checked only once the opening has had its 2.5 seconds.
  EXPECT_TRUE(LevelGenerator::gameStarted());
  h.seconds(2.5);  // the start of play, the tray's arrival, the pop-up's closing wait
  EXPECT_TRUE(LevelGenerator::gameActive());
  EXPECT_EQ(h.run("active " + start), "ok 0") << "the start pop-up has closed";
  EXPECT_EQ(h.run("active Canvas/PopUps/LoadingHolder"), "ok 0") << "the curtain switched itself off";
  // Each logged line becomes a failure of its own, so one run shows all of them.
  for (const std::string& p : log.problems()) ADD_FAILURE() << p;
}

std::string CaseName(const ::testing::TestParamInfo<StartCase>& i) {
  // Indexed by the mode, so a new case must use mode 0, 1 or 2 unless a name is added here. Test
  // names may hold only letters, digits and underscores and must be unique, so the pieces are
  // joined without separators: {1, 60, 2} gives "LevelLevel60World2" and {2, 1, 0} gives
  // "TimeAttackLevel1World3".
  const char* const modes[] = {"Championship", "Level", "TimeAttack"};
  return std::string(modes[i.param.mode]) + "Level" + std::to_string(i.param.level) + "World" +
         std::to_string(i.param.world == 0 ? 3 : i.param.world);
}

// Level 60 unlocks every boost and power-up; world 0 is the third world.
INSTANTIATE_TEST_SUITE_P(EveryMode, CleanStart,
                         ::testing::Values(StartCase{1, 1, 1}, StartCase{1, 60, 2}, StartCase{2, 1, 0},
                                           StartCase{0, 1, 1}),
                         CaseName);

}  // namespace
}  // namespace game
