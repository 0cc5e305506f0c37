// Championship play in the real gameplay scene: submitting, the judges, the leaderboard
// with its rivals, prize and saves, the video offer, undo.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "championship/Championship.h"
#include "championship/Timer.h"
#include "engine/headless/scripted_ads.h"
#include "engine/sqlite_prefs.h"
#include "menus/MenuManager.h"
#include "platform/clock.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "tests/kitchen/kitchen_fixture.h"

namespace game::test {
namespace {

// Plays championship rounds through Champ, which starts a kitchen, drives it with commands such as
// taps, and reads sprites, labels, animator states and saved values back. A round has a fixed
// order: build a burger, submit, answer the video offer if one opens, and then the place is drawn,
// the board filled and the prize paid, while the judges' wait runs on its own. The random
// generator, the coins and the menu's pop-up type are shared beyond one Champ, so tests reseed
// just before the draw they want to control and compare or restore the static values. Undo tests
// work on the tray alone and never submit.
const std::string kMenu = "Canvas/PopUps/ChefChampionshipMenu";
const std::string kBoard = kMenu + "/AnimationHolder/ChampionshipLeaderBoard";

// Ingredient names are padded to two digits and side foods are not: Ing(4) is "world1/ing/04",
// Side(1) is "world1/side/1". Side names count from 1 while taps count from 0, so a tap written 20
// ends up as Side(1).
std::string Ing(int n) { return "world1/ing/" + std::string(n < 10 ? "0" : "") + std::to_string(n); }
std::string Side(int s) { return "world1/side/" + std::to_string(s); }

// A championship kitchen, started, with its counter tappable.
struct Champ {
  // Given a folder, the store is a file there that a second reader can open while the kitchen
  // runs; the save tests depend on this.
  explicit Champ(std::filesystem::path dir = {}) : kc(0, 1, 1, true, true, std::move(dir)) { kc.Start(); }
  LevelGenerator& k() { return kc.k(); }
  // An "ok" means that the tap was carried out, not that the tray changed: a filling tapped on an
  // empty tray also answers "ok" and adds nothing. Tests that care read the meal log or the slots
  // afterwards.
  void Build(const std::vector<int>& taps) {
    // Ingredients are 1 to 14; side foods are written 20 + index, as the meal log has them.
    for (int t : taps) EXPECT_EQ(t >= 20 ? kc.TapSide(t - 20) : kc.TapIngredient(t), "ok");
  }
  std::string Submit() { return kc.h.run("tap ButtonSubmit"); }
  // Submits and, when the video offer comes, says "no, thanks" to it as a player would.
  std::string SubmitAndDecline() {
    // A failed tap is handed back as it is, so the caller's comparison with "ok" shows the real
    // answer.
    if (std::string answer = Submit(); answer != "ok") return answer;
    // With no video available the offer never opens and the draw has already been made by the
    // submission, so there is nothing to decline.
    if (!k().championshipOfferOpen()) return "ok";
    return kc.TapOnTheWay({kNoThanks});
  }
  static inline const std::string kOffer = kMenu + "/AnimationHolder/WatchVideoHolder";
  static inline const std::string kNoThanks = kOffer + "/Panel/ButtonNoThanks";
  static inline const std::string kWatch = kOffer + "/Panel/ButtonWatch";
  std::string Undo() { return kc.h.run("tap ButtonUndo"); }
  // Reads one slot by its position, blank or not. Places count from 1 and children from 0.
  std::string Place(int place, const char* part, int child) {
    return kc.Sprite(std::string(Championship::PlaceHolder(place)) + "/FoodHolder/" + part + "/#" +
                     std::to_string(child));
  }
  // The layers of a place's burger and its side foods as sprite names, blank slots left out.
  std::vector<std::string> Layers(int place) {
    // Blanks are dropped wherever they lie, so an index into the result equals the child number
    // only while the burger has no gap. Tests that need the position check it with Place.
    std::vector<std::string> out;
    for (int c = 0; c < 10; ++c)
      if (std::string s = Place(place, "DeliveryHolderPlace", c); s != "ui/blank") out.push_back(s);
    return out;
  }
  std::vector<std::string> Sides(int place) {
    std::vector<std::string> out;
    // Closes up gaps in the same way: slots holding Side(1), blank, Side(3) come back as two
    // names.
    for (int c = 0; c < 4; ++c)
      if (std::string s = Place(place, "DeliverySideFoodHolderPlace", c); s != "ui/blank") out.push_back(s);
    return out;
  }
  // Empties the leaderboard, as the scene provides it before a submission.
  void ClearBoard() {
    // In a helper, ASSERT leaves only the helper; the calling test goes on with the failure
    // recorded.
    ASSERT_TRUE(kc.h.at("FirstPlaceHolder")) << "the leaderboard is shown";
    // All 10 layer slots and 4 side slots of each place are blanked, so whatever is read after the
    // next draw was put there by that draw, even if the burger is shorter than the one before.
    for (int p = 1; p <= 3; ++p) {
      for (int c = 0; c < 10; ++c)
        kc.h.at(std::string(Championship::PlaceHolder(p)) + "/FoodHolder/DeliveryHolderPlace/#" + std::to_string(c))
            ->image()
            ->sprite = {"ui/blank"};
      for (int c = 0; c < 4; ++c)
        kc.h.at(std::string(Championship::PlaceHolder(p)) + "/FoodHolder/DeliverySideFoodHolderPlace/#" +
                std::to_string(c))
            ->image()
            ->sprite = {"ui/blank"};
    }
  }
  // Finds the player by the label "YOU". A result of 0 means that no place has been given yet,
  // which the offer test uses to show that the draw still waits for an answer.
  int PlayerPlace() {
    for (int p = 1; p <= 3; ++p)
      if (kc.Text(Championship::NameLabel(p)) == "YOU") return p;
    return 0;
  }
  Kitchen kc;
};

TEST(ChampionshipPlaces, BoundariesWithAndWithoutTheVideo) {
  // Big enough to survive rounding: neighbouring floats near 0.6 to 0.98 lie about 6e-8 apart, so
  // adding 1e-6 really steps over the boundary.
  const float above = 1e-6f;
  struct Case {
    float r;
    bool video;
    int place;
  };
  // Upper bounds belong to the better place. Without the video, first place reaches up to 0.6 and
  // second up to 0.85; with it the limits move to 0.85 and 0.98. So a draw of 0.85 is second
  // without the video and first with it.
  const Case cases[] = {
      {0.f, false, 1},           {0.6f, false, 1},  {0.6f + above, false, 2}, {0.85f, false, 2},
      {0.85f + above, false, 3}, {0.98f, false, 3}, {1.f, false, 3},          {0.f, true, 1},
      {0.6f + above, true, 1},   {0.85f, true, 1},  {0.85f + above, true, 2}, {0.98f, true, 2},
      {0.98f + above, true, 3},  {1.f, true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("r " + std::to_string(c.r) + (c.video ? " with the video" : ""));
    EXPECT_EQ(Championship::PlaceFor(c.r, c.video), c.place);
  }
  // The amounts are fixed as numbers here because most other tests take PrizeFor itself as the
  // expected value and would follow a changed prize without failing.
  EXPECT_EQ(Championship::PrizeFor(1), 500);
  EXPECT_EQ(Championship::PrizeFor(2), 100);
  EXPECT_EQ(Championship::PrizeFor(3), 50);
}

TEST(ChampionshipSubmit, AnEmptyTrayOnlyShakesTheBottomBun) {
  Champ c;
  EXPECT_EQ(c.Submit(), "ok");
  EXPECT_EQ(c.kc.State("IngredientsHolder/#0"), "IngredientChampionshipWrongIdle");
  EXPECT_EQ(c.kc.h.run("active " + kMenu), "ok 0");
  EXPECT_EQ(GlobalVariables::coins, 0);
  // Without ChefPlayed in the store and with the submission still open, the player can go on to
  // build a burger and submit it in the same visit.
  EXPECT_FALSE(sh::prefs().has_key("ChefPlayed"));
  EXPECT_FALSE(c.k().championshipSubmitted());
}

TEST(ChampionshipSubmit, ThePlayersBurgerGoesToItsPlaceAndTheRivalsAreFullBurgers) {
  struct Case {
    const char* name;
    std::vector<int> taps;
    std::vector<std::string> layers, sides;
  };
  // In the second case side foods are tapped third first and first last, with the second never
  // tapped. The expected middle slot is therefore blank: a side food's slot follows from its kind
  // and not from the order of the taps.
  const Case cases[] = {
      {"bottom bun only", {1}, {Ing(1)}, {}},
      {"a full burger with side foods",
       {1, 5, 22, 3, 9, 2, 20},
       {Ing(1), Ing(5), Ing(3), Ing(9), Ing(2)},
       {Side(1), "ui/blank", Side(3)}},
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.name);
    ResetGameClassFields();
    Champ c;
    c.Build(cs.taps);
    ASSERT_EQ(c.SubmitAndDecline(), "ok");
    EXPECT_EQ(c.kc.h.run("active " + kMenu), "ok 1");
    // The draw is not seeded here, so the place is read from the board and the checks below hold
    // for whichever of the three came up.
    const int place = c.PlayerPlace();
    ASSERT_GE(place, 1);
    EXPECT_EQ(c.Layers(place), cs.layers);
    std::vector<std::string> sides;
    // Slots are read one by one because Sides() would drop the blank in the middle and hide a side
    // food that landed in the wrong slot.
    for (int s = 0; s < static_cast<int>(cs.sides.size()); ++s)
      sides.push_back(c.Place(place, "DeliverySideFoodHolderPlace", s));
    EXPECT_EQ(sides, cs.sides) << "each side food in its own slot";
    EXPECT_EQ(GlobalVariables::coins, Championship::PrizeFor(place));
    EXPECT_EQ(c.kc.Text("PrizeText"), "+" + std::to_string(Championship::PrizeFor(place)));
    for (int p = 1; p <= 3; ++p) {
      if (p == place) continue;
      const std::vector<std::string> rival = c.Layers(p);
      // Six to nine sprites are the two buns with four to seven fillings between them.
      ASSERT_GE(rival.size(), 6u);
      EXPECT_LE(rival.size(), 9u);
      EXPECT_EQ(rival.front(), Ing(1));
      EXPECT_EQ(rival.back(), Ing(2));
      EXPECT_NE(c.kc.Text(Championship::NameLabel(p)), "YOU");
    }
  }
}

TEST(ChampionshipSubmit, RivalsOverManyDrawsHave5To8LayersUnderTheTopBunAnd0To4SideFoodsInOrder) {
  Champ c;
  c.Build({1, 2});
  ASSERT_EQ(c.Submit(), "ok");  // opens the pop-up, whose leaderboard is then drawn again and again
  std::set<int> heights, side_counts;
  // Rivals draw their fillings from ingredients 3 to 11; 1 and 2 are the buns, and 12 to 14 must
  // not turn up.
  const std::set<std::string> fillings = {Ing(3), Ing(4), Ing(5), Ing(6), Ing(7), Ing(8), Ing(9), Ing(10), Ing(11)};
  // Fixed seeds make the 300 draws the same on every run, so the check that each height and count
  // occurs cannot fail by chance.
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    c.ClearBoard();
    sh::random().reseed(seed);
    c.k().GenerateLeaderBoardFood(false);
    const int you = c.PlayerPlace();
    for (int p = 1; p <= 3; ++p) {
      if (p == you) continue;
      SCOPED_TRACE("seed " + std::to_string(seed) + " place " + std::to_string(p));
      const std::vector<std::string> layers = c.Layers(p);
      // A burger of 9 sprites gives h = 8: the bottom bun at child 0, fillings at 1 to 7 and the
      // top bun at 8.
      const int h = static_cast<int>(layers.size()) - 1;  // child h holds the top bun
      heights.insert(h);
      ASSERT_GE(h, 5);
      ASSERT_LE(h, 8);
      EXPECT_EQ(c.Place(p, "DeliveryHolderPlace", 0), Ing(1));
      // Reading child h directly also rules out gaps. With a blank somewhere below, the top bun
      // would sit higher than the count of sprites says.
      EXPECT_EQ(c.Place(p, "DeliveryHolderPlace", h), Ing(2));
      for (int k = 1; k < h; ++k) {
        EXPECT_TRUE(fillings.count(layers[static_cast<size_t>(k)])) << layers[static_cast<size_t>(k)];
      }
      const std::vector<std::string> sides = c.Sides(p);
      side_counts.insert(static_cast<int>(sides.size()));
      // Side foods fill up from the first kind without leaving one out, so a rival with three has
      // kinds 1, 2 and 3.
      for (size_t s = 0; s < sides.size(); ++s) EXPECT_EQ(sides[s], Side(static_cast<int>(s) + 1));
    }
  }
  // Equal sets show more than the range checks above: both ends and all values between them were
  // reached.
  EXPECT_EQ(heights, (std::set<int>{5, 6, 7, 8}));
  EXPECT_EQ(side_counts, (std::set<int>{0, 1, 2, 3, 4}));
}

TEST(ChampionshipSubmit, TheNameLabelsFollowThePlaceOfTheDraw) {
  Champ c;
  c.Build({1, 2});
  ASSERT_EQ(c.Submit(), "ok");
  // Girls' and boys' names are merged because a rival's label may come from either list.
  const std::set<std::string> names = [&] {
    std::set<std::string> all(c.k().girlNames.begin(), c.k().girlNames.end());
    all.insert(c.k().boyNames.begin(), c.k().boyNames.end());
    return all;
  }();
  struct Case {
    float r;
    bool video;
    int place;
  };
  for (const Case cs : {Case{0.6f, false, 1}, Case{0.85f, false, 2}, Case{0.86f, false, 3}, Case{0.85f, true, 1},
                        Case{0.98f, true, 2}, Case{0.99f, true, 3}}) {
    SCOPED_TRACE("r " + std::to_string(cs.r));
    // Each call pays again into the same static coins, so the prize is measured as a difference
    // from case to case.
    const int before = GlobalVariables::coins;
    // This form takes the draw as an argument, so the place is known in advance and no seed is
    // needed.
    Championship::GenerateLeaderBoardFood(c.k(), cs.video, cs.r);
    EXPECT_EQ(c.PlayerPlace(), cs.place);
    EXPECT_EQ(GlobalVariables::coins - before, Championship::PrizeFor(cs.place));
    for (int p = 1; p <= 3; ++p) {
      if (p != cs.place) {
        EXPECT_TRUE(names.count(c.kc.Text(Championship::NameLabel(p))));
      }
    }
  }
}

TEST(ChampionshipNames, GetRandomNameDrawsFromBothListsAndReachesEveryName) {
  Champ c;
  std::set<std::string> seen;
  int girls = 0;
  const std::set<std::string> girl_names(c.k().girlNames.begin(), c.k().girlNames.end());
  // With 30 equally likely names, 3000 draws give about 100 of each and about 1500 girls. The
  // limits of 1200 and 1800 lie some eleven standard deviations away, so they catch a lopsided
  // choice of list and not bad luck.
  for (int i = 0; i < 3000; ++i) {
    const std::string name = c.k().GetRandomName();
    seen.insert(name);
    girls += girl_names.count(name) ? 1 : 0;
  }
  EXPECT_EQ(seen.size(), 30u);
  EXPECT_GT(girls, 1200);
  EXPECT_LT(girls, 1800);
}

TEST(ChampionshipSubmit, IsPaidAndSavedOncePerVisit) {
  Champ c;
  c.Build({1, 4, 2});
  ASSERT_EQ(c.SubmitAndDecline(), "ok");
  const int paid = GlobalVariables::coins;
  ASSERT_GT(paid, 0);
  sh::prefs().set_float("ChefTimer", 1.f);  // a mark: a second payment would write it again
  // Calls the method itself, so the guard against a second submission is tested whether or not the
  // button could still be reached under the pop-up.
  EXPECT_EQ(c.kc.h.run("call LevelGenerator LevelGenerator SubmitMeal"), "ok")
      << "pressed again while the pop-up opens";
  c.kc.h.seconds(0.5);
  EXPECT_EQ(c.kc.h.run("call LevelGenerator LevelGenerator SubmitMeal"), "ok");
  EXPECT_EQ(GlobalVariables::coins, paid);
  EXPECT_EQ(sh::prefs().get_float("ChefTimer"), 1.f);
}

TEST(ChampionshipJudges, ThinkThenBringInTheLeaderboardWhoseBackKeyGoesHome) {
  Champ c;
  c.Build({1, 2});
  // Both ad services have to be without a video, as either of them alone can provide the one the
  // offer needs.
  sh::scripted_second_ads().ready = false;
  sh::scripted_first_ads().video.withdraw("No fill");
  c.kc.h.frames(1);
  ASSERT_EQ(c.Submit(), "ok");
  EXPECT_FALSE(LevelGenerator::videoChampAvailable);
  const std::string judges = kMenu + "/AnimationHolder/WaitingForJudgesHolder";
  EXPECT_EQ(c.kc.h.run("active " + kMenu + "/AnimationHolder/WatchVideoHolder"), "ok 0") << "no video, no offer";
  EXPECT_EQ(c.kc.h.run("active " + judges), "ok 1");
  EXPECT_EQ(c.kc.State(judges), "WaitingForJudgesIdle");
  c.kc.h.seconds(0.55);
  EXPECT_NE(c.kc.State(judges), "WaitingForJudgesIdle") << "the judges arrive after half a second";
  // Time since the submission is now 5.45 seconds, and the next step reaches 5.65. The judges'
  // departure must fall between the two: half a second before they arrive and five seconds of
  // thinking.
  c.kc.h.seconds(4.9);
  EXPECT_NE(c.kc.State(judges), "WaitingForJudgesDeparting");
  EXPECT_EQ(c.kc.State(kBoard), "ChampionshipLeaderBoardHidden");
  c.kc.h.seconds(0.2);
  EXPECT_EQ(c.kc.State(judges), "WaitingForJudgesDeparting");
  c.kc.h.seconds(0.5);
  EXPECT_EQ(c.kc.State(kBoard), "ChampionshipLeaderBoardArriving");
  // Pop-up type 4 stands while the leaderboard is up, and the back key pressed next then leads
  // home.
  EXPECT_EQ(MenuManager::popupType, 4);
  EXPECT_EQ(c.kc.h.run("back"), "ok");
  EXPECT_EQ(c.kc.State("Canvas/PopUps/LoadingHolder/LoadingHolder/AnimationHolder"), "LoadingGameplayArriving");
  EXPECT_EQ(GlobalVariables::GameplayMode, 1) << "home";
  // The field is static and outlives this kitchen, so it is put back for the tests that follow.
  MenuManager::popupType = 1;
}

// A seed whose first draw lies between the two tables: second place with the usual odds,
// first with the better ones.
uint32_t SecondOrFirstSeed() {
  // Tries seeds on a generator of its own, leaving the shared one untouched. The seed it returns
  // works only if the place is the first value drawn after the reseed. The bounds repeat the
  // table's: above 0.6 misses first place with the usual odds, and up to 0.85 is still first with
  // the better ones.
  for (uint32_t seed = 1;; ++seed) {
    sh::Random probe(seed);
    const float r = probe.value01();
    if (r > 0.6f && r <= 0.85f) return seed;
  }
}

TEST(ChampionshipVideo, ThePlaceIsDrawnWhenTheOfferIsAnsweredWithTheOddsTheAnswerEarns) {
  struct Case {
    const char* answer;
    int place;
  };
  // With the same seed in every case, the place alone tells which odds were used: first for the
  // better ones, second for the usual ones. Only a video watched to its end earns the better ones.
  const Case cases[] = {
      {"watched to the end", 1},
      {"no, thanks", 2},
      {"the back key", 2},
      {"skipped", 2},
      {"the second service's video failed", 2},
      {"no video left to show", 2},
  };
  const uint32_t seed = SecondOrFirstSeed();
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.answer);
    Champ c;
    c.Build({1, 2});
    ASSERT_EQ(c.Submit(), "ok");
    ASSERT_TRUE(LevelGenerator::videoChampAvailable);
    EXPECT_EQ(c.kc.h.run("active " + Champ::kOffer), "ok 1");
    EXPECT_EQ(c.kc.h.run("active " + kMenu + "/AnimationHolder/WaitingForJudgesHolder"), "ok 0");
    c.kc.h.seconds(0.6);  // the offer is up; nothing is decided yet
    EXPECT_EQ(c.PlayerPlace(), 0);
    EXPECT_EQ(GlobalVariables::coins, 0);
    // The mark stands in the store for as long as a burger is submitted and unpaid, so a later
    // submission can tell that a prize is still owed.
    EXPECT_EQ(sh::prefs().get_int(Championship::kJudgementDue), 1);
    // Reseeded after the submission and right before the answer, so nothing drawn in between uses
    // up the value the seed was chosen for.
    sh::random().reseed(seed);
    const std::string answer = cs.answer;
    if (answer == "no, thanks") {
      ASSERT_EQ(c.kc.TapOnTheWay({Champ::kNoThanks}), "ok");
    } else if (answer == "the back key") {
      ASSERT_EQ(c.kc.h.run("back"), "ok");
    } else {
      // The services are changed after the offer has opened, so these cases cover a video that was
      // there when offered and then is skipped, fails or is gone.
      if (answer == "skipped") sh::scripted_first_ads().video.outcome = sh::VideoOutcome::skip;
      // The first service is emptied so that the request goes on to the second, which then reports
      // the failure.
      if (answer == "the second service's video failed") {
        sh::scripted_first_ads().video.withdraw("No fill");
        sh::scripted_second_ads().result = sh::ShowResult::failed;
      }
      if (answer == "no video left to show") {
        sh::scripted_first_ads().video.withdraw("No fill");
        sh::scripted_second_ads().ready = false;
      }
      ASSERT_EQ(c.kc.TapOnTheWay({Champ::kWatch}), "ok");
    }
    c.kc.h.frames(2);
    EXPECT_FALSE(c.k().championshipOfferOpen());
    EXPECT_EQ(c.kc.State(Champ::kOffer), "WatchVideoDeparting");
    EXPECT_EQ(c.kc.h.run("active " + kMenu + "/AnimationHolder/WaitingForJudgesHolder"), "ok 1");
    // Exactly one wait for the judges runs; two would bring in the leaderboard twice.
    EXPECT_EQ(c.k().running_routines("WaitForJudges"), 1);
    EXPECT_EQ(c.PlayerPlace(), cs.place);
    EXPECT_EQ(GlobalVariables::coins, Championship::PrizeFor(cs.place));
    EXPECT_EQ(sh::prefs().get_int("coins"), Championship::PrizeFor(cs.place));
    // The mark goes together with the payment. Left behind, it would make the next submission pay
    // for this burger again.
    EXPECT_FALSE(sh::prefs().has_key(Championship::kJudgementDue));
    EXPECT_FALSE(LevelGenerator::videoChampWatched) << "the better odds are used up";
    // A late second answer: "no, thanks" pressed again while the offer leaves.
    c.k().CloseWatchVideoReview();
    EXPECT_EQ(c.k().running_routines("WaitForJudges"), 1);
    EXPECT_EQ(GlobalVariables::coins, Championship::PrizeFor(cs.place)) << "paid once";
  }
}

