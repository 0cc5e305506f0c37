// Leaving the kitchen from the win, lose and pause menus: the message in any letter
// case, the per-level flags cleared, the loading curtain, and where the player ends up
// once the curtain has closed. The assets hold no "MainScene" unless a test writes one.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/SoundManager.h"
#include "kitchen/AnimEvents.h"
#include "kitchen/LevelGenerator.h"
#include "menus/MenuManager.h"
#include "platform/log.h"
#include "state/GlobalVariables.h"
#include "tests/kitchen/kitchen_fixture.h"
#include "tests/menus/menu_fixture.h"

namespace game::test {
namespace {

using L = LevelGenerator;
using G = GlobalVariables;

// SceneToLoad as the menus set it for each mode: 3 the championship, 1 a level, 2 Time Attack.
int SceneFor(int mode) { return mode == 0 ? 3 : mode; }

struct Leaving : ::testing::Test {
  void TearDown() override {
    kitchen.reset();
    MenuManager::popupType = 1;
  }
  void Boot(int mode, int level, int world = 1) {
    kitchen.reset();
    kitchen = std::make_unique<Kitchen>(mode, level, world);
    G::SceneToLoad = SceneFor(mode);
  }
  void Leave(const std::string& msg) { kitchen->k().StartLoadingSceneFromGameplay(msg); }
  std::string Run(const std::string& line) { return kitchen->h.run(line); }
  void Wait(double s) { kitchen->h.seconds(s); }
  SoundManager& sound() { return *SoundManager::Instance(); }

