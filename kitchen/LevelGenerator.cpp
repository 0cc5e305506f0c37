/*
 * Ties the kitchen to its scene and prepares it for a level. Binding registers the operations and
 * fields by name and finds the scene objects the kitchen works on. Then created() fills the
 * picture lists from the catalogue, clears what the previous level left in the static state, and
 * dresses the room and the counter for the selected world; start() shows the coins again and
 * launches SetUpRoutine. Catalogue numbers and counter places differ, so pictures reach their
 * buttons through IngredientPlace and SidePlace.
 */
#include "kitchen/LevelGenerator.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "ads/AdsManager.h"
#include "audio/SoundManager.h"
#include "championship/Championship.h"
#include "kitchen/AnimEvents.h"
#include "kitchen/CharacterChanger.h"
#include "kitchen/CustomerTimer.h"
#include "kitchen/LevelTimer.h"
#include "kitchen/OrderDraw.h"
#include "kitchen/TipsCollect.h"
#include "platform/animator.h"
#include "platform/log.h"
#include "platform/needs.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "state/Catalogue.h"
#include "state/CharacterParser.h"
#include "state/GlobalVariables.h"
#include "state/LevelShape.h"
#include "state/LevelsParser.h"
#include "state/MenuHost.h"
#include "state/Saturating.h"
#include "util/SceneEdits.h"