TEST(ChampionshipVideo, TheBetterOddsServeOneBurgerNotTheNextAfterARestart) {
  const uint32_t seed = SecondOrFirstSeed();
  Champ c;
  c.Build({1, 2});
  ASSERT_EQ(c.Submit(), "ok");
  sh::random().reseed(seed);
  ASSERT_EQ(c.kc.TapOnTheWay({Champ::kWatch}), "ok");
  c.kc.h.frames(2);
  ASSERT_EQ(c.PlayerPlace(), 1);
  // Long enough for the judges to finish and the leaderboard to arrive, roughly six seconds after
  // the answer, so the restart comes from a completed round.
  c.kc.h.seconds(6.5);
  ASSERT_EQ(c.kc.h.run("call LevelGenerator LevelGenerator StartLoadingSceneFromGameplay restart"), "ok");
  c.kc.h.seconds(2.0);  // the curtain, then the loading scene's second
  ASSERT_EQ(c.kc.h.run("scene"), "ok GamePlay");
  c.kc.h.seconds(1.1);
  c.kc.Start();
  c.Build({1, 2});
  // The same draw as before now has to give second place. If the better odds had survived the
  // restart, it would be first again.
  sh::random().reseed(seed);
  ASSERT_EQ(c.SubmitAndDecline(), "ok");
  EXPECT_EQ(c.PlayerPlace(), 2);
  // 500 for first place and then 100 for second. The coins carry over the restart, and a second
  // win would make 1000.
  EXPECT_EQ(GlobalVariables::coins, 600);
}

