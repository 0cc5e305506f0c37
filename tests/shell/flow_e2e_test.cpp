// The game from its first scene on a fresh data folder, through the program's console, as
// a player goes: the intro hands over to the splash screen and the main menu; PLAY goes
// straight into the tutorial level, which is played to a win by reading each order and
// tapping the counter; the win menu's HOME comes back to the main menu with the coins and
// stars shown; PLAY now opens the world chooser, its PLAY the level chooser, where level 2
// sparkles; its button opens level 2 through the loading scene.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/harness.h"
#include "tests/support/console_process.h"

namespace game::test {
namespace {

class Game {
 public:
  Game() : process_({"--seed", "11", "--data-dir", dir_.path().string()}) {}
  std::string operator()(const std::string& c) { return process_(c); }

  // Runs the game in steps of `step` seconds until `command` answers `answer`, for at
  // most `most` seconds of game time; true when it did.
  bool WaitFor(const std::string& command, const std::string& answer, double most, double step = 0.1) {
    for (double t = 0; t <= most; t += step) {
      if (process_(command) == answer) return true;
      process_("wait " + std::to_string(step));
    }
    return process_(command) == answer;
  }

  // Plays the running level until its clock ends: each order's side foods and layers in
  // order, then any tip on the counter (the first level's tip lesson waits for that
  // tap). Returns how many orders were served.
  int PlayToTheEnd() {
    int served = 0;
    for (int guard = 0; guard < 400; ++guard) {
      if (process_("get-static LevelGenerator gameActive") == "ok 0" &&
          process_("get LevelTimer LevelTimer counterTime") == "ok 0")
        break;
      const auto burger = ListNumbers(process_("get LevelGenerator LevelGenerator ingredientsList"));
      const auto sides = ListNumbers(process_("get LevelGenerator LevelGenerator sideFoodOrders"));
      bool all_taken = !burger.empty() || !sides.empty();
      for (int s : sides) all_taken &= process_("tap SideFoodsHolder/#" + std::to_string(s - 1) + "/#0") == "ok";
      for (int n : burger) all_taken &= process_("tap IngredientsHolder/#" + std::to_string(n - 1) + "/#0") == "ok";
      served += all_taken;
      process_("tap Canvas/MainMenu/AnimationHolder/RestorantHolder/Tips/#0");
      process_("wait 1.1");
    }
    return served;
  }

