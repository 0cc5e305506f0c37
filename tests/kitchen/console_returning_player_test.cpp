// A returning player, through the real program: whatever scene the game starts in, the
// saved state is read before the kitchen looks at it.
#include <gtest/gtest.h>

#include "tests/engine/harness.h"
#include "tests/support/console_process.h"

namespace game::test {
namespace {

TEST(ReturningPlayer, StartingInTheKitchenKeepsTheSavedTutorialAndCoins) {
  sh::test::TempDir dir;
  {
    // An earlier visit: the tutorial was passed and 140 coins were saved.
    ConsoleProcess first({"--scene", "GamePlay", "--data-dir", dir.path().string()});
    ASSERT_EQ(first("pref-set tutorialPassed int 1"), "ok");
    ASSERT_EQ(first("pref-set coins int 140"), "ok");
    ASSERT_EQ(first("pref-save"), "ok");
    ASSERT_EQ(first("quit"), "ok");
    ASSERT_EQ(first.finish(), 0);
  }
  ConsoleProcess run({"--scene", "GamePlay", "--data-dir", dir.path().string()});
  EXPECT_EQ(run("get-static GlobalVariables tutorialPassed"), "ok 1");
  EXPECT_EQ(run("get-static LevelGenerator tutorial"), "ok 0") << "no tutorial for a returning player";
  EXPECT_EQ(run("get-static LevelGenerator tipsTutorial"), "ok 1");
  ASSERT_EQ(run("wait 1.5"), "ok");
  EXPECT_EQ(run("text NumberOfCoinsGoal"), "ok 140");
  EXPECT_EQ(run("pref-get tutorialPassed"), "ok int 1") << "the first-run values never overwrite saved ones";
  EXPECT_EQ(run("quit"), "ok");
}

}  // namespace
}  // namespace game::test
