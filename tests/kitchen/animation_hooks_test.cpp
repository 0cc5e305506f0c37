// The animation hooks the kitchen's animations call where their effects belong: the door
// bell as each customer walks in, the sparkles as the win menu opens. Played through a
// whole level as a player plays it.
#include <gtest/gtest.h>

#include "audio/SoundManager.h"
#include "kitchen/LevelTimer.h"
#include "tests/kitchen/kitchen_fixture.h"

namespace game::test {
namespace {

const char* kSparkles = "Canvas/PopUps/WinMenu/AnimationHolder/WinHolder/AnimationHolder/SparklesMain";

bool BellRings() { return SoundManager::Instance()->CustomerArrival->is_playing(); }

TEST(AnimationHooks, EachCustomerRingsTheBellAndAWonLevelSparkles) {
  Kitchen kc(1, 1);
  kc.h.seconds(0.5);
  EXPECT_FALSE(BellRings()) << "no customer before PLAY";
  ASSERT_EQ(kc.h.run("tap PopUpGoal/AnimationHolder/Body/ButtonPlay"), "ok");
  kc.h.seconds(1.55);
  EXPECT_EQ(kc.State("CharacterHolder/AnimationHolder"), "CharacterIArriving");
  EXPECT_TRUE(BellRings()) << "the first customer walks in";
  kc.h.seconds(1.5);
  ASSERT_FALSE(BellRings());
  int rings = 0;
  bool was_ringing = false;
  auto& clock = *kc.h.component<LevelTimer>("LevelTimer");
  // A steady player: serves each customer once they stand at the counter, takes every tip,
  // until the time is up.
  while (clock.counterTime > 0.f) {
    LevelGenerator& g = kc.k();
    if (kc.State("CharacterHolder/AnimationHolder") == "CharacterIdle" && !g.mainFoodFoodChecked)
      for (int n : std::vector<int>(g.ingredientsList)) kc.TapIngredient(n);
    kc.h.run("tap Canvas/MainMenu/AnimationHolder/RestorantHolder/Tips/#0");
    for (int f = 0; f < 12; ++f) {
      kc.h.frames(1);
      rings += BellRings() && !was_ringing;
      was_ringing = BellRings();
    }
  }
  EXPECT_GT(rings, 5) << "every new customer rings";
  EXPECT_EQ(kc.h.run(std::string("active ") + kSparkles), "ok 0");
  kc.h.seconds(1.5);  // the end of the level, then the win menu opens
  ASSERT_TRUE(LevelGenerator::winGame) << LevelGenerator::score;
  EXPECT_EQ(kc.h.run(std::string("active ") + kSparkles), "ok 1");
}

}  // namespace
}  // namespace game::test