TEST(ChampionshipBackKey, NoPauseOpensUnderTheChampionshipPopUp) {
  // The judges' wait begins at a different moment in each case: after the declined offer, or
  // directly at the submission.
  for (const bool video : {true, false}) {
    SCOPED_TRACE(video ? "with the video offer" : "no video");
    Champ c;
    c.Build({1, 2});
    if (!video) {
      sh::scripted_second_ads().ready = false;
      sh::scripted_first_ads().video.withdraw("No fill");
      c.kc.h.frames(1);
    }
    ASSERT_EQ(c.Submit(), "ok");
    c.kc.h.seconds(0.6);
    if (video) {
      EXPECT_EQ(c.kc.h.run("back"), "ok");  // declines the offer
      EXPECT_FALSE(c.k().championshipOfferOpen());
      EXPECT_GE(c.PlayerPlace(), 1);
      c.kc.h.seconds(2.1);  // past the back key's block
    }
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(c.kc.h.run("back"), "ok");
      c.kc.h.seconds(1.0);
      EXPECT_EQ(c.kc.h.run("active Canvas/PopUps/PopUpPause"), "ok 0") << "the judges are tasting";
    }
    // The key presses neither ended the wait nor started another one.
    EXPECT_EQ(c.k().running_routines("WaitForJudges"), 1);
    // By now more than six seconds have passed since the wait began in both cases, 8.1 after the
    // declined offer and 6.6 after a submission without one, so the leaderboard must be up.
    c.kc.h.seconds(4.0);
    EXPECT_EQ(MenuManager::popupType, 4) << "the leaderboard came";
    MenuManager::popupType = 1;
  }
}