  OwnAssets assets;
  std::unique_ptr<Kitchen> kitchen;
};

TEST_F(Leaving, TheMessageDecidesInAnyLetterCase) {
  struct Case {
    const char* msg;
    int mode, level, world;
    int want_level, want_mode, want_world, want_scene;  // want_scene: SceneToLoad, -1 for the mode's own
  };
  const Case cases[] = {
      {"restart", 1, 4, 2, 4, 1, 2, -1},
      {"RESTART", 2, 4, 0, 4, 2, 0, -1},
      {"next", 1, 5, 1, 6, 1, 1, -1},
      {"Next", 1, 12, 2, 13, 1, 2, -1},
      {"NEXT", 2, 3, 0, 4, 2, 0, -1},
      {"home", 1, 7, 2, 7, 1, 1, 0},
      {"HOME", 2, 1, 0, 1, 1, 1, 0},
      {"Home", 0, 1, 2, 1, 1, 1, 0},
      // Anything else starts the same level again.
      {"", 1, 4, 2, 4, 1, 2, -1},
      {"menu", 1, 4, 2, 4, 1, 2, -1},
      {"next ", 1, 4, 2, 4, 1, 2, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.msg + "' in mode " + std::to_string(c.mode));
    Boot(c.mode, c.level, c.world);
    L::videoChampWatched = true;
    Leave(c.msg);
    EXPECT_EQ(G::currentLevel, c.want_level);
    EXPECT_EQ(G::GameplayMode, c.want_mode);
    EXPECT_EQ(G::numberOfWorldSelected, c.want_world);
    EXPECT_EQ(G::SceneToLoad, c.want_scene < 0 ? SceneFor(c.mode) : c.want_scene);
    EXPECT_EQ(L::videoChampWatched, c.want_scene != 0) << "only going home forgets the championship video";
    EXPECT_EQ(Run("active Canvas/PopUps/LoadingHolder"), "ok 1");
    EXPECT_EQ(Run("anim Canvas/PopUps/LoadingHolder/LoadingHolder/AnimationHolder"), "ok LoadingGameplayArriving 1");
  }
}

TEST_F(Leaving, EveryPerLevelFlagAndEffectIsCleared) {
  for (int mode : {1, 2, 0}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    Boot(mode, 8);
    kitchen->Start();
    // A won level with every boost, a freeze running, an angry customer and hints out.
    L::score = 120;
    L::winGame = true;
    AnimEvents::startShowned = true;
    L::hintsPowerActive = L::tipsMasterPowerActive = L::happyTimePowerActive = true;
    L::session.Apply(LevelSession::Event::kFreezeBegins);
    L::isMadCustomer = true;
    Manager().ShowPopUpMenu(sh::find_object("Canvas/PopUps")->find("WinMenu"));
    sh::Object* sparkles = sh::find_object("WinHolder")->find("AnimationHolder/SparklesMain");
    sparkles->set_active(true);
    sh::Object* smoke = sh::find_object("HeadBG/ParticlesHolder");
    for (int i = 0; i < 2; ++i) smoke->child(i)->set_active(true);
    sh::Object* clock_smoke = kitchen->h.at("ClockHolder/AnimationHolder/SmokeHolder/SmokeParticleMidle");
    if (clock_smoke) clock_smoke->set_active(true);
    for (const char* holder : {"IngredientsHolder", "SideFoodsHolder"})
      for (const auto& b : sh::find_object(holder)->children()) b->child(0)->child(0)->set_active(true);
    sound().gameplayMusic->play();

    Leave("restart");
    EXPECT_EQ(L::score, 0);
    EXPECT_FALSE(L::winGame);
    EXPECT_FALSE(AnimEvents::startShowned);
    EXPECT_FALSE(L::hintsPowerActive);
    EXPECT_FALSE(L::tipsMasterPowerActive);
    EXPECT_FALSE(L::happyTimePowerActive);
    EXPECT_FALSE(L::timeFreezeActive());
    EXPECT_FALSE(L::gameActive());
    EXPECT_FALSE(L::isMadCustomer);
    EXPECT_FALSE(sparkles->active_self());
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(smoke->child(i)->active_self()) << smoke->child(i)->name();
    if (mode != 0) {
      ASSERT_NE(clock_smoke, nullptr) << "the level modes show the clock";
      EXPECT_FALSE(clock_smoke->active_self());
    }
    for (const char* holder : {"IngredientsHolder", "SideFoodsHolder"})
      for (const auto& b : sh::find_object(holder)->children())
        EXPECT_FALSE(b->child(0)->child(0)->active_self()) << holder << "/" << b->name() << " hint";
    EXPECT_TRUE(sound().LoadingArrival->is_playing()) << "the curtain's sound";
    EXPECT_TRUE(sound().gameplayMusic->is_playing()) << "only going home stops the music";
  }
}

TEST_F(Leaving, GoingHomeStopsTheKitchenMusic) {
  Boot(1, 2);
  sound().gameplayMusic->play();
  Leave("home");
  EXPECT_FALSE(sound().gameplayMusic->is_playing());
}

TEST_F(Leaving, RestartAndNextComeBackThroughTheLoadingScene) {
  struct Case {
    const char* msg;
    int mode, level;
    int want_level;
    const char* start_popup;  // the start pop-up of the new visit
  };
  const Case cases[] = {
      {"restart", 1, 3, 3, "PopUpGoal"},
      {"next", 1, 5, 6, "PopUpUnlocked"},  // level 6 brings the first side food
      {"Next", 2, 1, 2, "PopUpMessage"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.msg) + " from level " + std::to_string(c.level));
    Boot(c.mode, c.level);
    kitchen->Start();
    Leave(c.msg);
    Wait(0.5);
    EXPECT_EQ(Run("scene"), "ok GamePlay") << "the curtain is still closing";
    Wait(0.2);
    EXPECT_EQ(Run("scene"), "ok LoadingGamePlayScene");
    Wait(1.1);
    EXPECT_EQ(Run("scene"), "ok GamePlay");
    EXPECT_EQ(G::currentLevel, c.want_level);
    EXPECT_EQ(G::GameplayMode, c.mode);
    Wait(1.2);  // the set-up, then the start pop-up a second after the kitchen starts
    EXPECT_EQ(Run("active Canvas/PopUps/" + std::string(c.start_popup)), "ok 1");
    if (c.mode == 1) {
      EXPECT_EQ(Run("text TextHeaderGoalLevel"), "ok LEVEL " + std::to_string(c.want_level));
    }
  }
}

// The first leaving control wins: a second hit, of the same control or another one,
// while the curtain closes changes neither the level nor where the player goes.
TEST_F(Leaving, TheFirstLeavingControlWinsAndRunsOnce) {
  struct Case {
    const char* first;
    const char* second;
    int want_level, want_scene;
  };
  const Case cases[] = {
      {"next", "next", 6, 1}, {"next", "restart", 6, 1}, {"restart", "next", 5, 1},
      {"next", "home", 6, 1}, {"home", "next", 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " then " + c.second);
    Boot(1, 5);
    kitchen->Start();
    Leave(c.first);
    Wait(0.1);
    Leave(c.second);
    EXPECT_EQ(G::currentLevel, c.want_level);
    EXPECT_EQ(G::SceneToLoad, c.want_scene);
    EXPECT_EQ(G::GameplayMode, 1);
  }
}

// A player's double tap on NEXT of the win menu goes one level on.
TEST_F(Leaving, ADoubleTapOnNextGoesOneLevelOn) {
  Boot(1, 1);
  kitchen->Start();
  kitchen->PlayToTheEnd();
  ASSERT_TRUE(L::winGame);
  ASSERT_TRUE(kitchen->WaitUntilOpen("WinMenu"));
  const std::string next =
      "tap Canvas/PopUps/WinMenu/AnimationHolder/WinHolder/AnimationHolder/ButtonsHolder/ButtonNext";
  ASSERT_EQ(Run(next), "ok");
  kitchen->h.frames(2);
  Run(next);  // the curtain may already cover it
  ASSERT_TRUE(kitchen->WaitForScene("GamePlay"));
  EXPECT_EQ(G::currentLevel, 2);
  Wait(1.2);
  EXPECT_EQ(Run("text TextHeaderGoalLevel"), "ok LEVEL 2");
}

TEST_F(Leaving, HomeWithoutAMainSceneSaysSoAndLiftsTheCurtainAgain) {
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    Boot(mode, 9, 2);
    kitchen->Start();
    sh::LogCapture log;
    Leave("home");
    Wait(0.7);
    EXPECT_EQ(log.count("Can't load scene: "), 1);
    EXPECT_TRUE(log.has_fragment("MainScene"));
    EXPECT_EQ(Run("scene"), "ok GamePlay");
    EXPECT_EQ(Run("anim Canvas/PopUps/LoadingHolder/LoadingHolder/AnimationHolder"), "ok LoadingGameplayDeparting 1");
    Wait(0.8);
    EXPECT_EQ(Run("active Canvas/PopUps/LoadingHolder"), "ok 0") << "the curtain switched itself off";
    EXPECT_EQ(G::GameplayMode, 1);
    EXPECT_EQ(G::numberOfWorldSelected, 1);
    EXPECT_EQ(G::SceneToLoad, 0);
    EXPECT_EQ(Run("scene"), "ok GamePlay");
    Leave("home");  // the player can try again
    Wait(0.7);
    EXPECT_EQ(log.count("Can't load scene: "), 2);
  }
}

TEST_F(Leaving, HomeGoesStraightToTheMainScene) {
  assets.WriteScene("MainScene", "MainMenuRoot");
  Boot(2, 4);
  Leave("HOME");
  Wait(0.7);
  EXPECT_EQ(Run("scene"), "ok MainScene");
  EXPECT_EQ(Run("exists MainMenuRoot"), "ok 1");
}

}  // namespace
}  // namespace game::test