 private:
  sh::test::TempDir dir_;
  ConsoleProcess process_;
};

TEST(GameFlow, FromTheIntroThroughTheTutorialHomeAndTheChooserToTheSecondLevel) {
  Game game;
  ASSERT_EQ(game("scene"), "ok Intro");
  ASSERT_TRUE(game.WaitFor("scene", "ok Splash", 5.0)) << "the intro hands over to the splash screen";
  EXPECT_EQ(game("pref-get appStartedNumber"), "ok int 1");
  ASSERT_TRUE(game.WaitFor("scene", "ok MainScene", 3.0)) << "the splash screen loads the main menu";
  EXPECT_EQ(game("text CoinHomeText"), "ok 0");
  EXPECT_EQ(game("get-static MenuManager popupType"), "ok 1");

  // A new player's PLAY goes straight into the first level.
  ASSERT_EQ(game("tap Canvas/Menus/MainMenu/AnimationHolder/ButtonPlay"), "ok");
  EXPECT_EQ(game("get-static GlobalVariables currentLevel"), "ok 1");
  ASSERT_TRUE(game.WaitFor("scene", "ok LoadingGamePlayScene", 2.0)) << "the curtain closes, then the loading scene";
  ASSERT_TRUE(game.WaitFor("scene", "ok GamePlay", 2.0)) << "one second in the loading scene";

  // The start pop-up shows the level's goal; play starts from it.
  ASSERT_TRUE(game.WaitFor("anim Canvas/PopUps/PopUpGoal", "ok Open 1", 3.0));
  EXPECT_EQ(game("text TextHeaderGoalLevel"), "ok LEVEL 1");
  // PLAY is tapped once the curtain has drawn back from it.
  ASSERT_TRUE(game.WaitFor("tap PopUpGoal/AnimationHolder/Body/ButtonPlay", "ok", 1.0));
  ASSERT_TRUE(game.WaitFor("get-static LevelGenerator gameActive", "ok 1", 3.0));

  const int served = game.PlayToTheEnd();
  EXPECT_GT(served, 10);
  ASSERT_TRUE(game.WaitFor("active Canvas/PopUps/WinMenu", "ok 1", 2.0)) << "served " << served << " orders";
  EXPECT_EQ(game("get-static LevelGenerator winGame"), "ok 1");
  EXPECT_EQ(game("pref-get tutorialPassed"), "ok int 1") << "the first level teaches the game once";
  // Level 1 won with one to three stars, level 2 open, the rest of the world locked.
  const std::string record = game("pref-get AllLevels");
  EXPECT_TRUE(std::regex_search(record, std::regex("^ok string [123]!0!-1!-1!"))) << record;

  ASSERT_TRUE(game.WaitFor("anim Canvas/PopUps/WinMenu", "ok Open 1", 1.0));
  const std::string coins = game("get-static GlobalVariables coins");
  ASSERT_EQ(game("tap Canvas/PopUps/WinMenu/AnimationHolder/WinHolder/AnimationHolder/ButtonsHolder/ButtonHome"), "ok");
  ASSERT_TRUE(game.WaitFor("scene", "ok MainScene", 2.0)) << "home goes straight to the main menu";
  ASSERT_TRUE(game.WaitFor("active Canvas/Menus/MainMenu", "ok 1", 1.0));
  EXPECT_EQ(game("text CoinHomeText"), coins) << "the home counter shows what was earned";

  // The world chooser, then the level chooser of the first world.
  ASSERT_EQ(game("tap Canvas/Menus/MainMenu/AnimationHolder/ButtonPlay"), "ok");
  ASSERT_TRUE(game.WaitFor("anim Canvas/Menus/WorldChooserMenu", "ok Open 1", 1.5)) << "the main menu departs first";
  EXPECT_EQ(game("get-static MenuManager popupType"), "ok 6");
  const std::string stars = game("text WorldsHolder/World1/StarsHolder/NumberHolder/TextStarsCurrent");
  EXPECT_TRUE(std::regex_match(stars, std::regex("ok [123]"))) << stars;
  EXPECT_EQ(game("text CoinlWorldChooserText"), coins);
  ASSERT_TRUE(game.WaitFor("tap WorldChooseHolder/AnimationHolder/ButtonPlay", "ok", 1.0));
  ASSERT_TRUE(game.WaitFor("anim Canvas/Menus/LevelChooserMenu", "ok Open 1", 1.0));
  EXPECT_EQ(game("text LevelChooseText"), "ok WORLD 1");
  EXPECT_EQ(game("anim LevelsHolder/Level2/Unlocked"), "ok LevelSelectSparkleIdle 1") << "the newest open level";
  EXPECT_EQ(game("active LevelsHolder/Level3/Locked"), "ok 1");
  EXPECT_NE(game("tap LevelsHolder/Level3"), "ok") << "a locked level does not start";
  game("wait 0.4");
  ASSERT_EQ(game("tap LevelsHolder/Level2"), "ok");
  ASSERT_TRUE(game.WaitFor("scene", "ok LoadingGamePlayScene", 2.0));
  ASSERT_TRUE(game.WaitFor("scene", "ok GamePlay", 2.0));
  EXPECT_EQ(game("get-static GlobalVariables currentLevel"), "ok 2");
  EXPECT_EQ(game("get-static GlobalVariables GameplayMode"), "ok 1");
  ASSERT_TRUE(game.WaitFor("anim Canvas/PopUps/PopUpGoal", "ok Open 1", 3.0)) << "a new visit, a new start pop-up";
  EXPECT_EQ(game("text TextHeaderGoalLevel"), "ok LEVEL 2");
  EXPECT_EQ(game("get-static LevelGenerator score"), "ok 0");
  EXPECT_EQ(game("quit"), "ok");
}

}  // namespace
}  // namespace game::test