TEST(ChampionshipSaves, TheCooldownIsOnDiskAtTheSubmissionAndThePrizeWithTheEndOfTheMark) {
  sh::test::TempDir dir;
  // Holds the same moment that the engine's clock is fixed to below, so the saved time can be
  // compared as a date and not as text.
  sh::FixedClock at(sh::DateTime{2026, 3, 14, 15, 9, 26});
  {
    Champ c(dir.path());
    c.kc.h.engine().fix_clock("2026-03-14 15:09:26");
    c.Build({1, 7, 2});
    ASSERT_EQ(c.Submit(), "ok");
    // Another reader of the file sees what the submission saved.
    auto reader = sh::SqlitePrefs::open(dir.path() / "prefs.sqlite3");
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->get_float("ChefTimer"), 7200.f);
    EXPECT_EQ(reader->get_int("ChefPlayed"), 1);
    // The burger is recorded as unpaid before the offer is answered, so a run that ends here does
    // not lose the prize.
    EXPECT_EQ(reader->get_int(Championship::kJudgementDue), 1);
    EXPECT_EQ(reader->get_int("coins"), 0) << "nothing paid while the offer is up";
    EXPECT_EQ(sh::parse_general(reader->get_string("VremeQuit")), at.now());
    // The reader is let go before the game writes again, and a new one is opened to see the next
    // state of the file.
    reader.reset();
    // Half a minute passes while the offer is up. If the payment wrote the cooldown afresh, the
    // saved time would move with it and the final figure would be 7200 instead of 7170.
    c.kc.h.engine().move_clock(30);
    ASSERT_EQ(c.kc.TapOnTheWay({Champ::kNoThanks}), "ok");
    const int prize = GlobalVariables::coins;
    ASSERT_GT(prize, 0);
    reader = sh::SqlitePrefs::open(dir.path() / "prefs.sqlite3");
    EXPECT_EQ(reader->get_int("coins"), prize);
    EXPECT_FALSE(reader->has_key(Championship::kJudgementDue));
    EXPECT_EQ(reader->get_float("ChefTimer"), 7200.f) << "the cooldown began at the submission, not now";
    reader.reset();
    c.kc.h.seconds(1.0);  // the judges are still thinking
    // The quit save takes the 30 seconds since the submission off the cooldown: 7200 - 30 = 7170.
    // The second of frames before it does not count, as the fixed clock stands still.
    c.kc.h.engine().quit();
  }
  auto store = sh::SqlitePrefs::open(dir.path() / "prefs.sqlite3");
  ASSERT_TRUE(store);
  EXPECT_EQ(store->get_float("ChefTimer"), 7170.f) << "the quit save counts from the submission";
  EXPECT_EQ(store->get_int("ChefPlayed"), 1);
  EXPECT_GT(store->get_int("coins"), 0);
}

