// The rate prompt: the stars a press lights, what a high rating opens (the console's urls)
// or says, one answer per prompt, the back key after the answer, and "no thanks".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_registry.h"
#include "shell/Rate.h"
#include "tests/engine/harness.h"
#include "tests/support/console_process.h"
#include "tests/support/game_reset.h"

namespace game::test {
namespace {

const std::string kStars = "Canvas/PopUps/PopUpRate/AnimationHolder/Body/ContentHolder/StarsHolder/";
const std::string kMessage = "Canvas/PopUps/PopUpRate/AnimationHolder/Body/ContentHolder/TextMessage";
constexpr const char* kHome = "https://stackhouse.example/";

std::string Star(int i) { return kStars + "StarBG" + std::to_string(i) + "/Star" + std::to_string(i); }

// A desktop build has no store page: a high rating opens the game's homepage when the
// build names one, and otherwise opens nothing and thanks the player in the prompt.
TEST(RatePrompt, StarsLightUpToThePressAndOnlyFourOrFiveOpenTheHomepageOrThank) {
  struct Case {
    std::vector<int> presses;
    int lit;
    const char* homepage;
    const char* opens;    // what `urls` answers
    const char* message;  // the prompt's text after the press
  };
  const std::string ask = "Tap a star to rate the game";
  const Case cases[] = {
      {{2}, 2, kHome, "ok", ask.c_str()},
      {{3}, 3, "", "ok", ask.c_str()},
      {{4}, 4, kHome, "ok https://stackhouse.example/", ask.c_str()},
      {{5}, 5, kHome, "ok https://stackhouse.example/", ask.c_str()},
      {{4}, 4, "", "ok", Rate::kThanks},
      {{5, 2}, 5, "", "ok", Rate::kThanks},
      {{2, 5}, 2, kHome, "ok", ask.c_str()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.presses.front()) + " homepage '" + c.homepage + "'");
    sh::register_game_components();
    ResetGameClassFields();
    sh::test::Harness h;
    h.engine().homepage = c.homepage;
    ASSERT_TRUE(h.world().load_now("MainScene", nullptr));
    h.frames(1);
    ASSERT_EQ(h.run("call Canvas MenuManager ShowRatePopUp"), "ok");
    EXPECT_EQ(h.run("get-static MenuManager popupType"), "ok 9");
    h.seconds(0.4);
    for (int press : c.presses) EXPECT_EQ(h.run("tap " + kStars + "StarBG" + std::to_string(press)), "ok");
    EXPECT_EQ(h.run("pref-get alreadyRated"), "ok int 1");
    for (int i = 1; i <= 5; ++i) {
      const std::string image = h.run("image " + Star(i));
      EXPECT_EQ(image.substr(image.size() - 3), i <= c.lit ? "1 1" : "1 0") << i << " " << image;
    }
    EXPECT_EQ(h.run("urls"), c.opens);
    EXPECT_EQ(h.run("text " + kMessage), std::string("ok ") + c.message);
    EXPECT_EQ(h.run("anim Canvas/PopUps/PopUpRate"), "ok Open 1");
    h.seconds(0.55);
    EXPECT_EQ(h.run("anim Canvas/PopUps/PopUpRate").substr(0, 10), "ok Closing") << "half a second after the press";
    // Answered: the back key belongs to the main menu again and blocks nothing.
    EXPECT_EQ(h.run("get-static MenuManager popupType"), "ok 1");
    h.seconds(1.3);
    EXPECT_EQ(h.run("active Canvas/PopUps/PopUpRate"), "ok 0");
    EXPECT_EQ(h.run("urls"), c.opens) << "opened once";
    EXPECT_EQ(h.run("back"), "ok");
    EXPECT_EQ(h.run("get Canvas MenuManager canEscape"), "ok 1") << "the back key is not blocked";
  }
}

TEST(RatePrompt, NoThanksAnswersAndClosesAtOnceAndTheNextStartsOfferTheInterstitial) {
  sh::test::TempDir dir;
  {
    ConsoleProcess game({"--scene", "MainScene", "--data-dir", dir.path().string()});
    game("frames 1");
    game("call Canvas MenuManager ShowRatePopUp");
    game("wait 0.4");
    ASSERT_EQ(game("tap Canvas/PopUps/PopUpRate/AnimationHolder/Body/ButtonNoThanks"), "ok");
    EXPECT_EQ(game("pref-get alreadyRated"), "ok int 1");
    game("frames 1");
    EXPECT_EQ(game("anim Canvas/PopUps/PopUpRate").substr(0, 10), "ok Closing");
    EXPECT_EQ(game("get-static MenuManager popupType"), "ok 1") << "the back key is the main menu's again";
    EXPECT_EQ(game("urls"), "ok");
    game("quit");
  }
  // Rated: a sixth start no longer brings the prompt back.
  ConsoleProcess game({"--data-dir", dir.path().string()});
  game("pref-set appStartedNumber int 5");
  ASSERT_EQ(game("load Splash"), "ok");
  for (int i = 0; i < 30 && game("scene") != "ok MainScene"; ++i) game("wait 0.1");
  ASSERT_EQ(game("scene"), "ok MainScene");
  EXPECT_EQ(game("pref-get appStartedNumber"), "ok int 6");
  ASSERT_EQ(game("load MainScene"), "ok");  // the second main-menu start of the run
  game("wait 1.5");
  EXPECT_EQ(game("active Canvas/PopUps/PopUpRate"), "ok 0");
  EXPECT_EQ(game("get-static MenuManager popupType"), "ok 5") << "the start interstitial instead";
  EXPECT_EQ(game("pref-get appStartedNumber"), "ok int 0") << "a rated player's count starts again";
}

}  // namespace
}  // namespace game::test
