// What the kitchen shows of what the player did, played through the console as a player
// plays: the tutorial's line, the order bubble ticking off and pointing at what was
// wanted, the wrong mark's time on screen, each payment's "+N" with the header counting
// up, the results under Double coins, the championship's reminders, the tray's arrival.
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "kitchen/LevelGenerator.h"
#include "platform/audio.h"
#include "state/GlobalVariables.h"
#include "tests/kitchen/kitchen_fixture.h"

namespace game::test {
namespace {

constexpr const char* kLine = "CoachLine/Text";
constexpr const char* kTips = "Canvas/MainMenu/AnimationHolder/RestorantHolder/Tips";

// The colour part of `image PATH` ("SPRITE COLOUR FILL ENABLED").
std::string Colour(Kitchen& kc, const std::string& path) {
  const std::string answer = kc.h.run("image " + path);
  const size_t a = answer.find(' ', 3);
  return answer.substr(a + 1, answer.find(' ', a + 1) - a - 1);
}
std::string Anim(Kitchen& kc, const std::string& path) { return kc.State(path); }
// The fill of an image (`image PATH`'s third part).
float Fill(Kitchen& kc, const std::string& path) {
  std::istringstream in(kc.h.run("image " + path).substr(3));
  std::string sprite, colour;
  float fill = -1;
  in >> sprite >> colour >> fill;
  return fill;
}
// `rect PATH` as X Y W H on the canvas.
std::array<float, 4> Rect(Kitchen& kc, const std::string& path) {
  std::istringstream in(kc.h.run("rect " + path).substr(3));
  float x = 0, y = 0, w = 0, h = 0;
  in >> x >> y >> w >> h;
  return {x, y, w, h};
}
// Where along the goal bar the first star's mark stands, 0 to 1, from their rectangles.
float MarkAt(Kitchen& kc) {
  const auto bar = Rect(kc, "GoalBar"), mark = Rect(kc, "FirstStarMark");
  return (mark[0] + mark[2] / 2 - bar[0]) / bar[2];
}
int Number(const std::string& answer) { return std::stoi(answer.substr(answer.rfind(' ') + 1)); }
std::string Layer(int k) { return "MainMealOrder/#" + std::to_string(k); }
std::string Side(int s) { return "SideFoodOrder/#" + std::to_string(s - 1); }
constexpr const char* kDimmed = "#ffffff4d";
constexpr const char* kPlain = "#ffffffff";

// The tutorial says in words what its arrow points at, line by line, until its level ends.
TEST(Feedback, TheTutorialSaysWhatItsArrowPointsAtUntilItsLevelEnds) {
  Kitchen kc(1, 1, 1, /*tutorialPassed=*/false);
  ASSERT_TRUE(LevelGenerator::tutorial);
  EXPECT_EQ(Anim(kc, "CoachLine"), "CoachLineHidden") << "nothing is said before play";
  kc.Start();
  const std::vector<int> burger = kc.k().ingredientsList;
  ASSERT_GE(burger.size(), 3u);
  EXPECT_EQ(kc.Text(kLine), "Stack from the bottom up: tap the bottom bun first");
  EXPECT_EQ(Anim(kc, "CoachLine"), "CoachLineShown");
  EXPECT_EQ(kc.h.run("active IngredientsHolder/#0/#0/#0"), "ok 1") << "beside the arrow on the bottom bun";
  for (size_t i = 0; i + 1 < burger.size(); ++i) {
    ASSERT_EQ(kc.TapIngredient(burger[i]), "ok");
    EXPECT_EQ(kc.Text(kLine), i + 2 < burger.size() ? "Now the next filling up, as the order shows"
                                                    : "Now the top bun closes the burger");
  }
  // A wrong tap starts the burger again, and the line with it.
  ASSERT_EQ(kc.TapIngredient(burger[1]), "ok");
  EXPECT_EQ(kc.Text(kLine), "Stack from the bottom up: tap the bottom bun first");
  for (int n : burger) ASSERT_EQ(kc.TapIngredient(n), "ok");
  EXPECT_EQ(kc.Text(kLine), "A tip! Tap it to collect your coins") << "the first tip opens the tips tutorial";
  kc.h.seconds(0.5);
  ASSERT_EQ(kc.h.run(std::string("tap ") + kTips + "/#0"), "ok");
  kc.h.seconds(1.5);
  EXPECT_EQ(kc.Text(kLine), "Stack from the bottom up: tap the bottom bun first") << "the next order";
  kc.PlayToTheEnd();
  EXPECT_EQ(Anim(kc, "CoachLine"), "CoachLineGone") << "the line goes with the tutorial";
}

TEST(Feedback, OutsideTheTutorialNoLineIsShown) {
  Kitchen kc(1, 3);
  kc.Start();
  ASSERT_TRUE(kc.ServeOrder());
  kc.h.seconds(1.2);
  ASSERT_TRUE(kc.ServeOrder());
  EXPECT_EQ(Anim(kc, "CoachLine"), "CoachLineHidden");
}

// Layers placed are dimmed in the bubble; a wrong tap undims them, pulses the layer that
// was wanted beside the wrong mark, and the mark stays readable for about a second while
// the next tap is taken at once. Level play and Time Attack alike.
TEST(Feedback, TheBubbleTicksOffLayersAndAWrongTapMarksTheWantedOne) {
  for (const int mode : {1, 2}) {
    SCOPED_TRACE(mode == 1 ? "level play" : "Time Attack");
    Kitchen kc(mode, 3);
    kc.Start();
    const std::vector<int> burger = kc.k().ingredientsList;
    ASSERT_GE(burger.size(), 3u) << "the first order is a burger";
    EXPECT_EQ(Colour(kc, Layer(0)), kPlain);
    ASSERT_EQ(kc.TapIngredient(burger[0]), "ok");
    ASSERT_EQ(kc.TapIngredient(burger[1]), "ok");
    EXPECT_EQ(Colour(kc, Layer(0)), kDimmed);
    EXPECT_EQ(Colour(kc, Layer(1)), kDimmed);
    EXPECT_EQ(Colour(kc, Layer(2)), kPlain) << "the next one is still to do";
    // The top bun never fits third: a wrong tap.
    ASSERT_EQ(kc.TapIngredient(2), "ok");
    EXPECT_EQ(Colour(kc, Layer(0)), kPlain) << "the tray is empty again";
    EXPECT_EQ(Anim(kc, Layer(2)), "BubbleSlotWanted") << "the layer that was wanted";
    EXPECT_NE(Anim(kc, Layer(0)), "BubbleSlotWanted");
    // The red arrow stands just left of that layer, at its height.
    EXPECT_EQ(Anim(kc, "OrderBubble/WantedArrowSpot/Arrow"), "WantedArrowShown");
    const auto arrow = Rect(kc, "OrderBubble/WantedArrowSpot"), wanted = Rect(kc, "MainMealOrder/#2");
    EXPECT_LT(arrow[0] + arrow[2], wanted[0] + 1.f) << "left of the layer";
    EXPECT_GT(arrow[0] + arrow[2], wanted[0] - 40.f) << "next to it";
    EXPECT_NEAR(arrow[1] + arrow[3] / 2, wanted[1] + wanted[3] / 2, wanted[3] / 4) << "at its height (it pulses)";
    EXPECT_EQ(kc.Sprite("CorrectHolder/#1"), kc.Sprite("ReferenceImage/IncorrectImage"));
    kc.h.seconds(0.2);
    EXPECT_EQ(Colour(kc, Layer(2)).substr(0, 3), "#ff") << "it pulses red";
    EXPECT_NE(Colour(kc, Layer(2)), kPlain);
    kc.h.seconds(0.8);
    EXPECT_EQ(Colour(kc, "CorrectHolder/Mark"), kPlain) << "the wrong mark is fully visible a second later";
    ASSERT_EQ(kc.TapIngredient(burger[0]), "ok") << "and it holds up no tap";
    EXPECT_EQ(Colour(kc, Layer(0)), kDimmed);
    kc.h.seconds(1.0);
    EXPECT_EQ(Anim(kc, "CorrectHolder"), "CorrectArrival");
    EXPECT_EQ(Colour(kc, "CorrectHolder/Mark").substr(7), "00") << "gone after its time";
    EXPECT_EQ(Anim(kc, Layer(2)), "BubbleSlotIdle");
    EXPECT_EQ(Colour(kc, Layer(2)), kPlain);
  }
}

// Side foods are ticked off as served; a side food served twice marks the ones still due.
TEST(Feedback, ServedSideFoodsAreTickedAndAWrongOneMarksThoseStillDue) {
  Kitchen kc(1, 60);
  kc.Start();
  // Serve orders until one asks for two side foods or more.
  for (int guard = 0; guard < 40 && kc.k().sideFoodOrders.size() < 2; ++guard) {
    ASSERT_TRUE(kc.ServeOrder());
    kc.h.seconds(1.1);
  }
  const std::vector<int> sides = kc.k().sideFoodOrders;
  ASSERT_GE(sides.size(), 2u);
  ASSERT_EQ(kc.TapSide(sides[0] - 1), "ok");
  EXPECT_EQ(Colour(kc, Side(sides[0])), kDimmed);
  EXPECT_EQ(Colour(kc, Side(sides[1])), kPlain);
  ASSERT_EQ(kc.TapSide(sides[0] - 1), "ok");  // served already: wrong
  EXPECT_EQ(Colour(kc, Side(sides[0])), kPlain) << "the order starts again";
  for (size_t i = 1; i < sides.size(); ++i) EXPECT_EQ(Anim(kc, Side(sides[i])), "BubbleSlotWanted");
  EXPECT_NE(Anim(kc, Side(sides[0])), "BubbleSlotWanted") << "the one served was not what was wanted";
}

// Each payment shows "+N", N the coins paid (twice the price under Double coins), rising
// from the customer or the tip, and the header counts up to the new balance.
TEST(Feedback, EveryPaymentShowsItsNumberAndTheHeaderCountsToIt) {
  for (const bool doubled : {false, true}) {
    SCOPED_TRACE(doubled ? "Double coins" : "plain");
    Kitchen kc(1, 3);
    GlobalVariables::doubleCoins = doubled;
    kc.Start();
    const int before = GlobalVariables::coins;
    const int price = static_cast<int>(kc.k().ingredientsList.size() + kc.k().sideFoodOrders.size());
    ASSERT_TRUE(kc.ServeOrder());
    const int paid = doubled ? 2 * price : price;
    EXPECT_EQ(GlobalVariables::coins, before + paid);
    EXPECT_EQ(kc.Text("OrderPaidSpot/PaidHolder/Amount"), "+" + std::to_string(paid));
    EXPECT_EQ(Anim(kc, "OrderPaidSpot/PaidHolder"), "PaidRise");
    kc.h.frames(3);
    const int counting = std::stoi(kc.Text("CoinsText"));
    EXPECT_GE(counting, before);
    EXPECT_LT(counting, before + paid) << "the counter counts, it does not jump";
    kc.h.seconds(0.5);
    EXPECT_EQ(kc.Text("CoinsText"), std::to_string(before + paid));
    // The customer's tip, collected by a tap.
    kc.h.seconds(0.3);
    const std::string tip = std::string(kTips) + "/#0";
    const int amount = Number(kc.h.run("get " + tip + " TipsCollect tipsAmount"));
    const std::string at = kc.h.run("pos " + tip);
    ASSERT_EQ(kc.h.run("tap " + tip), "ok");
    kc.h.seconds(1.5);
    const int tipPaid = doubled ? 2 * amount : amount;
    EXPECT_EQ(GlobalVariables::coins, before + paid + tipPaid);
    EXPECT_EQ(kc.Text("TipPaidSpot/PaidHolder/Amount"), "+" + std::to_string(tipPaid));
    EXPECT_EQ(kc.Text("CoinsText"), std::to_string(before + paid + tipPaid));
    // The spot stands over the place the tip lay on (the tips' holder is 348 left, 150 down).
    const float tipX = std::stof(at.substr(3));
    const float spotX = std::stof(kc.h.run("pos TipPaidSpot").substr(3));
    EXPECT_FLOAT_EQ(spotX, tipX - 348.f);
  }
}

// The results say how far the score went past the goal, and under Double coins what was
// paid; the goal pill's bar reaches its first-star mark exactly at the goal.
TEST(Feedback, TheResultsSayCoinsAboveTheGoalAndTheDoubling) {
  for (const bool doubled : {false, true}) {
    SCOPED_TRACE(doubled ? "Double coins" : "plain");
    Kitchen kc(1, 1);
    GlobalVariables::doubleCoins = doubled;
    kc.Start();
    const float mark = MarkAt(kc);
    EXPECT_GT(mark, 0.5f);
    EXPECT_LT(mark, 1.f) << "the first star lies before the end of the bar";
    EXPECT_FLOAT_EQ(Fill(kc, "GoalBarFill"), 0.f);
    kc.PlayToTheEnd();
    ASSERT_TRUE(kc.WaitUntilOpen("WinMenu"));
    const int score = LevelGenerator::score;
    const std::string goalText = kc.Text("GoalFinalWinText");
    const int goal = std::stoi(goalText.substr(goalText.rfind('/') + 1));
    ASSERT_GT(score, goal);
    EXPECT_EQ(kc.Text("AboveGoalText"), std::to_string(score - goal) + " coins above the goal");
    const std::string row = "Canvas/PopUps/WinMenu/AnimationHolder/WinHolder/AnimationHolder/ResultsHolder/DoubledRow";
    EXPECT_EQ(kc.h.run("active " + row), doubled ? "ok 1" : "ok 0");
    if (doubled) {
      EXPECT_EQ(kc.Text(row + "/DoubledWinText"), std::to_string(score) + " \u00d72 = " + std::to_string(2 * score));
    }
    EXPECT_GE(Fill(kc, "GoalBarFill"), mark) << "the goal is reached, the bar is past the first star";
  }
}

TEST(Feedback, ALostLevelSaysTheDoublingToo) {
  Kitchen kc(1, 1);
  GlobalVariables::doubleCoins = true;
  kc.Start();
  ASSERT_TRUE(kc.ServeOrder());
  ASSERT_TRUE(kc.WaitUntilOpen("LoseMenu", 120)) << "one order is short of the goal";
  const int score = LevelGenerator::score;
  ASSERT_GT(score, 0);
  const std::string row = "Canvas/PopUps/LoseMenu/AnimationHolder/LoseHolder/AnimationHolder/ResultsHolder/DoubledRow";
  EXPECT_EQ(kc.h.run("active " + row), "ok 1");
  EXPECT_EQ(kc.Text(row + "/DoubledLoseText"), std::to_string(score) + " \u00d72 = " + std::to_string(2 * score));
}

TEST(Feedback, TimeAttacksResultSaysTheDoubling) {
  for (const bool doubled : {false, true}) {
    SCOPED_TRACE(doubled ? "Double coins" : "plain");
    Kitchen kc(2, 1);
    GlobalVariables::doubleCoins = doubled;
    kc.Start();
    for (int order = 0; order < 2; ++order) {
      ASSERT_TRUE(kc.ServeOrder());
      kc.h.seconds(1.1);
    }
    // Every order adds time: the clock runs out once the player stops serving.
    ASSERT_TRUE(kc.WaitUntilOpen("TimeAttackEndMenu", 400));
    const int meals = LevelGenerator::mealEarningFinal;
    ASSERT_GT(meals, 0);
    const std::string line = "Canvas/PopUps/TimeAttackEndMenu/AnimationHolder/Body/ResultHolder/DoubledTimeAttackText";
    EXPECT_EQ(kc.h.run("active " + line), doubled ? "ok 1" : "ok 0");
    if (doubled) {
      EXPECT_EQ(kc.Text(line), "Coins paid: " + std::to_string(meals) + " \u00d72 = " + std::to_string(2 * meals));
    }
  }
}

// The championship says where a burger starts: a first tap that is not the bottom bun, or
// SUBMIT on an empty tray, pulses the bottom bun's button with the line; after nine layers
// the top bun's button pulses and the line says only it fits.
TEST(Feedback, TheChampionshipRemindsWhereABurgerStartsAndEnds) {
  Kitchen kc(0, 1);
  kc.Start();
  struct Case {
    const char* what;
    std::string tap;
    const char* line;
    const char* pulses;
  };
  const Case cases[] = {
      {"a first tap that is not the bottom bun", "tap IngredientsHolder/#4/#0", "Start with the bottom bun",
       "IngredientsHolder/#0"},
      {"SUBMIT on an empty tray", "tap SubmitHolder/ButtonSubmit", "Start with the bottom bun", "IngredientsHolder/#0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sh::Object* wrongSound = kc.h.at("GlobalVariables/SoundManager/Sources/WrongIngredient");
    ASSERT_TRUE(wrongSound && wrongSound->audio());
    wrongSound->audio()->stop();
    ASSERT_EQ(kc.h.run(c.tap), "ok");
    EXPECT_TRUE(wrongSound->audio()->is_playing()) << "with the wrong tap's sound";
    EXPECT_EQ(kc.Text(kLine), c.line);
    EXPECT_EQ(Anim(kc, "CoachLine"), "CoachLineFlash");
    EXPECT_EQ(Anim(kc, c.pulses), "IngredientChampionshipWrongIdle");
    kc.h.seconds(0.3);
    EXPECT_EQ(kc.h.run("active Canvas/PopUps/ChefChampionshipMenu"), "ok 0") << "nothing was judged";
    kc.h.seconds(3.0);
    EXPECT_EQ(kc.Text(kLine), c.line);
    EXPECT_EQ(kc.h.run("rect CoachLine"), "ok 0 -334 0 0") << "gone again";
  }
  // Nine layers, then a filling instead of the top bun.
  ASSERT_EQ(kc.TapIngredient(1), "ok");
  for (int i = 0; i < 8; ++i) ASSERT_EQ(kc.TapIngredient(3 + i % 2), "ok");
  ASSERT_EQ(kc.k().championshipMainOrderIndex, 9);
  ASSERT_EQ(kc.TapIngredient(5), "ok");
  EXPECT_EQ(kc.Text(kLine), "Nine layers: only the top bun fits now");
  EXPECT_EQ(Anim(kc, "IngredientsHolder/#1"), "IngredientChampionshipWrongIdle");
  EXPECT_EQ(kc.k().championshipMainOrderIndex, 9) << "the filling was not taken";
}

// The tray stands in its place from the first moment the counter takes a tap.
TEST(Feedback, TheTrayIsInPlaceWhenTheButtonsFirstTakeTaps) {
  for (const int mode : {1, 2}) {
    SCOPED_TRACE(mode == 1 ? "level play" : "Time Attack");
    Kitchen kc(mode, 3);
    ASSERT_EQ(kc.TapOnTheWay({Kitchen::kPlay, Kitchen::kOk}), "ok");
    const int first = kc.k().ingredientsList.at(0);
    std::string tray, answer;
    for (int f = 0; f < 3 * 60; ++f) {
      tray = kc.h.run("pos FoodDeliveryHolder");
      if ((answer = kc.TapIngredient(first)) == "ok") break;
      kc.h.frames(1);
    }
    ASSERT_EQ(answer, "ok");
    kc.h.seconds(2);
    const std::string rest = kc.h.run("pos FoodDeliveryHolder");  // where the tray stays in play
    EXPECT_EQ(tray, rest) << "the tray had arrived before the first tap was taken";
    EXPECT_EQ(kc.k().currentIndexOfIngredient, 1);
  }
}

}  // namespace
}  // namespace game::test