TEST(ChampionshipSaves, ABurgerStillDueFromAnEarlierRunIsPaidBeforeTheNextTakesItsMark) {
  Champ c;
  sh::prefs().set_int(Championship::kJudgementDue, 1);  // a run ended during the offer, and this one began here
  c.Build({1, 2});
  ASSERT_EQ(c.Submit(), "ok");
  // The submission itself pays the earlier burger, before this one's offer is answered. Its place
  // is drawn unseeded, so any of the three prizes is right.
  const int earlier = GlobalVariables::coins;
  EXPECT_TRUE(earlier == 500 || earlier == 100 || earlier == 50) << earlier;
  EXPECT_EQ(sh::prefs().get_int("coins"), earlier);
  EXPECT_EQ(sh::prefs().get_int(Championship::kJudgementDue), 1) << "this burger's own mark";
  ASSERT_EQ(c.kc.TapOnTheWay({Champ::kNoThanks}), "ok");
  // Two separate payments: with 100 for the earlier burger and first place for this one, the coins
  // come to 600.
  EXPECT_EQ(GlobalVariables::coins, earlier + Championship::PrizeFor(c.PlayerPlace()));
  EXPECT_FALSE(sh::prefs().has_key(Championship::kJudgementDue));
}

// ---- undo -----------------------------------------------------------------------------------