namespace game {

// Gives null in a scene without the kitchen, so callers test the result, as the animation hooks do
// before they pay a tip.
LevelGenerator* FindKitchen() {
  sh::Object* o = sh::find_object("LevelGenerator");  // dynamic: asked from every scene, the kitchen only in one
  return o ? o->get_component<LevelGenerator>() : nullptr;
}

MenuHost* LevelGenerator::Menus() const { return MenuHost::On(sh::active(canvas)); }

// The strings given to start_routine and invoke are names registered here, such as "SetUpRoutine";
// renaming a method means changing those strings too. Coroutines are registered with SH_ROUTINE,
// plain calls with SH_OP.
void LevelGenerator::bind(sh::ClassBinder<LevelGenerator>& b) {
  SH_OP(b, GenerateNewOrder);
  SH_OP(b, NewCharacter);
  SH_OP(b, MainMealOrded);
  SH_OP(b, SideMealOrder);
  SH_OP(b, ResetMainFood);
  SH_OP(b, ResetSideFood);
  SH_OP(b, FoodDeliveryStart);
  SH_OP(b, ClickedIngredient);
  SH_OP(b, ClickedSideFood);
  SH_OP(b, ClickedIngredientButton);
  SH_OP(b, ClickedSideFoodButton);
  SH_OP(b, AddPointsToScore);
  SH_OP(b, EnableInteraction);
  SH_OP(b, DisableInteraction);
  SH_ROUTINE(b, SetUpRoutine);
  SH_OP(b, SetGoalPopUp);
  SH_OP(b, StartGameChange);
  SH_OP(b, StartGame);
  SH_ROUTINE(b, StartGameCoorutine);
  SH_OP(b, ActivatePauseButton);
  SH_OP(b, CreateTip);
  SH_OP(b, ActivateHintPowerUp);
  SH_OP(b, ActivateTipMasterPowerUp);
  SH_OP(b, ActivateHappyTimePowerUp);
  SH_OP(b, BuyStartPowerUp);
  SH_OP(b, HideHints);
  SH_ROUTINE(b, HideHintsCoorutine);
  SH_OP(b, ActivateHints);
  SH_ROUTINE(b, ActivateHintsCoorutine);
  SH_OP(b, StartLoadingSceneFromGameplay);
  SH_OP(b, SubmitMeal);
  SH_OP(b, UndoMeal);
  SH_OP(b, CloseWatchVideoReview);
  SH_ROUTINE(b, WaitForJudges);
  SH_ROUTINE(b, UndoMealCoorutine);
  SH_OP(b, GenerateLeaderBoardFood);

  BindScene(sh::needs(b));
  BindFields(b);
}

void LevelGenerator::BindFields(sh::ClassBinder<LevelGenerator>& b) {
  SH_FIELD(b, maxNumberOfCharachters);
  // The three decor lists are used as they were bound. The order, counter, side food and unlock
  // lists are different: TakeCataloguePictures assigns them anew in created(), so anything they
  // held before that is replaced.
  SH_FIELD(b, WorldOneSprites);
  SH_FIELD(b, WorldTwoSprites);
  SH_FIELD(b, WorldThreeSprites);
  SH_FIELD(b, IngredientsSprites);
  SH_FIELD(b, IngredientWorld1ReferenceSprites);
  SH_FIELD(b, IngredientWorld2ReferenceSprites);
  SH_FIELD(b, IngredientWorld3ReferenceSprites);
  SH_FIELD(b, IngredientOnTableWorld1ReferenceSprites);
  SH_FIELD(b, IngredientOnTableWorld2ReferenceSprites);
  SH_FIELD(b, IngredientOnTableWorld3ReferenceSprites);
  SH_FIELD(b, empty);
  SH_FIELD(b, SideFoodSprites);
  SH_FIELD(b, SideFoodSpritesWorld1);
  SH_FIELD(b, SideFoodSpritesWorld2);
  SH_FIELD(b, SideFoodSpritesWorld3);
  SH_FIELD(b, UnlockedSpritesWorld1);
  SH_FIELD(b, UnlockedSpritesWorld2);
  SH_FIELD(b, UnlockedSpritesWorld3);
  SH_FIELD(b, TipsTemplate);
  SH_FIELD(b, hintHolder);
  SH_FIELD(b, sideFoodHintsHolder);
  SH_FIELD(b, hintPowerPrice);
  SH_FIELD(b, tipsMasterPowerPrice);
  SH_FIELD(b, happyTimePowerPrice);
  SH_FIELD(b, firstOrder);
  SH_FIELD(b, mealPrice);
  SH_FIELD(b, DeliveryHolder);
  SH_FIELD(b, MainMealOrder);
  SH_FIELD(b, SideFoodOrder);
  SH_FIELD(b, DeliverySideFoodHolder);
  SH_FIELD(b, FoodDeliveryHolder);
  SH_FIELD(b, CorrectHolder);
  SH_FIELD(b, CharacterChangerObject);
  SH_FIELD(b, CorrectSprite);
  SH_FIELD(b, IncorectSprite);
  SH_FIELD(b, lastNumberofMainMealOrders);
  SH_FIELD(b, numberofMainMealOrders);
  SH_FIELD(b, maxNumberOfSideFoodOrders);
  SH_FIELD(b, numberOfSideFoodOrders);
  SH_FIELD(b, numberOfIngredientsForMainMeal);
  SH_FIELD(b, currentIndexOfIngredient);
  SH_FIELD(b, maxNumberOfIngredientsPerOrder);
  SH_FIELD(b, lastIngredient);
  SH_FIELD(b, ingredientsList);
  SH_FIELD(b, sideFoodOrders);
  SH_FIELD(b, sideFoodOrdersBackUp);
  SH_FIELD(b, allPosiblleSideFoodOrders);
  SH_FIELD(b, championshipallMealsOrder);
  SH_FIELD(b, currentSideOrder);
  SH_FIELD(b, sideFoodChecked);
  SH_FIELD(b, mainFoodFoodChecked);
  SH_FIELD(b, championshipMainOrderIndex);
  SH_FIELD(b, championshipSideOrderIndex);
  SH_FIELD(b, championshipEndOrder);
  SH_FIELD(b, girlNames);
  SH_FIELD(b, boyNames);
  SH_FIELD(b, character1RandomCurrent);
  SH_FIELD(b, character2RandomCurrent);
  SH_FIELD(b, character3RandomCurrent);
  SH_FIELD(b, character4RandomCurrent);
  SH_FIELD(b, character5RandomCurrent);
  SH_FIELD(b, character6RandomCurrent);
  SH_FIELD(b, character7RandomCurrent);
  // The names registered as views are answers to ask for, not variables to set: other classes call
  // setUpFailed() and gameActive() as functions. The plain fields and statics around them are
  // stored values that code assigns directly.
  SH_VIEW(b, championshipSubmitted);
  SH_VIEW(b, championshipOfferOpen);
  SH_VIEW(b, setUpFailed);
  SH_VIEW(b, setUpDone);
  SH_VIEW(b, playStarted);
  SH_VIEW(b, levelOver);
  SH_VIEW(b, scoreFinal);
  SH_VIEW(b, leaving);

  SH_STATIC(b, videoChampAvailable);
  SH_STATIC(b, videoChampWatched);
  SH_STATIC_VIEW(b, timeFreezeActive);
  SH_STATIC(b, winGame);
  SH_STATIC(b, currentCharacter);
  SH_STATIC(b, lastCharacter);
  SH_STATIC(b, score);
  SH_STATIC(b, tipsEarningsFinal);
  SH_STATIC(b, mealEarningFinal);
  SH_STATIC_VIEW(b, gameActive);
  SH_STATIC_VIEW(b, gameStarted);
  SH_STATIC(b, customerActive);
  SH_STATIC(b, hintsPowerActive);
  SH_STATIC(b, tipsMasterPowerActive);
  SH_STATIC(b, happyTimePowerActive);
  SH_STATIC(b, numberOfTips);
  SH_STATIC(b, isMadCustomer);
  SH_STATIC(b, numberOfCoinsTaken);
  SH_STATIC(b, tutorial);
  SH_STATIC(b, tipsTutorial);
  SH_STATIC(b, timeVideoWatched);
  SH_STATIC_VIEW(b, playRunning);
  SH_STATIC_VIEW(b, tipsTutorialWaiting);
  // The level's phase changes through events given to session.Apply, for example kKitchenOpens in
  // created() and kLeaveFailed when a scene load fails, and not by assigning flags.
  SH_STATE(b, session);
}

// What the kitchen works on in its scene, found once before created(); a scene file that
// lacks any of it is refused when it loads.
void LevelGenerator::BindScene(sh::NeedsBinder<LevelGenerator> n) {
  using G = LevelGenerator;
  n.component("LevelTimer", &G::levelTimer);
  n.component("CustomerTimerBar", &G::customerTimer);
  MenuHost::Needed(n.object("Canvas", &G::canvas));
  n.component("CharacterHolder", &G::characterChanger);
  // The world's dressing.
  n.image("MainMenu/AnimationHolder/BG", &G::decorBG);
  n.image("MainMenu/AnimationHolder/BG/BGBlur", &G::decorBlur);
  n.image("RestorantHolder", &G::decorRestaurant);
  n.image("Tray", &G::decorTray);
  n.image("Plate", &G::decorPlate);
  // An entry without a member stores nothing; it only makes the scene prove that the object and
  // its animation states are there.
  n.animator("Plate").states({"IgredientArrival", "IgredientDeparting"});
  n.animator("Plate");
  n.image("LeftLegImage", &G::decorLeftLeg);
  n.image("RightLegImage", &G::decorRightLeg);
  n.image("TableHolderImage", &G::decorTable);
  n.image("BurgerPosterImage", &G::decorPoster);
  // Nine children because created() paints tiles 0 to 8 in two of the worlds.
  n.object("TableHolder", &G::tableHolder).children(9);
  // The counter: child k holds button 0 (its child 0 the hint arrow) and lock 1.
  n.object("IngredientsHolder", &G::hintHolder).children(kIngredientCount);
  n.object("SideFoodsHolder", &G::sideFoodHintsHolder).children(kSideFoodCount);
  // What the modes switch off.
  n.object("PowerUpsHolder", &G::powerUpsHolder);
  n.object("LevelTimerHolder", &G::levelTimerHolder);
  n.animator("HeaderHolder/GoalHolder", &G::goalHolder).states({"GoalReach"});
  n.object("MainMenu/AnimationHolder/HeaderHolder/CoinHolderlHolder", &G::coinHolder);
  n.object("ChampionshipHolder", &G::championshipHolder);
  n.animator("CustomerTimer", &G::customerTimerHolder).states({"CustomerTimerIdle"});
  // The labels and the pop-ups.
  n.text("CoinsText", &G::coinsLabel);
  n.text("NumberOfCoinsGoal", &G::goalCoinsText);
  n.text("TextHeaderGoalLevel", &G::headerGoalText);
  n.text("StartGoalText", &G::startGoalText);
  n.text("MainGoalText", &G::mainGoalText);
  n.object("Canvas/PopUps", &G::popUps);
  n.text("Canvas/PopUps/PopUpUnlocked/AnimationHolder/Body/HeaderHolder/TextHeader", &G::titleUnlock);
  n.text("Canvas/PopUps/PopUpUnlocked/AnimationHolder/Body/ContentHolder/TextBG/TextMessage", &G::messageUnlock);
  n.image("Canvas/PopUps/PopUpUnlocked/AnimationHolder/Body/ContentHolder/ItemBG/Item", &G::imageUnlock);
  n.object("Canvas/PopUps/LoadingHolder", &G::loadingHolder);
  // The curtain's animator sits two levels below the holder, the same distance
  // AnimEvents::TurnOfLoading climbs to switch a curtain off. The departing state is also what
  // lifts the curtain when a scene fails to load.
  n.animator("Canvas/PopUps/LoadingHolder/LoadingHolder/AnimationHolder", &G::loadingCurtain)
      .states({"LoadingGameplayArriving", "LoadingGameplayDeparting"});
  // Row k of the goal pop-up's boosts: 0 the button, 2 the price, 3 the lock, 4 the bought mark.
  n.object("Canvas/PopUps/PopUpGoal/AnimationHolder/Body/ContentHolder/PowerslHolder", &G::boostRows).children(3);
  n.button("Canvas/PopUps/PopUpGoal/AnimationHolder/Body/ButtonPlay", &G::playButton);
  n.button("Canvas/PopUps/PopUpMessage/AnimationHolder/Body/ButtonOk", &G::messageOkButton);
  n.animator("CoinsHolder", &G::coinsHolder).states({"NotEnoughCoins"});
  n.button("StopTimeImage", &G::stopTimeImage);
  // The button of the same object is bound above; this line adds that it must carry an image as
  // well.
  n.image("StopTimeImage");
  n.button("AddTimeImage", &G::addTimeImage);
  n.image("AddTimeImage");
  n.object("LockedStopTime", &G::stopTimeLock);
  n.object("LockedAddTime", &G::addTimeLock);
  n.button("ButtonPause", &G::pauseButton);
  // The order, the tray and the customer.
  n.object("CharacterHolder", &G::CharacterChangerObject);
  n.animator("CharacterHolder/AnimationHolder", &G::characterFigure)
      .states({"CharacterIArriving", "CharacterOffStage", "CharacterHappyDeparting", "CharacterAwayHappy"});
  // This holder, the order and each leaderboard place are all asked for ten children, and their
  // side food holders for kSideFoodCount, so one slot number is valid in each of them.
  n.object("DeliveryHolder", &G::DeliveryHolder).children(10);
  n.object("MainMealOrder", &G::MainMealOrder).children(10);
  n.object("SideFoodOrder", &G::SideFoodOrder).children(kSideFoodCount);
  n.object("DeliverySideFoodHolder", &G::DeliverySideFoodHolder).children(kSideFoodCount);
  n.animator("FoodDeliveryHolder", &G::FoodDeliveryHolder).states({"TrayArriving", "TrayDeparting"});
  n.animator("CorrectHolder", &G::CorrectHolder).children(2).states({"CorrectArrival"});
  n.image("ReferenceImage/CorrectImage", &G::correctImage);
  n.image("ReferenceImage/IncorrectImage", &G::incorrectImage);
  n.animator("ClockHolder", &G::clockHolder).states({"ClockIdle"});
  n.object("Canvas/MainMenu/AnimationHolder/RestorantHolder/Tips", &G::tipsHolder);
  n.animator("TipsTutorialHolder", &G::tipsTutorialHolder).states({"TipsTutorialArriving", "TipsTutorialDeparting"});
  n.object("HeadBG", &G::headBG);
  n.object("Canvas/PopUps/WinMenu/AnimationHolder/WinHolder", &G::winHolder);
  // The same object that AnimEvents::WinSparkles switches on, reached there through its own
  // binding.
  n.object("Canvas/PopUps/WinMenu/AnimationHolder/WinHolder/AnimationHolder/SparklesMain", &G::winSparkles);
  n.object("ClockHolder/AnimationHolder/SmokeHolder/SmokeParticleMidle", &G::clockSmoke);
  // What the screen tells the player: the line over the counter, the payments' "+N", the
  // goal pill's way to the stars.
  n.animator("CoachLine", &G::coachLine).states({"CoachLineShown", "CoachLineFlash", "CoachLineGone"});
  n.text("CoachLine/Text", &G::coachText);
  n.object("OrderPaidSpot", &G::orderPaidSpot);
  n.text("OrderPaidSpot/PaidHolder/Amount", &G::orderPaidAmount);
  n.animator("OrderPaidSpot/PaidHolder", &G::orderPaidHolder).states({"PaidRise"});
  n.object("TipPaidSpot", &G::tipPaidSpot);
  n.text("TipPaidSpot/PaidHolder/Amount", &G::tipPaidAmount);
  n.animator("TipPaidSpot/PaidHolder", &G::tipPaidHolder).states({"PaidRise"});
  n.image("GoalBarFill", &G::goalBarFill);
  n.image("FirstStarMark", &G::firstStarMark);
  n.object("OrderBubble/WantedArrowSpot", &G::wantedArrow);
  n.animator("OrderBubble/WantedArrowSpot/Arrow").states({"WantedArrowShown"});
  // The championship's counter.
  n.animator("SubmitHolder", &G::submitHolder).states({"SubmitPulsing"});
  n.animator("TrayHolder/Plate", &G::championshipPlate).states({"IgredientArrival"});
  n.object("Canvas/PopUps/ChefChampionshipMenu", &G::championshipMenu);
  n.text("Canvas/PopUps/ChefChampionshipMenu/AnimationHolder/ChampionshipLeaderBoard/PrizeHolder/PrizeText",
         &G::prizeText);
  // The leaderboard's places, filled by the place drawn (the championship looks them up by
  // that place's name).
  const std::string board = "Canvas/PopUps/ChefChampionshipMenu/AnimationHolder/ChampionshipLeaderBoard/";
  // Builds paths such as board + "FirstPlaceHolder/FoodHolder/DeliveryHolderPlace". No member is
  // bound, so a missing place is noticed when the scene loads and not when the leaderboard is
  // first filled.
  for (const char* place : {"FirstPlaceHolder", "SecondPlaceHolder", "ThirdPlaceHolder"}) {
    n.object(board + place + "/FoodHolder/DeliveryHolderPlace").children(10);
    n.object(board + place + "/FoodHolder/DeliverySideFoodHolderPlace").children(kSideFoodCount);
  }
  for (const char* name :
       {"FirstPlaceHolder/NamePlate/Name1", "SecondPlaceHolder/NamePlate/Name2", "ThirdPlaceHolder/NamePlate/Name3"})
    n.text(board + name);
  n.animator("Canvas/PopUps/ChefChampionshipMenu/AnimationHolder/WatchVideoHolder", &G::championshipOffer)
      .states({"WatchVideoDeparting"});
  n.animator("Canvas/PopUps/ChefChampionshipMenu/AnimationHolder/WaitingForJudgesHolder", &G::judgesHolder)
      .states({"WaitingForJudgesArriving", "WaitingForJudgesDeparting"});
}

// Turns a customer type counted from 0 into the matching field counted from 1: type 0 gives
// character1RandomCurrent and type 6 gives character7RandomCurrent. The index is not checked, so t
// must lie in 0 to 6. The result is a reference into this object, and assigning to it changes the
// field itself.
int& LevelGenerator::RandomCurrent(int t) {
  int* f[] = {&character1RandomCurrent, &character2RandomCurrent, &character3RandomCurrent, &character4RandomCurrent,
              &character5RandomCurrent, &character6RandomCurrent, &character7RandomCurrent};
  return *f[t];
}

// Keeps the same numbering as RandomCurrent, so one t names the current and the last value of one
// type. Both tables must stay in the same order. These fields are not registered in BindFields,
// unlike the current ones.
int& LevelGenerator::RandomLast(int t) {
  int* f[] = {&character1RandomLast, &character2RandomLast, &character3RandomLast, &character4RandomLast,
              &character5RandomLast, &character6RandomLast, &character7RandomLast};
  return *f[t];
}

// ---- small helpers ------------------------------------------------------------------

sh::Object* LevelGenerator::ButtonOf(sh::Object* holder, int index) {
  // A null holder or a missing child ends in null instead of a fault, so callers have to expect
  // null back.
  sh::Object* child = holder ? holder->child(index) : nullptr;
  return child ? child->child(0) : nullptr;
}

void LevelGenerator::SetHint(sh::Object* holder, int index, bool on) {
  // The arrow is the button's first child, so the full way is holder, place, button, arrow.
  // CustomerTimer walks the same way to clear the hints of a lost customer; a change to this
  // nesting has to be made in both.
  sh::Object* button = ButtonOf(holder, index);
  if (sh::Object* arrow = button ? button->child(0) : nullptr) arrow->set_active(on);
}

void LevelGenerator::SetSlot(sh::Object* holder, int index, const sh::Sprite& sprite) {
  // The picture belongs to the slot itself, one level higher than the button that ButtonOf
  // returns.
  if (holder) SetSprite(holder->child(index), sprite);
}

// Takes an ingredient number counted from 1, whereas SidePlace below takes an index counted from 0
// and adds the 1 itself. The first ingredient is therefore IngredientPlace(1) and the first side
// food SidePlace(0).
int LevelGenerator::IngredientPlace(int id) { return Catalogue::Shipped().IngredientSlot(id); }
int LevelGenerator::SidePlace(int i) { return Catalogue::Shipped().SideSlot(i + 1); }

void LevelGenerator::PlayAnim(sh::Object* o, const char* state) { Play(o, state); }

// A level without a row in the table has a goal of 0, so callers need no null test but must be
// ready for zero.
int LevelGenerator::Goal() const {
  const LevelStruct* row = LevelsParser::Row(GlobalVariables::currentLevel);
  return row ? row->levelGoal : 0;
}

// ---- creation: per-level resets and the world's dressing ------------------------------

void LevelGenerator::created() {
  // Has to come first: the lists chosen and measured further down are the ones this call fills.
  TakeCataloguePictures();
  const int world = GlobalVariables::numberOfWorldSelected;
  sh::log("SVET JE " + std::to_string(world));
  timeVideoWatched = false;
  if (AdsManager* ads = sh::active(AdsManager::Instance())) ads->IsVideoRewardAvailable();
  // These totals are static and outlive the scene, so without the reset a new level would begin
  // with the tips and meal earnings of the one before.
  tipsEarningsFinal = 0;
  mealEarningFinal = 0;
  session.Apply(LevelSession::Event::kKitchenOpens);
  // Tips of an earlier level went with its scene: a count carried over would misplace
  // this level's tips.
  numberOfTips = 0;
  // No customer stands at the counter before play: the first order picks one.
  currentCharacter = -1;
  ShowCoins();

  // The pointers stay null until a case below sets all four; the default case leaves before any of
  // them is followed.
  const std::vector<sh::Sprite>* decor = nullptr;
  const std::vector<sh::Sprite>* sides = nullptr;
  const std::vector<sh::Sprite>* ingredients = nullptr;
  const std::vector<sh::Sprite>* counter = nullptr;
  switch (world) {
    case 1:
      decor = &WorldOneSprites;
      sides = &SideFoodSpritesWorld1;
      ingredients = &IngredientWorld1ReferenceSprites;
      counter = &IngredientOnTableWorld1ReferenceSprites;
      break;
    case 2:
      decor = &WorldTwoSprites;
      sides = &SideFoodSpritesWorld2;
      ingredients = &IngredientWorld2ReferenceSprites;
      counter = &IngredientOnTableWorld2ReferenceSprites;
      break;
    // The selected world is 0 for the third world, while the catalogue numbers that same world 3.
    // Code that passes a world between the two has to convert it.
    case 0:
      decor = &WorldThreeSprites;
      sides = &SideFoodSpritesWorld3;
      ingredients = &IngredientWorld3ReferenceSprites;
      counter = &IngredientOnTableWorld3ReferenceSprites;
      break;
    default:
      // For any other number the room keeps the scene's own pictures, and the ingredient and side
      // food lists keep the first world's set. The resets above have been made by then.
      return;
  }
  if (world == 1) {
    // Exactly one of the two flags is true afterwards. Level 1 before the tutorial is passed gives
    // tutorial; level 1 after it, or level 4, gives tipsTutorial. Other worlds do not assign
    // either flag, so both keep their value there.
    tutorial = GlobalVariables::currentLevel == 1 && !GlobalVariables::tutorialPassed;
    tipsTutorial = !tutorial;
  }
  // Guards the fixed indexes below, where the decor is read from 0 to 9 and the other lists up to
  // their counts. Testing all of them before the first picture is set means that a short list
  // leaves the scene undressed rather than half dressed.
  if (decor->size() < 10 || sides->size() < kSideFoodCount || ingredients->size() < kIngredientCount ||
      counter->size() < kIngredientCount) {
    sh::log_error("LevelGenerator: the world's sprite lists are too short to dress the counter");
    return;
  }
  const auto& d = *decor;
  // The position in the decor list decides where a picture goes, so the three worlds' lists must
  // share one order. Entry 5 serves both legs, entry 8 the places of both counters and entry 9 the
  // table tiles.
  SetSprite(decorBG, d[0]);
  SetSprite(decorBlur, d[1]);
  SetSprite(decorRestaurant, d[2]);
  SetSprite(decorTray, d[3]);
  SetSprite(decorPlate, d[4]);
  SetSprite(decorLeftLeg, d[5]);
  SetSprite(decorRightLeg, d[5]);
  SetSprite(decorTable, d[6]);
  SetSprite(decorPoster, d[7]);
  // The hint holders are the counters themselves: the arrows hang below the same buttons that are
  // dressed here.
  sh::Object* ingredientsHolder = hintHolder;
  sh::Object* sideHolder = sideFoodHintsHolder;
  for (int k = 0; ingredientsHolder && k < ingredientsHolder->child_count(); ++k)
    SetSprite(ingredientsHolder->child(k), d[8]);
  if (sh::Object* table = tableHolder) {
    // World 1 paints tiles 0 to 7 and leaves the ninth with the picture it has in the scene.
    const int tiles = world == 1 ? 8 : 9;
    for (int k = 0; k < tiles; ++k) SetSprite(table->child(k), d[9]);
  }
  for (int k = 0; sideHolder && k < sideHolder->child_count(); ++k) SetSprite(sideHolder->child(k), d[8]);
  // Only grows the list, so that the indexed writes below stay inside it; a longer list keeps its
  // extra entries.
  if (SideFoodSprites.size() < kSideFoodCount) SideFoodSprites.resize(kSideFoodCount);
  for (int i = 0; i < kSideFoodCount; ++i) {
    SideFoodSprites[static_cast<size_t>(i)] = (*sides)[static_cast<size_t>(i)];
    // The list is ordered by food and the counter by place, so the index i is translated for the
    // button only. A side food shows one picture both in the list and on its button.
    SetSprite(ButtonOf(sideHolder, SidePlace(i)), SideFoodSprites[static_cast<size_t>(i)]);
  }
  if (IngredientsSprites.size() < kIngredientCount) IngredientsSprites.resize(kIngredientCount);
  for (int k = 0; k < kIngredientCount; ++k) {
    // Ingredients have two pictures: the order's goes into the list at k, the counter's onto the
    // button. Ingredient k has the number k + 1, so list entry 0 is ingredient 1, wherever the
    // catalogue places it on the counter.
    IngredientsSprites[static_cast<size_t>(k)] = (*ingredients)[static_cast<size_t>(k)];
    SetSprite(ButtonOf(ingredientsHolder, IngredientPlace(k + 1)), (*counter)[static_cast<size_t>(k)]);
  }
}

void LevelGenerator::start() {
  // Again at the start: when this is the first scene of the process, the saved coins are
  // read as the game state starts.
  ShowCoins();
  // Started here and not in created(), so the resets and the dressing are done before the set-up
  // begins.
  start_routine("SetUpRoutine");
}

void LevelGenerator::TakeCataloguePictures() {
  // Keeps the order of the names, so that a picture's position still matches the catalogue's
  // numbering. An empty list of names gives an empty list of pictures, which the size test in
  // created() then catches for the selected world.
  auto sprites = [](const std::vector<std::string>& names) {
    std::vector<sh::Sprite> out;
    for (const std::string& n : names) out.push_back(sh::Sprite{n});
    return out;
  };
  const Catalogue& catalogue = Catalogue::Shipped();
  // Each row points at this object's own lists, so the loop below fills the members directly. A
  // further world would need a row here and a case in created().
  struct World {
    int n;
    std::vector<sh::Sprite>*order, *counter, *sides, *unlocks;
  };
  const World worlds[] = {
      {1, &IngredientWorld1ReferenceSprites, &IngredientOnTableWorld1ReferenceSprites, &SideFoodSpritesWorld1,
       &UnlockedSpritesWorld1},
      {2, &IngredientWorld2ReferenceSprites, &IngredientOnTableWorld2ReferenceSprites, &SideFoodSpritesWorld2,
       &UnlockedSpritesWorld2},
      {3, &IngredientWorld3ReferenceSprites, &IngredientOnTableWorld3ReferenceSprites, &SideFoodSpritesWorld3,
       &UnlockedSpritesWorld3},
  };
  for (const World& w : worlds) {
    const CatalogueWorldPictures pictures = catalogue.WorldPictures(w.n);
    *w.order = sprites(pictures.order);
    *w.counter = sprites(pictures.counter);
    *w.sides = sprites(pictures.sides);
    *w.unlocks = sprites(pictures.unlocks);
  }
  // Until the level's world dresses the counter: the first world's.
  IngredientsSprites = IngredientWorld1ReferenceSprites;
  // These are copies: when created() later overwrites entries for the selected world, the first
  // world's own lists stay as they were.
  SideFoodSprites = SideFoodSpritesWorld1;
}

void LevelGenerator::ShowCoins() {
  // The header shows the balance from the level's first frame, not the scene's placeholder.
  if (coinsLabel) CoinsNumberText = coinsLabel->text();
  // Without a label nothing is written and the call does no harm, which lets created() and start()
  // both make it.
  if (CoinsNumberText) CoinsNumberText->set_text(std::to_string(GlobalVariables::coins));
}

}  // namespace game
