// The championship from the main menu and back, through the program's console as a player
// goes: the mode row's championship, the burger, the judges and the leaderboard, home; the
// mode is locked for two hours and counts down; a watched video takes 30 minutes off; two
// hours later (the device's clock moved) and a new start, the mode is open again.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/engine/harness.h"
#include "tests/support/console_process.h"

namespace game::test {
namespace {

const std::string kChef =
    "Canvas/Menus/WorldChooserMenu/WorldChooseHolder/AnimationHolder/ModeHolder/DeselectedHolder/ChefDeselected";

class Player {
 public:
  explicit Player(const std::string& dir)
      : run_({"--scene", "MainScene", "--seed", "13", "--data-dir", dir, "--set", "GlobalVariables.tutorialPassed=1"}) {
  }
  std::string operator()(const std::string& c) { return run_(c); }
  bool WaitFor(const std::string& command, const std::string& answer, double most) {
    for (double t = 0; t <= most; t += 0.1) {
      if (run_(command) == answer) return true;
      run_("wait 0.1");
    }
    return false;
  }
  bool WaitForMatch(const std::string& command, const std::regex& answer, double most) {
    for (double t = 0; t <= most; t += 0.1) {
      if (std::regex_match(run_(command), answer)) return true;
      run_("wait 0.1");
    }
    return false;
  }
  // PLAY of the main menu, to the world chooser and its row of modes.
  void OpenTheModes() {
    // What the main menu offers as it starts comes first: a day's reward when one is due,
    // then the start-up offer, which the back key closes.
    for (double t = 0; t < 2.0; t += 0.1) {
      if (run_("tap Canvas/PopUps/DailyReward/AnimationHolder/Body/ButtonCollect") == "ok") {
        run_("wait 1.5");
        break;
      }
      run_("wait 0.1");
    }
    if (run_("get-static MenuManager popupType") != "ok 1") {
      run_("back");
      run_("wait 1.3");
    }
    ASSERT_TRUE(WaitFor("tap Canvas/Menus/MainMenu/AnimationHolder/ButtonPlay", "ok", 3.0));
    ASSERT_TRUE(WaitFor("anim Canvas/Menus/WorldChooserMenu", "ok Open 1", 2.0));
    run_("wait 0.6");  // the mode row slides in
  }
  int finish() { return run_.finish(); }

 private:
  ConsoleProcess run_;
};

TEST(ChampionshipFlow, FromTheModeRowToTheLeaderboardThenLockedSpedUpAndOpenAgain) {
  sh::test::TempDir dir;
  {
    Player game(dir.path().string());
    ASSERT_EQ(game("clock 2026-05-01 10:00:00"), "ok");
    ASSERT_EQ(game("scene"), "ok MainScene");
    game.OpenTheModes();
    EXPECT_EQ(game("active " + kChef + "/ChefBlue/Available"), "ok 0") << "never played: open";
    ASSERT_EQ(game("tap " + kChef), "ok");
    ASSERT_EQ(game("get-static GlobalVariables GameplayMode"), "ok 0");
    ASSERT_EQ(game("tap WorldChooseHolder/AnimationHolder/ButtonPlay"), "ok");
    ASSERT_TRUE(game.WaitFor("scene", "ok GamePlay", 4.0));

    ASSERT_TRUE(game.WaitFor("tap Canvas/PopUps/PopUpMessage/AnimationHolder/Body/ButtonOk", "ok", 4.0));
    ASSERT_TRUE(game.WaitFor("get-static LevelGenerator gameActive", "ok 1", 3.0));
    for (int n : {1, 3, 7, 2}) EXPECT_EQ(game("tap IngredientsHolder/#" + std::to_string(n - 1) + "/#0"), "ok");
    EXPECT_EQ(game("tap SideFoodsHolder/#1/#0"), "ok");
    ASSERT_EQ(game("tap ButtonSubmit"), "ok");
    const std::string menu = "Canvas/PopUps/ChefChampionshipMenu/AnimationHolder";
    ASSERT_TRUE(game.WaitFor("tap " + menu + "/WatchVideoHolder/Panel/ButtonNoThanks", "ok", 1.0));
    ASSERT_TRUE(game.WaitFor("get-static MenuManager popupType", "ok 4", 7.0)) << "the leaderboard arrives";
    const std::string coins = game("get-static GlobalVariables coins");
    EXPECT_TRUE(coins == "ok 500" || coins == "ok 100" || coins == "ok 50") << coins;
    EXPECT_EQ(game("pref-get ChefTimer"), "ok float 7200");

    ASSERT_TRUE(game.WaitFor("tap " + menu + "/ChampionshipLeaderBoard/ButtonHome", "ok", 2.0));
    ASSERT_TRUE(game.WaitFor("scene", "ok MainScene", 3.0));
    EXPECT_EQ(game("get-static GlobalVariables GameplayMode"), "ok 1");
    game.OpenTheModes();
    EXPECT_EQ(game("active " + kChef + "/ChefBlue/Available"), "ok 1") << "locked";
    EXPECT_NE(game("tap " + kChef), "ok");
    ASSERT_EQ(game("clock +5"), "ok");  // the device's clock runs on
    EXPECT_TRUE(game.WaitForMatch("text " + kChef + "/ChefBlue/Available/TimerText", std::regex("ok 01:59:5\\d"), 2.0))
        << game("text " + kChef + "/ChefBlue/Available/TimerText");

    ASSERT_EQ(game("tap " + kChef + "/ChefBlue/Available/ButtonSpeedUp"), "ok");
    EXPECT_TRUE(game.WaitForMatch("text " + kChef + "/ChefBlue/Available/TimerText", std::regex("ok 01:29:5\\d"), 2.0))
        << game("text " + kChef + "/ChefBlue/Available/TimerText");
    const std::string left = game("pref-get ChefTimer");
    EXPECT_TRUE(std::regex_match(left, std::regex("ok float 53\\d\\d"))) << left;
    EXPECT_EQ(game("active " + kChef + "/ChefBlue/Available"), "ok 1") << "still locked for a while";
    EXPECT_EQ(game("quit"), "ok");
    EXPECT_EQ(game.finish(), 0);
  }
  // Two hours later the game starts again: the cooldown is over.
  Player later(dir.path().string());
  ASSERT_EQ(later("clock 2026-05-01 12:00:30"), "ok");
  later.OpenTheModes();
  EXPECT_EQ(later("active " + kChef + "/ChefBlue/Available"), "ok 0");
  EXPECT_EQ(later("tap " + kChef), "ok") << "open again";
  EXPECT_EQ(later("pref-get ChefPlayed"), "ok int 1");
  EXPECT_EQ(later("quit"), "ok");
  EXPECT_EQ(later.finish(), 0);
}

}  // namespace
}  // namespace game::test