TEST(ChampionshipUndo, TakesOffInReverseOrderAcrossLayersAndSideFoods) {
  Champ c;
  // Four layers and two side foods, mixed so that undoing by kind instead of by time would show at
  // the second step.
  c.Build({1, 5, 21, 7, 20, 2});
  LevelGenerator& k = c.k();
  struct Step {
    std::vector<int> log;
    int layers, sides;
    const char* emptied;
  };
  // Each row is the state after one more undo. A layer's slot is the number of layers left, so
  // taking the top bun off four empties #3. A side food's slot is its own index, so 21 empties #1
  // even though it was the first one placed.
  const Step steps[] = {
      {{1, 5, 21, 7, 20}, 3, 2, "DeliveryHolder/#3"},
      {{1, 5, 21, 7}, 3, 1, "DeliverySideFoodHolder/#0"},
      {{1, 5, 21}, 2, 1, "DeliveryHolder/#2"},
      {{1, 5}, 2, 0, "DeliverySideFoodHolder/#1"},
      {{1}, 1, 0, "DeliveryHolder/#1"},
      {{}, 0, 0, "DeliveryHolder/#0"},
  };
  for (const Step& s : steps) {
    ASSERT_EQ(c.Undo(), "ok");
    // The item leaves the tray a moment after the press, and the next undo must not come before
    // that.
    c.kc.h.seconds(0.2);
    EXPECT_EQ(k.championshipallMealsOrder, s.log);
    EXPECT_EQ(k.championshipMainOrderIndex, s.layers);
    EXPECT_EQ(k.championshipSideOrderIndex, s.sides);
    EXPECT_EQ(c.kc.Sprite(s.emptied), "ui/blank");
  }
  EXPECT_EQ(c.kc.Sprite("DeliverySideFoodHolder/#1"), "ui/blank");
  ASSERT_EQ(c.Undo(), "ok") << "an empty tray: nothing happens";
  c.kc.h.seconds(0.2);
  EXPECT_TRUE(k.championshipallMealsOrder.empty());
  EXPECT_EQ(k.championshipMainOrderIndex, 0);
}

