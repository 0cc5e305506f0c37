// The rate prompt in the real program: the stars a press lights, the store page a high
// rating opens (the console's urls), one answer per prompt, and "no thanks".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/harness.h"
#include "tests/support/console_process.h"

namespace game::test {
namespace {

// Each test runs the real program as a child process on a temporary data folder, opens the prompt
// by calling ShowRatePopUp, taps inside it and reads back what the tap left behind. The waits
// matter: the pop-up needs time to open before a tap, and after a star press it closes only on a
// delay. The second test starts another process on the same folder, so the saved answer carries
// over into a new run.
const std::string kStars = "Canvas/PopUps/PopUpRate/AnimationHolder/Body/ContentHolder/StarsHolder/";
const std::string kStore = "https://play.google.com/store/apps/details?id=com.stackhouse.burgers";

std::string Star(int i) { return kStars + "StarBG" + std::to_string(i) + "/Star" + std::to_string(i); }

TEST(RatePrompt, StarsLightUpToThePressAndOnlyFourOrFiveOpenTheStorePage) {
  struct Case {
    std::vector<int> presses;
    int lit;
    bool opens;
  };
  // The last case presses 2 and then 5. The first press is the answer, so two stars stay lit and
  // no page opens, although 5 alone would open one.
  const Case cases[] = {{{2}, 2, false}, {{3}, 3, false}, {{4}, 4, true}, {{5}, 5, true}, {{2, 5}, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.presses.front());
    sh::test::TempDir dir;
    ConsoleProcess game({"--scene", "MainScene", "--data-dir", dir.path().string()});
    ASSERT_EQ(game("frames 1"), "ok");
    ASSERT_EQ(game("call Canvas MenuManager ShowRatePopUp"), "ok");
    EXPECT_EQ(game("get-static MenuManager popupType"), "ok 9");
    game("wait 0.4");
    for (int press : c.presses) EXPECT_EQ(game("tap " + kStars + "StarBG" + std::to_string(press)), "ok");
    EXPECT_EQ(game("pref-get alreadyRated"), "ok int 1");
    for (int i = 1; i <= 5; ++i) {
      const std::string image = game("image " + Star(i));
      // The end of the answer tells lit from unlit: with two stars lit, 1 and 2 end in "1 1" and 3
      // to 5 end in "1 0".
      EXPECT_EQ(image.substr(image.size() - 3), i <= c.lit ? "1 1" : "1 0") << i << " " << image;
    }
    EXPECT_EQ(game("urls"), c.opens ? "ok " + kStore : "ok");
    EXPECT_EQ(game("anim Canvas/PopUps/PopUpRate"), "ok Open 1");
    game("wait 0.55");
    EXPECT_EQ(game("anim Canvas/PopUps/PopUpRate").substr(0, 10), "ok Closing") << "half a second after the press";
    game("wait 1.3");
    EXPECT_EQ(game("active Canvas/PopUps/PopUpRate"), "ok 0");
    EXPECT_EQ(game("urls"), c.opens ? "ok " + kStore : "ok") << "opened once";
    game("quit");
  }
}

TEST(RatePrompt, NoThanksAnswersAndClosesAtOnceAndTheNextStartsOfferTheInterstitial) {
  sh::test::TempDir dir;
  {
    // This process ends with the block, before the second one opens the same folder.
    ConsoleProcess game({"--scene", "MainScene", "--data-dir", dir.path().string()});
    game("frames 1");
    game("call Canvas MenuManager ShowRatePopUp");
    game("wait 0.4");
    ASSERT_EQ(game("tap Canvas/PopUps/PopUpRate/AnimationHolder/Body/ButtonNoThanks"), "ok");
    EXPECT_EQ(game("pref-get alreadyRated"), "ok int 1");
    // One frame is enough here, while a star press keeps the pop-up open for half a second.
    game("frames 1");
    EXPECT_EQ(game("anim Canvas/PopUps/PopUpRate").substr(0, 10), "ok Closing");
    EXPECT_EQ(game("urls"), "ok");
    game("quit");
  }
  // Rated: a sixth start no longer brings the prompt back.
  ConsoleProcess game({"--data-dir", dir.path().string()});
  // The splash screen adds one to the stored 5, which makes the 6 checked below.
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