TEST(ChampionshipUndo, AfterTheTopBunLayersGoOnAndAfterTheBottomBunItMustComeFirstAgain) {
  Champ c;
  LevelGenerator& k = c.k();
  c.Build({1, 6, 2});
  // The top bun closes the burger. The flag has to fall when that bun is undone, or the next
  // filling would be refused as coming after the end.
  ASSERT_TRUE(k.championshipEndOrder);
  c.Undo();
  c.kc.h.seconds(0.2);
  EXPECT_FALSE(k.championshipEndOrder);
  c.Build({8});
  EXPECT_EQ(k.championshipallMealsOrder, (std::vector<int>{1, 6, 8})) << "a layer, not a pulse of Submit";
  // Three undos for the three entries 1, 6 and 8, each given time to finish so that none is
  // swallowed by the one before.
  for (int i = 0; i < 3; ++i) {
    c.Undo();
    c.kc.h.seconds(0.2);
  }
  EXPECT_EQ(k.championshipMainOrderIndex, 0);
  c.Build({5});
  EXPECT_TRUE(k.championshipallMealsOrder.empty()) << "only the bottom bun starts a burger";
  c.Build({1});
  EXPECT_EQ(k.championshipallMealsOrder, (std::vector<int>{1}));
}

TEST(ChampionshipUndo, TwoUndosWithinTheWaitNeverCorruptTheTray) {
  struct Case {
    const char* name;
    std::vector<int> taps;
    std::vector<int> left;
    int layers, sides;
  };
  // Each case loses exactly one entry although undo is pressed twice: {1, 20} becomes {1} and not
  // an empty tray. Equal layers are included because a removal by value could take off both or the
  // wrong one.
  const Case cases[] = {
      {"a side food over the bun", {1, 20}, {1}, 1, 0},
      {"two equal layers", {1, 5, 5}, {1, 5}, 2, 0},
      {"the only layer", {1}, {}, 0, 0},
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.name);
    ResetGameClassFields();
    Champ c;
    c.Build(cs.taps);
    ASSERT_EQ(c.Undo(), "ok");
    // Shorter than the removal takes, so the second press arrives while the first is still under
    // way. Its "ok" says just that the button was tapped.
    c.kc.h.seconds(0.05);
    ASSERT_EQ(c.Undo(), "ok");
    // Lets anything the second press might have started run out before the tray is read.
    c.kc.h.seconds(0.3);
    LevelGenerator& k = c.k();
    EXPECT_EQ(k.championshipallMealsOrder, cs.left);
    EXPECT_EQ(k.championshipMainOrderIndex, cs.layers);
    EXPECT_EQ(k.championshipSideOrderIndex, cs.sides);
    // Compares two truths for each slot: filled, and below the layer count. With two layers, #0
    // and #1 must show a sprite and #2 to #9 must be blank, which catches a counter that has
    // drifted from the pictures.
    for (int slot = 0; slot < 10; ++slot)
      EXPECT_EQ(c.kc.Sprite("DeliveryHolder/#" + std::to_string(slot)) != "ui/blank", slot < cs.layers) << slot;
  }
}

}  // namespace
}  // namespace game::test
