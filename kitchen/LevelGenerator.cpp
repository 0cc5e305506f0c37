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
#include "menus/MenuManager.h"
#include "platform/animator.h"
#include "platform/log.h"
#include "platform/needs.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "state/CharacterParser.h"
#include "state/GlobalVariables.h"
#include "state/LevelShape.h"
#include "state/LevelsParser.h"
#include "state/Saturating.h"

namespace game {
namespace {

const sh::Color kWhite{1, 1, 1, 1};
// A bubble slot whose layer or side food is already on the tray.
const sh::Color kDone{1, 1, 1, 0.3f};

void SetSprite(sh::Object* o, const sh::Sprite& s) {
  if (o && o->image()) o->image()->sprite = s;
}

std::string Ints(const std::vector<int>& v) {
  std::string out;
  for (int x : v) out += std::to_string(x) + " ";
  return out;
}

}  // namespace

LevelGenerator* FindKitchen() {
  sh::Object* o = sh::find_object("LevelGenerator");
  return o ? o->get_component<LevelGenerator>() : nullptr;
}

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
  SH_FIELD(b, championshipSubmitted);
  SH_FIELD(b, championshipOfferOpen);
  SH_FIELD(b, setUpFailed);
  SH_FIELD(b, setUpDone);
  SH_FIELD(b, playStarted);
  SH_FIELD(b, levelOver);
  SH_FIELD(b, scoreFinal);
  SH_FIELD(b, leaving);

  SH_STATIC(b, videoChampAvailable);
  SH_STATIC(b, videoChampWatched);
  SH_STATIC(b, timeFreezeActive);
  SH_STATIC(b, winGame);
  SH_STATIC(b, currentCharacter);
  SH_STATIC(b, lastCharacter);
  SH_STATIC(b, score);
  SH_STATIC(b, tipsEarningsFinal);
  SH_STATIC(b, mealEarningFinal);
  SH_STATIC(b, gameActive);
  SH_STATIC(b, gameStarted);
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
  SH_STATIC(b, playRunning);
  SH_STATIC(b, tipsTutorialWaiting);
}

// What the kitchen works on in its scene, found once before created(); a scene file that
// lacks any of it is refused when it loads.
void LevelGenerator::BindScene(sh::NeedsBinder<LevelGenerator> n) {
  using G = LevelGenerator;
  n.component("LevelTimer", &G::levelTimer);
  n.component("CustomerTimerBar", &G::customerTimer);
  n.component("Canvas", &G::menuManager);
  n.component("CharacterHolder", &G::characterChanger);
  // The world's dressing.
  n.image("MainMenu/AnimationHolder/BG", &G::decorBG);
  n.image("MainMenu/AnimationHolder/BG/BGBlur", &G::decorBlur);
  n.image("RestorantHolder", &G::decorRestaurant);
  n.image("Tray", &G::decorTray);
  n.image("Plate", &G::decorPlate);
  n.animator("Plate");
  n.image("LeftLegImage", &G::decorLeftLeg);
  n.image("RightLegImage", &G::decorRightLeg);
  n.image("TableHolderImage", &G::decorTable);
  n.image("BurgerPosterImage", &G::decorPoster);
  n.object("TableHolder", &G::tableHolder).children(9);
  // The counter: child k holds button 0 (its child 0 the hint arrow) and lock 1.
  n.object("IngredientsHolder", &G::hintHolder).children(14);
  n.object("SideFoodsHolder", &G::sideFoodHintsHolder).children(4);
  // What the modes switch off.
  n.object("PowerUpsHolder", &G::powerUpsHolder);
  n.object("LevelTimerHolder", &G::levelTimerHolder);
  n.animator("HeaderHolder/GoalHolder", &G::goalHolder);
  n.object("MainMenu/AnimationHolder/HeaderHolder/CoinHolderlHolder", &G::coinHolder);
  n.object("ChampionshipHolder", &G::championshipHolder);
  n.animator("CustomerTimer", &G::customerTimerHolder);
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
  n.animator("Canvas/PopUps/LoadingHolder/LoadingHolder/AnimationHolder", &G::loadingCurtain);
  // Row k of the goal pop-up's boosts: 0 the button, 2 the price, 3 the lock, 4 the bought mark.
  n.object("Canvas/PopUps/PopUpGoal/AnimationHolder/Body/ContentHolder/PowerslHolder", &G::boostRows).children(3);
  n.button("Canvas/PopUps/PopUpGoal/AnimationHolder/Body/ButtonPlay", &G::playButton);
  n.button("Canvas/PopUps/PopUpMessage/AnimationHolder/Body/ButtonOk", &G::messageOkButton);
  n.animator("CoinsHolder", &G::coinsHolder);
  n.button("StopTimeImage", &G::stopTimeImage);
  n.image("StopTimeImage");
  n.button("AddTimeImage", &G::addTimeImage);
  n.image("AddTimeImage");
  n.object("LockedStopTime", &G::stopTimeLock);
  n.object("LockedAddTime", &G::addTimeLock);
  n.button("ButtonPause", &G::pauseButton);
  // The order, the tray and the customer.
  n.object("CharacterHolder", &G::CharacterChangerObject);
  n.object("CharacterHolder/AnimationHolder", &G::characterFigure);
  n.object("DeliveryHolder", &G::DeliveryHolder).children(10);
  n.object("MainMealOrder", &G::MainMealOrder).children(10);
  n.object("SideFoodOrder", &G::SideFoodOrder).children(4);
  n.object("DeliverySideFoodHolder", &G::DeliverySideFoodHolder).children(4);
  n.animator("FoodDeliveryHolder", &G::FoodDeliveryHolder);
  n.animator("CorrectHolder", &G::CorrectHolder).children(2);
  n.image("ReferenceImage/CorrectImage", &G::correctImage);
  n.image("ReferenceImage/IncorrectImage", &G::incorrectImage);
  n.animator("ClockHolder", &G::clockHolder);
  n.object("Canvas/MainMenu/AnimationHolder/RestorantHolder/Tips", &G::tipsHolder);
  n.animator("TipsTutorialHolder", &G::tipsTutorialHolder);
  n.object("HeadBG", &G::headBG);
  n.object("Canvas/PopUps/WinMenu/AnimationHolder/WinHolder", &G::winHolder);
  // What the screen tells the player: the line over the counter, the payments' "+N", the
  // goal pill's way to the stars.
  n.animator("CoachLine", &G::coachLine);
  n.text("CoachLine/Text", &G::coachText);
  n.object("OrderPaidSpot", &G::orderPaidSpot);
  n.text("OrderPaidSpot/PaidHolder/Amount");
  n.animator("OrderPaidSpot/PaidHolder");
  n.object("TipPaidSpot", &G::tipPaidSpot);
  n.text("TipPaidSpot/PaidHolder/Amount");
  n.animator("TipPaidSpot/PaidHolder");
  n.image("GoalBarFill", &G::goalBarFill);
  n.image("FirstStarMark", &G::firstStarMark);
  n.object("OrderBubble/WantedArrowSpot", &G::wantedArrow);
  n.animator("OrderBubble/WantedArrowSpot/Arrow");
  // The championship's counter.
  n.animator("SubmitHolder", &G::submitHolder);
  n.animator("TrayHolder/Plate", &G::championshipPlate);
}

int& LevelGenerator::RandomCurrent(int t) {
  int* f[] = {&character1RandomCurrent, &character2RandomCurrent, &character3RandomCurrent, &character4RandomCurrent,
              &character5RandomCurrent, &character6RandomCurrent, &character7RandomCurrent};
  return *f[t];
}

int& LevelGenerator::RandomLast(int t) {
  int* f[] = {&character1RandomLast, &character2RandomLast, &character3RandomLast, &character4RandomLast,
              &character5RandomLast, &character6RandomLast, &character7RandomLast};
  return *f[t];
}

// ---- small helpers ------------------------------------------------------------------

sh::Object* LevelGenerator::ButtonOf(sh::Object* holder, int index) {
  sh::Object* child = holder ? holder->child(index) : nullptr;
  return child ? child->child(0) : nullptr;
}

void LevelGenerator::SetHint(sh::Object* holder, int index, bool on) {
  sh::Object* button = ButtonOf(holder, index);
  if (sh::Object* arrow = button ? button->child(0) : nullptr) arrow->set_active(on);
}

void LevelGenerator::SetSlot(sh::Object* holder, int index, const sh::Sprite& sprite) {
  if (holder) SetSprite(holder->child(index), sprite);
}

void LevelGenerator::PlayAnim(sh::Object* o, const char* state) {
  if (o && o->animator()) o->animator()->play(state);
}

int LevelGenerator::Goal() const {
  const LevelStruct* row = LevelsParser::Row(GlobalVariables::currentLevel);
  return row ? row->levelGoal : 0;
}

// ---- creation: per-level resets and the world's dressing ------------------------------

void LevelGenerator::created() {
  const int world = GlobalVariables::numberOfWorldSelected;
  sh::log("SVET JE " + std::to_string(world));
  timeVideoWatched = false;
  if (AdsManager* ads = sh::active(AdsManager::Instance())) ads->IsVideoRewardAvailable();
  tipsEarningsFinal = 0;
  mealEarningFinal = 0;
  gameStarted = false;
  playRunning = false;
  tipsTutorialWaiting = false;
  // Tips of an earlier level went with its scene: a count carried over would misplace
  // this level's tips.
  numberOfTips = 0;
  // No customer stands at the counter before play: the first order picks one.
  currentCharacter = -1;
  ShowCoins();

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
    case 0:
      decor = &WorldThreeSprites;
      sides = &SideFoodSpritesWorld3;
      ingredients = &IngredientWorld3ReferenceSprites;
      counter = &IngredientOnTableWorld3ReferenceSprites;
      break;
    default:
      return;
  }
  if (world == 1) {
    tutorial = GlobalVariables::currentLevel == 1 && !GlobalVariables::tutorialPassed;
    tipsTutorial = !tutorial;
  }
  if (decor->size() < 10 || sides->size() < 4 || ingredients->size() < 14 || counter->size() < 14) {
    sh::log_error("LevelGenerator: the world's sprite lists are too short to dress the counter");
    return;
  }
  const auto& d = *decor;
  SetSprite(decorBG, d[0]);
  SetSprite(decorBlur, d[1]);
  SetSprite(decorRestaurant, d[2]);
  SetSprite(decorTray, d[3]);
  SetSprite(decorPlate, d[4]);
  SetSprite(decorLeftLeg, d[5]);
  SetSprite(decorRightLeg, d[5]);
  SetSprite(decorTable, d[6]);
  SetSprite(decorPoster, d[7]);
  sh::Object* ingredientsHolder = hintHolder;
  sh::Object* sideHolder = sideFoodHintsHolder;
  for (int k = 0; k < 14 && ingredientsHolder; ++k) SetSprite(ingredientsHolder->child(k), d[8]);
  if (sh::Object* table = tableHolder) {
    const int tiles = world == 1 ? 8 : 9;
    for (int k = 0; k < tiles; ++k) SetSprite(table->child(k), d[9]);
  }
  if (SideFoodSprites.size() < 4) SideFoodSprites.resize(4);
  for (int i = 0; i < 4 && sideHolder; ++i) {
    SetSprite(sideHolder->child(i), d[8]);
    SideFoodSprites[static_cast<size_t>(i)] = (*sides)[static_cast<size_t>(i)];
    SetSprite(ButtonOf(sideHolder, i), SideFoodSprites[static_cast<size_t>(i)]);
  }
  if (IngredientsSprites.size() < 14) IngredientsSprites.resize(14);
  for (int k = 0; k < 14; ++k) IngredientsSprites[static_cast<size_t>(k)] = (*ingredients)[static_cast<size_t>(k)];
  for (int k = 0; k < 14 && ingredientsHolder; ++k)
    SetSprite(ButtonOf(ingredientsHolder, k), (*counter)[static_cast<size_t>(k)]);
}

void LevelGenerator::start() {
  // Again at the start: when this is the first scene of the process, the saved coins are
  // read as the game state starts.
  ShowCoins();
  start_routine("SetUpRoutine");
}

void LevelGenerator::ShowCoins() {
  // The header shows the balance from the level's first frame, not the scene's placeholder.
  if (coinsLabel) CoinsNumberText = coinsLabel->text();
  if (CoinsNumberText) CoinsNumberText->set_text(std::to_string(GlobalVariables::coins));
}

// ---- level set-up ------------------------------------------------------------------------

void LevelGenerator::ApplyShape(int mode, int level) {
  if (mode == 0) {
    const LevelShape shape = ChampionshipShape();
    GlobalVariables::numberOfUnlockedIngredients = shape.unlockedIngredients;
    GlobalVariables::numberOfUnlockedSideFoods = shape.unlockedSideFoods;
  } else if (mode == 1) {
    const LevelShape shape = LevelModeShape(level);
    maxNumberOfIngredientsPerOrder = shape.maxIngredientsPerOrder;
    maxNumberOfCharachters = shape.customerTypes;
    GlobalVariables::numberOfUnlockedIngredients = shape.unlockedIngredients;
    GlobalVariables::numberOfUnlockedSideFoods = shape.unlockedSideFoods;
  } else if (mode == 2) {
    const LevelShape shape = TimeAttackShape();
    GlobalVariables::numberOfUnlockedIngredients = shape.unlockedIngredients;
    GlobalVariables::numberOfUnlockedSideFoods = shape.unlockedSideFoods;
    maxNumberOfIngredientsPerOrder = shape.maxIngredientsPerOrder;
  }
}

sh::Routine LevelGenerator::SetUpRoutine() {
  co_await sh::wait(1.0);
  const int mode = GlobalVariables::GameplayMode;
  const int level = GlobalVariables::currentLevel;
  if (mode == 0) {
    sh::log("Chef Championship MODE");
    if (powerUpsHolder) powerUpsHolder->set_active(false);
    if (sh::Object* tray = FoodDeliveryHolder) {
      if (tray->animator()) tray->animator()->set_enabled(false);
      tray->set_local_scale({1, 1, 1});
      tray->rect().anchored_position = {-190, 236};
    }
    if (levelTimerHolder) levelTimerHolder->set_active(false);
    if (goalHolder) goalHolder->set_active(false);
    if (coinHolder) coinHolder->set_active(false);
  } else if (mode == 1) {
    if (championshipHolder) championshipHolder->set_active(false);
  } else if (mode == 2) {
    gameStarted = true;
    if (championshipHolder) championshipHolder->set_active(false);
    if (customerTimerHolder) customerTimerHolder->set_active(false);
  }
  ApplyShape(mode, level);
  if (popUps) PlayAnim(loadingCurtain, "LoadingGameplayDeparting");
  if (mode == 1 || mode == 2) {
    // Two labels show the balance: the header's (CoinsNumberText, written directly) and
    // the goal pop-up's, which the boost purchases count down.
    if (CoinsNumberText) CoinsNumberText->set_text(std::to_string(GlobalVariables::coins));
    if (sh::Object* goalCoins = sh::active(goalCoinsText); goalCoins && goalCoins->text()) {
      goalCoins->text()->set_text(std::to_string(GlobalVariables::coins));
    } else {
      sh::log("COIN T NULL!");
    }
  }
  if (RefuseBrokenLevel(mode, level)) {
    OpenStartControls();
    co_return;
  }
  SetGoalPopUp();

  if (characterFigure) {
    // The figure's animator sits on the holder itself or on the figure inside it.
    Character = characterFigure->animator();
    if (!Character && characterFigure->child_count() > 0) Character = characterFigure->child(0)->animator();
  }
  if (correctImage && correctImage->image()) CorrectSprite = correctImage->image()->sprite;
  if (incorrectImage && incorrectImage->image()) IncorectSprite = incorrectImage->image()->sprite;
  maxNumberOfSideFoodOrders = GlobalVariables::numberOfUnlockedSideFoods;
  UnlockCounter();
  UnlockBoosts(mode, level);
  // Only now may the player start: an order made before the set-up would have no bubble
  // to show it in and no customer to serve.
  setUpDone = true;
  OpenStartControls();
}

bool LevelGenerator::RefuseBrokenLevel(int mode, int level) {
  if (mode == 1 || mode == 2) {
    // A clock or patience the scene gave badly (see the scene's error) would make a level
    // that never ends or divides by zero: refuse it rather than play it.
    const sh::Component* clocks[] = {sh::active(levelTimer), mode == 2 ? nullptr : sh::active(customerTimer)};
    for (const sh::Component* c : clocks) {
      if (c && !c->load_error().empty()) {
        setUpFailed = true;
        gameStarted = false;
        sh::log_error("level " + std::to_string(level) + ": " + c->load_error() + "; the level cannot start");
        return true;
      }
    }
  }
  if (mode != 1) return false;
  // A level the table does not know cannot be played: say so and never start.
  if (!LevelsParser::Row(level)) {
    setUpFailed = true;
    sh::log_error("level " + std::to_string(level) + " has no usable row in the level table (" +
                  std::to_string(LevelsParser::ListOfLevels.size()) + " rows); the level cannot start");
    return true;
  }
  if (static_cast<int>(CharacterParser::ListOfCharacters.size()) < maxNumberOfCharachters) {
    setUpFailed = true;
    sh::log_error("level " + std::to_string(level) + " brings " + std::to_string(maxNumberOfCharachters) +
                  " customer types but the customer table has " +
                  std::to_string(CharacterParser::ListOfCharacters.size()) + " rows; the level cannot start");
    return true;
  }
  return false;
}

void LevelGenerator::UnlockCounter() {
  for (int i = 0; i < maxNumberOfSideFoodOrders; ++i) {
    sh::Object* button = ButtonOf(sideFoodHintsHolder, i);
    if (!button) continue;
    button->set_active(true);
    if (button->image()) button->image()->color = kWhite;
    if (sh::Object* lock = sideFoodHintsHolder->child(i)->child(1)) lock->set_active(false);
  }
  for (int k = 0; k < GlobalVariables::numberOfUnlockedIngredients; ++k) {
    sh::Object* button = ButtonOf(hintHolder, k);
    if (!button) continue;
    button->set_active(true);
    if (sh::Object* lock = hintHolder->child(k)->child(1)) lock->set_active(false);
    if (button->image()) button->image()->color = kWhite;
  }
}

void LevelGenerator::UnlockBoosts(int mode, int level) {
  for (const LevelUnlock& u : StartBoostUnlocks()) {
    if (level <= u.above) continue;
    if (sh::Object* row = boostRows ? boostRows->child(u.slot) : nullptr) {
      if (sh::Object* c0 = row->child(0)) {
        if (c0->image()) c0->image()->color = kWhite;
        if (c0->button()) c0->button()->interactable = true;
      }
      if (sh::Object* c2 = row->child(2); c2 && c2->text()) c2->text()->set_color(kWhite);
      if (sh::Object* c3 = row->child(3)) c3->set_active(false);
    }
    sh::prefs().set_int(u.key, 1);
    sh::prefs().save();
  }
  if (mode != 1 && mode != 2) return;
  for (const LevelUnlock& p : PowerUpUnlocks()) {
    if (level <= p.above) continue;
    if (sh::Object* img = sh::active(p.slot == 0 ? stopTimeImage : addTimeImage)) {
      if (img->image()) img->image()->color = kWhite;
      if (img->button()) img->button()->interactable = true;
    }
    if (sh::Object* lock = sh::active(p.slot == 0 ? stopTimeLock : addTimeLock)) lock->set_active(false);
    sh::prefs().set_int(p.key, 1);
    sh::prefs().save();
  }
}

void LevelGenerator::OpenStartControls() {
  // A refused level opens them too: its message pop-up's OK must close the message (and
  // StartGame refuses to play).
  for (sh::Object* o : {playButton, messageOkButton})
    if (o && o->button()) o->button()->interactable = true;
}

void LevelGenerator::SetGoalPopUp() {
  const int mode = GlobalVariables::GameplayMode;
  if (mode == 1) {
    const int level = GlobalVariables::currentLevel;
    const LevelStruct* row = LevelsParser::Row(level);
    if (!row) {
      sh::log_error("SetGoalPopUp: level " + std::to_string(level) + " has no row in the level table");
      return;
    }
    if (sh::Object* o = sh::active(headerGoalText); o && o->text())
      o->text()->set_text("LEVEL " + std::to_string(level));
    if (sh::Object* o = sh::active(startGoalText); o && o->text()) o->text()->set_text(std::to_string(row->levelGoal));
    if (sh::Object* o = sh::active(mainGoalText); o && o->text())
      o->text()->set_text("0/" + std::to_string(row->levelGoal));
    ShowGoalBar();
    const int n = row->levelUnlockedItem;
    if (n != 0) {
      const int world = GlobalVariables::numberOfWorldSelected;
      const std::vector<sh::Sprite>* pics = world == 1   ? &UnlockedSpritesWorld1
                                            : world == 2 ? &UnlockedSpritesWorld2
                                            : world == 0 ? &UnlockedSpritesWorld3
                                                         : nullptr;
      if (pics) {
        const sh::Sprite pic =
            n >= 1 && n <= static_cast<int>(pics->size()) ? (*pics)[static_cast<size_t>(n - 1)] : sh::Sprite{};
        if (world == 1) SetUnlockMessage(row->levelUnlockedTitleWorld1, row->levelUnlockedMessageWorld1, pic);
        if (world == 2) SetUnlockMessage(row->levelUnlockedTitleWorld2, row->levelUnlockedMessageWorld2, pic);
        if (world == 0) SetUnlockMessage(row->levelUnlockedTitleWorld3, row->levelUnlockedMessageWorld3, pic);
      }
    }
  } else if (mode == 2) {
    if (sh::Object* o = sh::active(headerGoalText); o && o->text()) o->text()->set_text("Time Attack");
    if (sh::Object* o = sh::active(mainGoalText); o && o->text()) o->text()->set_text("0");
    // Time Attack has no goal, so no way to stars either.
    if (sh::Object* bar = goalBarFill ? goalBarFill->parent() : nullptr) bar->set_active(false);
  }
}

void LevelGenerator::SetUnlockMessage(const std::string& title, const std::string& message, const sh::Sprite& image) {
  if (titleUnlock) titleUnlock->set_text(title);
  if (messageUnlock) messageUnlock->set_text(message);
  if (imageUnlock) imageUnlock->sprite = image;
}

void LevelGenerator::StartGameChange() {
  if (setUpDone) gameStarted = true;  // never before the set-up, never for a refused level
}

void LevelGenerator::StartGame() {
  if (setUpFailed) {
    sh::log("StartGame: this level was refused (see above); it cannot start");  // the OK of the refusal message
    return;
  }
  if (!setUpDone) {
    sh::log_warning("StartGame: the level is still being set up; play starts from the goal pop-up");
    return;
  }
  if (playStarted) return;
  playStarted = true;
  start_routine("StartGameCoorutine");
}

sh::Routine LevelGenerator::StartGameCoorutine() {
  const int mode = GlobalVariables::GameplayMode;
  // The first order shows at once; the counter takes taps only once play runs. The tray
  // slides in with it (0.4 s), so it is in place well before the buttons take taps.
  if (mode == 1 || mode == 2) {
    GenerateNewOrder();
    FoodDeliveryStart();
  }
  co_await sh::wait(1.5);
  // A pause pressed during those 1.5 s holds the start until it ends.
  while (Paused()) co_await sh::next_frame();
  if (mode == 1 || mode == 2) PlayAnim(sh::active(clockHolder), "ClockIdle");
  gameActive = true;
  playRunning = true;
  if (mode == 1) {
    if (Character) Character->play("CharacterIArriving");
    customerActive = true;
    if (CustomerTimer* patience = sh::active(customerTimer)) patience->StartCustomerTimer();
  }
  SetInteraction(true);
  if (mode == 1 || mode == 2)
    if (LevelTimer* clock = sh::active(levelTimer)) clock->StartLevelTimer();
  ActivatePauseButton();
  // Half a second later the tray is called for (it came with the first order already),
  // held as well by a pause in between.
  co_await sh::wait(0.5);
  while (Paused()) co_await sh::next_frame();
  FoodDeliveryStart();
}

bool LevelGenerator::Paused() const {
  const LevelTimer* clock = sh::active(levelTimer);
  return clock && clock->isPause;
}

void LevelGenerator::ReleaseHeldOrder() {
  if (!orderHeld || !playRunning || tipsTutorialWaiting || Paused()) return;
  orderHeld = false;
  GenerateNewOrder();
  // The customer is dressed while still away, then walks in.
  if (GlobalVariables::GameplayMode == 1 && Character) Character->play("CharacterAwayHappy");
}

void LevelGenerator::ActivatePauseButton() {
  if (pauseButton && pauseButton->button()) pauseButton->button()->interactable = true;
}

// ---- orders ----------------------------------------------------------------------------

void LevelGenerator::GenerateNewOrder() {
  // An order asked for just before the time ran out never comes.
  if (levelOver) return;
  // An order due while play is held comes when it is released (ReleaseHeldOrder).
  if (playRunning && (tipsTutorialWaiting || Paused())) {
    if (!orderHeld) {
      // Until it comes the next customer stays away, the bubble shows no order and the
      // tray (off screen now) comes back empty.
      for (int k = 0; k < 10; ++k) {
        SetSlot(MainMealOrder, k, empty);
        SetSlot(DeliveryHolder, k, empty);
      }
      for (int i = 0; i < 4; ++i) {
        SetSlot(SideFoodOrder, i, empty);
        SetSlot(DeliverySideFoodHolder, i, empty);
      }
      if (GlobalVariables::GameplayMode == 1 && Character) Character->play("CharacterOffStage");
    }
    orderHeld = true;
    return;
  }
  // Before the start of play has run and after the time is up the counter stays off.
  if (playRunning) EnableInteraction();
  PlayAnim(sh::active(decorPlate), "IgredientDeparting");
  OrderRules rules;
  rules.customerTypes = GlobalVariables::GameplayMode == 1 ? maxNumberOfCharachters : 0;
  rules.unlockedIngredients = GlobalVariables::numberOfUnlockedIngredients;
  rules.unlockedSideFoods = maxNumberOfSideFoodOrders;
  rules.maxIngredientsPerOrder = maxNumberOfIngredientsPerOrder;
  OrderMemory memory{firstOrder, lastNumberofMainMealOrders, lastCharacter};
  const Order order = DrawOrder(rules, memory, sh::random());
  if (order.customer >= 0) currentCharacter = lastCharacter = order.customer;
  ingredientsList.clear();
  sideFoodOrders.clear();
  sideFoodOrdersBackUp.clear();
  allPosiblleSideFoodOrders.clear();
  numberOfSideFoodOrders = 0;
  numberofMainMealOrders = 0;
  ResetSideFood();
  ResetMainFood();
  for (int k = 0; k < 10; ++k) {
    SetSlot(MainMealOrder, k, empty);
    SetSlot(DeliveryHolder, k, empty);
  }
  invoke("NewCharacter", 0.33);
  mealEarningFinal = SaturatingAdd(mealEarningFinal, mealPrice);
  mealPrice = 0;
  currentSideOrder = 0;
  for (int s = 1; s <= maxNumberOfSideFoodOrders; ++s) allPosiblleSideFoodOrders.push_back(s);
  for (int i = 0; i < 4; ++i) SetSlot(SideFoodOrder, i, empty);
  currentIndexOfIngredient = 0;
  firstOrder = memory.firstOrder;
  lastNumberofMainMealOrders = memory.lastMainMeals;
  numberofMainMealOrders = order.mainMeals;
  numberOfSideFoodOrders = static_cast<int>(order.sideFoods.size());
  if (numberofMainMealOrders == 1) {
    ShowBurger(order.ingredients);
  } else {
    mainFoodFoodChecked = true;
  }
  if (numberOfSideFoodOrders > 0) {
    ShowSideFoods(numberOfSideFoodOrders, order.sideFoods);
  } else {
    sideFoodChecked = true;
  }
  TickBubble();
  RefreshTutorialLine();
}

void LevelGenerator::MainMealOrded() {
  ShowBurger(DrawBurger(maxNumberOfIngredientsPerOrder, GlobalVariables::numberOfUnlockedIngredients, sh::random()));
}

void LevelGenerator::ShowBurger(const std::vector<int>& layers) {
  const int n = static_cast<int>(layers.size());
  numberOfIngredientsForMainMeal = n;
  for (int p = 0; p < n; ++p) {
    const int ingredient = layers[static_cast<size_t>(p)];
    ingredientsList.push_back(ingredient);
    if (ingredient >= 1 && ingredient <= static_cast<int>(IngredientsSprites.size()))
      SetSlot(MainMealOrder, p, IngredientsSprites[static_cast<size_t>(ingredient - 1)]);
  }
  FitOrderStack(n);
  sh::log("Ingredient List " + Ints(ingredientsList));
  if (numberofMainMealOrders == 1 && HintsShown()) SetHint(hintHolder, 0, true);
  lastIngredient = 99;
}

// The order bubble draws the burger the way the tray does, each layer overlapping the one
// below by the tray's own step, and scales the whole stack to the bubble by the burger's
// height: a small burger is drawn large, a ten-layer one smaller, every layer readable.
void LevelGenerator::FitOrderStack(int layers) {
  if (!MainMealOrder || layers < 1 || MainMealOrder->child_count() < layers) return;
  // The tray's proportions: the rise from one layer to the next against a layer's height.
  float rise = 0.55f;
  if (DeliveryHolder && DeliveryHolder->child_count() >= 2) {
    const sh::RectTransform& a = DeliveryHolder->child(0)->rect();
    const sh::RectTransform& b = DeliveryHolder->child(1)->rect();
    const float layer = a.size_delta.y;
    if (layer > 0.f) rise = (b.anchor_min.y - a.anchor_min.y) * DeliveryHolder->size().y / layer;
  }
  constexpr float kAspect = 300.f / 70.f;  // a layer's picture
  const sh::Vec2 box = MainMealOrder->size();
  // A short burger has room to spread its layers further apart than the tray does (up to
  // 0.8 of a layer), so a thin filling under the top bun still shows.
  const float widest = box.x / kAspect;
  if (layers > 1)
    rise = std::clamp((box.y / widest - 1.f) / static_cast<float>(layers - 1), rise, std::max(rise, 0.8f));
  const float h = std::min(widest, box.y / ((layers - 1) * rise + 1.f));
  const float step = h * rise;
  const float bottom = -0.5f * ((layers - 1) * step + h);  // the burger stands in the middle
  for (int k = 0; k < MainMealOrder->child_count(); ++k) {
    sh::RectTransform& r = MainMealOrder->child(k)->rect();
    r.anchor_min = r.anchor_max = {0.5f, 0.5f};
    r.pivot = {0.5f, 0.f};
    r.size_delta = {h * kAspect, h};
    r.anchored_position = {0.f, bottom + static_cast<float>(std::min(k, layers - 1)) * step};
  }
}

void LevelGenerator::SideMealOrder(int k) {
  // The draw takes places in a list of 1..n; they name the side foods still left here.
  std::vector<int> drawn;
  for (int place : DrawSideFoods(k, static_cast<int>(allPosiblleSideFoodOrders.size()), sh::random()))
    drawn.push_back(allPosiblleSideFoodOrders[static_cast<size_t>(place - 1)]);
  ShowSideFoods(k, drawn);
}

void LevelGenerator::ShowSideFoods(int asked, const std::vector<int>& drawn) {
  for (int s : drawn) {
    sideFoodOrders.push_back(s);
    std::erase(allPosiblleSideFoodOrders, s);
    if (s >= 1 && s <= static_cast<int>(SideFoodSprites.size()))
      SetSlot(SideFoodOrder, s - 1, SideFoodSprites[static_cast<size_t>(s - 1)]);
  }
  sideFoodOrdersBackUp = sideFoodOrders;
  if (asked > 0 && HintsShown() && !sideFoodOrders.empty()) SetHint(sideFoodHintsHolder, sideFoodOrders[0] - 1, true);
}

void LevelGenerator::ResetMainFood() {
  mainFoodFoodChecked = false;
  for (int k = 0; k < 10; ++k) {
    SetSlot(DeliveryHolder, k, empty);
    PlayAnim(DeliveryHolder ? DeliveryHolder->child(k) : nullptr, "New State");
  }
  currentIndexOfIngredient = 0;
  TickBubble();
  if (!HintsShown()) return;
  if (numberofMainMealOrders == 1) {
    SetHint(hintHolder, 0, true);
  } else {
    for (int k = 0; k < 14; ++k) SetHint(hintHolder, k, false);
  }
}

void LevelGenerator::ResetSideFood() {
  sideFoodChecked = false;
  sideFoodOrders = sideFoodOrdersBackUp;
  for (int i = 0; i < 4; ++i) {
    SetSlot(DeliverySideFoodHolder, i, empty);
    PlayAnim(DeliverySideFoodHolder ? DeliverySideFoodHolder->child(i) : nullptr, "New State");
  }
  TickBubble();
  if (!HintsShown()) return;
  if (!sideFoodOrders.empty()) {
    SetHint(sideFoodHintsHolder, sideFoodOrders[0] - 1, true);
  } else {
    for (int i = 0; i < 4; ++i) SetHint(sideFoodHintsHolder, i, false);
  }
}

void LevelGenerator::NewCharacter() {
  sh::log("NewCharacter");
  const int t = currentCharacter;
  if (t < 0 || t > 6) return;
  sh::Random& rng = sh::random();
  int look;
  do {
    look = rng.range(3 * t, 3 * t + 3);
  } while (look == RandomLast(t));
  RandomCurrent(t) = look;
  RandomLast(t) = look;
  if (CharacterChangerObject)
    if (auto* changer = CharacterChangerObject->get_component<CharacterChanger>()) changer->ChangeCharacter(look);
}

void LevelGenerator::FoodDeliveryStart() {
  // A tray that has arrived, or is arriving, stays where it is.
  sh::Animator* tray = FoodDeliveryHolder ? FoodDeliveryHolder->animator() : nullptr;
  if (tray && tray->current_state() == "TrayArriving") return;
  PlayAnim(FoodDeliveryHolder, "TrayArriving");
}

// ---- serving ----------------------------------------------------------------------------

void LevelGenerator::SetInteraction(bool on) {
  if (levelOver) on = false;  // nothing brings the counter back once the time is up
  for (int i = 0; i < maxNumberOfSideFoodOrders; ++i)
    if (sh::Object* b = ButtonOf(sideFoodHintsHolder, i); b && b->button()) b->button()->interactable = on;
  for (int k = 0; k < GlobalVariables::numberOfUnlockedIngredients; ++k)
    if (sh::Object* b = ButtonOf(hintHolder, k); b && b->button()) b->button()->interactable = on;
  sh::log("maxNumberOfSideFoodOrders " + std::to_string(maxNumberOfSideFoodOrders));
  sh::log("GlobalVariables.numberOfUnlockedIngredients " +
          std::to_string(GlobalVariables::numberOfUnlockedIngredients));
}

void LevelGenerator::EnableInteraction() { SetInteraction(true); }
void LevelGenerator::DisableInteraction() { SetInteraction(false); }

void LevelGenerator::WrongTap(bool sideFoodTap) {
  if (GlobalVariables::GameplayMode == 2)
    if (LevelTimer* clock = sh::active(levelTimer)) clock->AddOrRemoveTime(-2);
  MarkWanted(sideFoodTap);
  mealPrice = 0;
  if (CorrectHolder) SetSprite(CorrectHolder->child(1), IncorectSprite);
  SoundManager::Cue(&SoundManager::Play_WrongIngredient);
  PlayAnim(CorrectHolder, "CorrectArrival");
  if (numberofMainMealOrders == 1) {
    if (currentIndexOfIngredient < static_cast<int>(ingredientsList.size()))
      SetHint(hintHolder, ingredientsList[static_cast<size_t>(currentIndexOfIngredient)] - 1, false);
    ResetMainFood();
  }
  if (numberOfSideFoodOrders > 0) {
    currentSideOrder = 0;
    ResetSideFood();
  }
}

void LevelGenerator::CompleteOrder() {
  if (CorrectHolder) SetSprite(CorrectHolder->child(1), CorrectSprite);
  PlayAnim(CorrectHolder, "CorrectArrival");
  AddPointsToScore(mealPrice);
  ShowPaid(orderPaidSpot, mealPrice);
  if (GlobalVariables::GameplayMode == 1) {
    CustomerTimer* patience = sh::active(customerTimer);
    if (patience) patience->StopCustomerTimer();
    SoundManager::Cue(&SoundManager::Play_CustomerHappyDeparting);
    SoundManager::Cue(&SoundManager::Stop_CustomerMad);
    if (Character) Character->play("CharacterHappyDeparting");
    if (patience) patience->ResetCustomerTimer();
    CreateTip();
  } else if (GlobalVariables::GameplayMode == 2) {
    if (LevelTimer* clock = sh::active(levelTimer)) clock->AddOrRemoveTime(2);
  }
  DisableInteraction();
  invoke("GenerateNewOrder", 1.0);
  PlayAnim(FoodDeliveryHolder, "TrayDeparting");
}

void LevelGenerator::ClickedIngredient(int n) {
  if (levelOver) return;
  if (GlobalVariables::GameplayMode == 0) {
    ChampionshipIngredient(n);
    return;
  }
  ServeIngredient(n);
  TickBubble();
  RefreshTutorialLine();
}

void LevelGenerator::ServeIngredient(int n) {
  if (mainFoodFoodChecked || currentIndexOfIngredient >= static_cast<int>(ingredientsList.size()) ||
      n != ingredientsList[static_cast<size_t>(currentIndexOfIngredient)]) {
    WrongTap();
    return;
  }
  SoundManager::Cue(&SoundManager::Play_Ingredient);
  if (currentIndexOfIngredient == 0) PlayAnim(sh::active(decorPlate), "IgredientArrival");
  if (DeliveryHolder) {
    sh::Object* slot = DeliveryHolder->child(currentIndexOfIngredient);
    if (n >= 1 && n <= static_cast<int>(IngredientsSprites.size()))
      SetSprite(slot, IngredientsSprites[static_cast<size_t>(n - 1)]);
    PlayAnim(slot, "IgredientArrival");
  }
  ++currentIndexOfIngredient;
  ++mealPrice;
  if (currentIndexOfIngredient < static_cast<int>(ingredientsList.size())) {
    if (HintsShown()) {
      SetHint(hintHolder, n - 1, false);
      SetHint(hintHolder, ingredientsList[static_cast<size_t>(currentIndexOfIngredient)] - 1, true);
    }
    return;
  }
  mainFoodFoodChecked = true;
  SetHint(hintHolder, 1, false);
  if (sideFoodChecked) CompleteOrder();
}

void LevelGenerator::ClickedSideFood(int i) {
  if (levelOver) return;
  if (GlobalVariables::GameplayMode == 0) {
    ChampionshipSideFood(i);
    return;
  }
  ServeSideFood(i);
  TickBubble();
  RefreshTutorialLine();
}

void LevelGenerator::ServeSideFood(int i) {
  const int s = i + 1;
  auto due = std::find(sideFoodOrders.begin(), sideFoodOrders.end(), s);
  if (due == sideFoodOrders.end()) {  // not ordered, or already served
    WrongTap(true);
    return;
  }
  sideFoodOrders.erase(due);
  if (DeliverySideFoodHolder) {
    sh::Object* slot = DeliverySideFoodHolder->child(i);
    if (i >= 0 && i < static_cast<int>(SideFoodSprites.size()))
      SetSprite(slot, SideFoodSprites[static_cast<size_t>(i)]);
    PlayAnim(slot, "IgredientArrival");
  }
  SoundManager::Cue(&SoundManager::Play_Ingredient);
  SetHint(sideFoodHintsHolder, i, false);
  ++currentSideOrder;
  ++mealPrice;
  if (currentSideOrder == numberOfSideFoodOrders) {
    sideFoodChecked = true;
    if (mainFoodFoodChecked) CompleteOrder();
    return;
  }
  if (HintsShown() && !sideFoodOrders.empty()) SetHint(sideFoodHintsHolder, sideFoodOrders[0] - 1, true);
}

void LevelGenerator::ChampionshipIngredient(int n) {
  int& k = championshipMainOrderIndex;
  auto place = [&](int slot, int ingredient) {
    if (!DeliveryHolder) return;
    sh::Object* o = DeliveryHolder->child(slot);
    if (ingredient >= 1 && ingredient <= static_cast<int>(IngredientsSprites.size()))
      SetSprite(o, IngredientsSprites[static_cast<size_t>(ingredient - 1)]);
    PlayAnim(o, "IgredientArrival");
  };
  if (championshipEndOrder) {
    PlayAnim(sh::active(submitHolder), "SubmitPulsing");
    return;
  }
  if (k == 0) {
    if (n != 1) {
      SoundManager::Cue(&SoundManager::Play_WrongIngredient);
      ChampionshipReminder(1, "Start with the bottom bun");
      return;
    }
    championshipallMealsOrder.push_back(1);
    PlayAnim(sh::active(championshipPlate), "IgredientArrival");
    k = 1;
    SoundManager::Cue(&SoundManager::Play_Ingredient);
    place(0, 1);
    return;
  }
  if (k == 9) {
    if (n != 2) {
      SoundManager::Cue(&SoundManager::Play_WrongIngredient);
      ChampionshipReminder(2, "Nine layers: only the top bun fits now");
      return;
    }
    championshipallMealsOrder.push_back(2);
    championshipEndOrder = true;
    k = 10;
    SoundManager::Cue(&SoundManager::Play_Ingredient);
    place(9, 2);
    return;
  }
  if (k < 1 || k > 8) return;
  championshipallMealsOrder.push_back(n);
  if (n == 2) championshipEndOrder = true;
  SoundManager::Cue(&SoundManager::Play_Ingredient);
  ++k;
  place(k - 1, n);
}

void LevelGenerator::ChampionshipSideFood(int i) {
  const int code = 20 + i;
  if (std::find(championshipallMealsOrder.begin(), championshipallMealsOrder.end(), code) !=
      championshipallMealsOrder.end())
    return;
  championshipallMealsOrder.push_back(code);
  ++championshipSideOrderIndex;
  if (DeliverySideFoodHolder) {
    sh::Object* slot = DeliverySideFoodHolder->child(i);
    if (i >= 0 && i < static_cast<int>(SideFoodSprites.size()))
      SetSprite(slot, SideFoodSprites[static_cast<size_t>(i)]);
    PlayAnim(slot, "IgredientArrival");
  }
  SoundManager::Cue(&SoundManager::Play_SideFood);
}

void LevelGenerator::AddPointsToScore(int amount) {
  sh::log("POZIVA SE AddPointsToScore " + std::to_string(amount));
  if (scoreFinal) {
    sh::log("AddPointsToScore: the result is out; " + std::to_string(amount) + " not added");
    return;
  }
  const int mode = GlobalVariables::GameplayMode;
  const int goal = Goal();
  if (mode == 1 && score < goal && SaturatingAdd(score, amount) >= goal) PlayAnim(sh::active(goalHolder), "GoalReach");
  score = SaturatingAdd(score, amount);
  GlobalVariables::coins =
      SaturatingAdd(GlobalVariables::coins, GlobalVariables::doubleCoins ? SaturatingAdd(amount, amount) : amount);
  if (sh::Object* o = sh::active(coinsLabel); o && o->text()) {
    // The header counts up from what it shows to the new balance.
    const std::string& shown = o->text()->text();
    int from = GlobalVariables::coins;
    if (std::from_chars(shown.data(), shown.data() + shown.size(), from).ec != std::errc{})
      from = GlobalVariables::coins;
    stop_routine("CountCoinsUp");
    start_routine(CountCoinsUp(from), "CountCoinsUp");
  }
  sh::prefs().set_int("coins", GlobalVariables::coins);
  sh::prefs().save();
  SoundManager::Cue(&SoundManager::Play_Coins);
  if (mode == 1) ShowGoalBar();
  sh::Object* label = sh::active(mainGoalText);
  if (!label || !label->text()) return;
  if (mode == 1) {
    label->text()->set_text(score < goal
                                ? std::to_string(score) + "/" + std::to_string(goal)
                                : "<color=green>" + std::to_string(score) + "</color>/" + std::to_string(goal));
  } else if (mode == 2) {
    label->text()->set_text(std::to_string(score));
  }
}

// ---- feedback: what the screen tells the player -------------------------------------------
//
// None of this changes a rule or a payment: it shows what the rules did. The order bubble
// dims what is on the tray and, after a wrong tap, pulses what was wanted; the tutorial
// says in one line what its arrow points at; every payment shows its "+N" while the
// header's counter counts up to it; the goal pill shows the way to the stars.

void LevelGenerator::TickBubble() {
  auto tick = [](sh::Object* slot, bool done) {
    if (!slot || !slot->image()) return;
    slot->image()->color = done ? kDone : kWhite;
    // A dimmed slot is no longer wanted: its pulse (if any) ends.
    if (done) PlayAnim(slot, "BubbleSlotIdle");
  };
  const bool burger = numberofMainMealOrders == 1;
  const int placed =
      burger ? (mainFoodFoodChecked ? static_cast<int>(ingredientsList.size()) : currentIndexOfIngredient) : 0;
  for (int k = 0; MainMealOrder && k < MainMealOrder->child_count(); ++k) tick(MainMealOrder->child(k), k < placed);
  for (int i = 0; SideFoodOrder && i < SideFoodOrder->child_count() && i < 4; ++i) {
    const int s = i + 1;
    const bool ordered =
        std::find(sideFoodOrdersBackUp.begin(), sideFoodOrdersBackUp.end(), s) != sideFoodOrdersBackUp.end();
    const bool due = std::find(sideFoodOrders.begin(), sideFoodOrders.end(), s) != sideFoodOrders.end();
    tick(SideFoodOrder->child(i), ordered && !due);
  }
}

void LevelGenerator::MarkWanted(bool sideFoodTap) {
  const bool layerDue = numberofMainMealOrders == 1 && !mainFoodFoodChecked &&
                        currentIndexOfIngredient < static_cast<int>(ingredientsList.size());
  const bool sidesDue = !sideFoodOrders.empty();
  // A wrong side food points at the side foods still due; a wrong ingredient at the layer
  // that was due, or at the side foods when the burger is done.
  sh::Object* pointAt = nullptr;
  sh::Object* holder = nullptr;
  if (sidesDue && (sideFoodTap || !layerDue)) {
    for (int s : sideFoodOrders) PlayAnim(SideFoodOrder ? SideFoodOrder->child(s - 1) : nullptr, "BubbleSlotWanted");
    holder = SideFoodOrder;
    pointAt = SideFoodOrder ? SideFoodOrder->child(sideFoodOrders.front() - 1) : nullptr;
  } else if (layerDue) {
    holder = MainMealOrder;
    pointAt = MainMealOrder ? MainMealOrder->child(currentIndexOfIngredient) : nullptr;
    PlayAnim(pointAt, "BubbleSlotWanted");
  }
  // The arrow stands left of the slot, at its middle, in the bubble's space (the holders
  // and the arrow's spot are placed from the bubble's centre).
  if (!pointAt || !wantedArrow) return;
  const sh::RectTransform& r = pointAt->rect();
  const sh::Vec2 box = holder->size();
  const sh::Vec3 at = holder->local_position();
  const float cx = at.x + (r.anchor_min.x - 0.5f) * box.x + r.anchored_position.x + (0.5f - r.pivot.x) * r.size_delta.x;
  const float cy = at.y + (r.anchor_min.y - 0.5f) * box.y + r.anchored_position.y + (0.5f - r.pivot.y) * r.size_delta.y;
  wantedArrow->set_local_position({cx - r.size_delta.x / 2 - 34, cy, 0});
  if (sh::Object* arrow = wantedArrow->child(0)) PlayAnim(arrow, "WantedArrowShown");
}

void LevelGenerator::SayLine(const std::string& line, bool flash) {
  sh::Object* label = sh::active(coachText);
  if (!label || !label->text()) return;
  if (!flash && line == lineShown) return;
  label->text()->set_text(line);
  PlayAnim(coachLine, flash ? "CoachLineFlash" : "CoachLineShown");
  lineShown = flash ? std::string() : line;
}

void LevelGenerator::HideLine() {
  if (lineShown.empty()) return;
  lineShown.clear();
  PlayAnim(sh::active(coachLine), "CoachLineGone");
}

void LevelGenerator::RefreshTutorialLine() {
  if (!tutorial || levelOver || GlobalVariables::GameplayMode != 1) return;
  const int size = static_cast<int>(ingredientsList.size());
  std::string line;
  if (tipsTutorialWaiting) {
    line = "A tip! Tap it to collect your coins";
  } else if (numberofMainMealOrders == 1 && !mainFoodFoodChecked && currentIndexOfIngredient < size) {
    if (currentIndexOfIngredient == 0)
      line = "Stack from the bottom up: tap the bottom bun first";
    else if (currentIndexOfIngredient == size - 1)
      line = "Now the top bun closes the burger";
    else
      line = "Now the next filling up, as the order shows";
  } else if (!sideFoodOrders.empty()) {
    line = "Now the side food the customer ordered";
  } else {
    line = "Served! The next customer is on the way";
  }
  SayLine(line, false);
}

int LevelGenerator::CoinsPaidFor(int amount) {
  return GlobalVariables::doubleCoins ? SaturatingAdd(amount, amount) : amount;
}

void LevelGenerator::ShowPaid(sh::Object* spot, int amount) {
  const int paid = CoinsPaidFor(amount);
  if (!spot || paid <= 0 || scoreFinal) return;
  sh::Object* holder = spot->find("PaidHolder");
  sh::Object* label = holder ? holder->find("Amount") : nullptr;
  if (!label || !label->text()) return;
  label->text()->set_text("+" + std::to_string(paid));
  PlayAnim(holder, "PaidRise");
}

void LevelGenerator::ShowTipPaid(sh::Object* tip, int amount) {
  if (!tip || !tipPaidSpot) return;
  // The spot lies beside the tips' holder: where the tip lies, a little above it.
  const sh::Vec3 holder = tipsHolder ? tipsHolder->local_position() : sh::Vec3{};
  const sh::Vec3 at = tip->local_position();
  tipPaidSpot->set_local_position({holder.x + at.x, holder.y + at.y + 60, 0});
  ShowPaid(tipPaidSpot, amount);
}

sh::Routine LevelGenerator::CountCoinsUp(int from) {
  constexpr int kSteps = 10;
  for (int i = 1; i <= kSteps; ++i) {
    co_await sh::wait(0.04);
    sh::Object* o = sh::active(coinsLabel);
    if (!o || !o->text()) co_return;
    // Towards the balance as it is now: a purchase meanwhile counts as well.
    const long long to = GlobalVariables::coins;
    const long long v = i == kSteps ? to : from + (to - from) * i / kSteps;
    o->text()->set_text(std::to_string(v));
  }
}

void LevelGenerator::ChampionshipReminder(int neededIngredient, const std::string& line) {
  PlayAnim(hintHolder ? hintHolder->child(neededIngredient - 1) : nullptr, "IngredientChampionshipWrongIdle");
  SayLine(line, true);
}

void LevelGenerator::ShowGoalBar() {
  const int goal = Goal();
  if (goal <= 0) return;
  // The bar runs to the first score of three stars; the mark stands at the goal, where the
  // first star is won.
  const long long three = static_cast<long long>(goal) + goal * 30LL / 100 + 1;
  if (sh::Object* fill = goalBarFill; fill && fill->image())
    fill->image()->set_fill_amount(static_cast<float>(std::min<long long>(score, three)) / static_cast<float>(three));
  if (sh::Object* mark = firstStarMark) {
    const float x = static_cast<float>(goal) / static_cast<float>(three);
    mark->rect().anchor_min.x = mark->rect().anchor_max.x = x;
  }
}

// ---- tips ------------------------------------------------------------------------------

void LevelGenerator::CreateTip() {
  if (!tipsTutorial) {
    gameActive = false;
    tipsTutorialWaiting = true;
    if (LevelTimer* clock = sh::active(levelTimer)) clock->StopTimerDecrease();
    if (sh::Object* clock = sh::active(clockHolder); clock && clock->animator()) clock->animator()->set_speed(0);
    PlayAnim(sh::active(tipsTutorialHolder), "TipsTutorialArriving");
    RefreshTutorialLine();
  }
  sh::Object* tips = sh::active(tipsHolder);
  if (!TipsTemplate || !tips) {
    sh::log_error("CreateTip: the scene has no tip template or no tips holder");
    return;
  }
  const CharacterStruct* row = CharacterParser::Row(currentCharacter);
  if (!row) {
    sh::log_error("CreateTip: customer type " + std::to_string(currentCharacter) + " has no row in the customer table");
    return;
  }
  // The first of the four places no tip lies on; with all four taken the tip shares the
  // last one.
  bool taken[4] = {};
  for (int i = 0; i < tips->child_count(); ++i) {
    sh::Object* other = tips->child(i);
    auto* lying = other->destroyed() ? nullptr : other->get_component<TipsCollect>();
    if (lying && lying->place >= 0 && lying->place < 4) taken[lying->place] = true;
  }
  int place = 3;
  for (int p = 3; p >= 0; --p)
    if (!taken[p]) place = p;
  sh::Object* tip = sh::instantiate(*TipsTemplate, tips);
  if (!tip) return;
  const int amount = row->maxTip;
  sh::log("tipAmount " + std::to_string(amount));
  auto* collect = tip->get_component<TipsCollect>();
  if (collect) {
    collect->tipsAmount = amount;
    collect->place = place;
  }
  ++numberOfTips;
  if (tipsMasterPowerActive && tip->button()) tip->button()->interactable = false;
  tip->set_local_position(tipsPositions[static_cast<size_t>(place)]);
  if (!tipsTutorial) {
    if (sh::Object* arrow = sh::instantiate("ArrowTips", tip)) {
      arrow->set_local_position({0, 0, 0});
      arrow->set_name("ArrowTips");
    }
  }
  sh::Object* animated = tip->child(0);
  if (tipsMasterPowerActive && animated) start_routine(CleanTips(animated, 1.f), "CleanTips");
  if (animated) {
    for (int i = 1; i <= 3; ++i)
      if (sh::Object* coin = animated->child(i)) {
        const bool shown = (i == 1 && amount > 10) || (i == 2 && amount > 20) || (i == 3 && amount > 25);
        coin->set_active(shown);
      }
  }
  if (amount > 25) sh::log("Kreiraj tip nesto");
  PlayAnim(animated, "TipsArriving");
}

sh::Routine LevelGenerator::CleanTips(sh::Object* tips, float time) {
  const sh::ObjectId id = tips->id();
  co_await sh::wait(time);
  sh::Object* still = sh::find_object_by_id(id);
  if (!still || still->destroyed() || levelOver) co_return;
  // The same collection as a tap; the count goes down when the tip is removed.
  if (sh::Object* tip = still->parent())
    if (auto* collect = tip->get_component<TipsCollect>()) collect->Collect();
}

// ---- boosts --------------------------------------------------------------------------------

void LevelGenerator::BuyBoost(bool& flag, int price, int slot, const char* analytics) {
  if (flag) return;
  if (GlobalVariables::coins < price) {
    SoundManager::Cue(&SoundManager::Play_NoMoney);
    PlayAnim(sh::active(coinsHolder), "NotEnoughCoins");
    return;
  }
  SoundManager::Cue(&SoundManager::Play_Boost);
  BuyStartPowerUp(-price);
  flag = true;
  if (&flag == &happyTimePowerActive) PlayAnim(sh::active(customerTimerHolder), "CustomerTimerIdle");
  if (sh::Object* powers = sh::active(boostRows))
    if (sh::Object* row = powers->child(slot))
      if (sh::Object* bought = row->child(4)) bought->set_active(true);
  ReportToAndroid("FlurryLevelStartBoostUsed", analytics);
}

void LevelGenerator::ActivateHintPowerUp() { BuyBoost(hintsPowerActive, hintPowerPrice, 0, "HintPower"); }
void LevelGenerator::ActivateTipMasterPowerUp() {
  BuyBoost(tipsMasterPowerActive, tipsMasterPowerPrice, 1, "TipMasterPower");
}
void LevelGenerator::ActivateHappyTimePowerUp() {
  BuyBoost(happyTimePowerActive, happyTimePowerPrice, 2, "HappyTimePower");
}

void LevelGenerator::BuyStartPowerUp(int numberOfCoins) {
  sh::Object* label = sh::active(goalCoinsText);
  if (GlobalVariables* state = GlobalVariables::Instance()) {
    // The count-up owns the goal pop-up's figure: a second purchase takes the count over
    // from where it stands instead of counting beside the first.
    stop_routine("moneyCounter");
    start_routine(state->moneyCounter(numberOfCoins, label ? label->text() : nullptr), "moneyCounter");
  } else {
    sh::log_error("BuyStartPowerUp: there is no game state to pay with");
    return;
  }
  if (CoinsNumberText) CoinsNumberText->set_text(std::to_string(GlobalVariables::coins));
}

void LevelGenerator::HideHints() { start_routine("HideHintsCoorutine"); }
void LevelGenerator::ActivateHints() { start_routine("ActivateHintsCoorutine"); }

sh::Routine LevelGenerator::HideHintsCoorutine() {
  co_await sh::wait(0.35);
  if (hintHolder) hintHolder->set_active(false);
}

sh::Routine LevelGenerator::ActivateHintsCoorutine() {
  co_await sh::wait(0.35);
  if (hintHolder) hintHolder->set_active(true);
}

// ---- championship ---------------------------------------------------------------------------

void LevelGenerator::SubmitMeal() { Championship::SubmitMeal(*this); }
void LevelGenerator::UndoMeal() { Championship::UndoMeal(*this); }
void LevelGenerator::CloseWatchVideoReview() { Championship::CloseWatchVideoReview(*this); }
sh::Routine LevelGenerator::WaitForJudges() {
  co_await sh::wait(0.5);
  Championship::JudgesArrive();
  co_await sh::wait(5.0);
  Championship::JudgesDepart();
}

sh::Routine LevelGenerator::UndoMealCoorutine() {
  const Championship::Undo undo = Championship::UndoBegin(*this);
  if (!undo.valid) co_return;
  co_await sh::wait(0.15);
  Championship::UndoEnd(*this, undo);
}
void LevelGenerator::GenerateLeaderBoardFood(bool videoWatched) {
  Championship::GenerateLeaderBoardFood(*this, videoWatched, sh::random().value01());
}
std::string LevelGenerator::GetRandomName() { return Championship::GetRandomName(*this); }

// ---- leaving the kitchen ---------------------------------------------------------------------

// What one visit of the kitchen leaves behind in class-level state and the next visit must not
// find: the leaving controls clear it as the curtain closes, and the kitchen's destruction clears
// it again for any other way the scene goes (a console `load`, a test replacing the scene).
void LevelGenerator::EndVisit() {
  score = 0;
  winGame = false;
  AnimEvents::startShowned = false;
  hintsPowerActive = tipsMasterPowerActive = happyTimePowerActive = false;
  timeFreezeActive = false;
  gameActive = false;
  playRunning = false;
  tipsTutorialWaiting = false;
  isMadCustomer = false;
}

void LevelGenerator::destroyed() { EndVisit(); }

void LevelGenerator::StartLoadingSceneFromGameplay(std::string msg) {
  // The curtain is already closing: a second tap (or another leaving control) must not
  // count a level twice or change where the player goes.
  if (leaving) return;
  leaving = true;
  if (winGame)
    if (sh::Object* win = sh::active(winHolder))
      if (sh::Object* s = win->find("AnimationHolder/SparklesMain")) s->set_active(false);
  EndVisit();
  if (sh::Object* head = sh::active(headBG))
    for (const char* p : {"ParticlesHolder/SmokeParticleRight", "ParticlesHolder/SmokeParticleLeft"})
      if (sh::Object* o = head->find(p)) o->set_active(false);
  if (GlobalVariables::GameplayMode != 0)
    if (sh::Object* clock = sh::active(clockHolder))
      if (sh::Object* o = clock->find("AnimationHolder/SmokeHolder/SmokeParticleMidle")) o->set_active(false);
  for (int k = 0; k < 14; ++k) SetHint(sh::active(hintHolder), k, false);
  for (int i = 0; i < 4; ++i) SetHint(sh::active(sideFoodHintsHolder), i, false);
  HideLine();
  SoundManager::Cue(&SoundManager::Play_LoadingArrival);
  std::string lower = msg;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "next") {
    ++GlobalVariables::currentLevel;
  } else if (lower == "home") {
    GlobalVariables::numberOfWorldSelected = 1;
    videoChampWatched = false;
    SoundManager::Cue(&SoundManager::Stop_GameplayMusic);
    GlobalVariables::SceneToLoad = 0;
    GlobalVariables::GameplayMode = 1;
  }
  if (MenuManager* manager = sh::active(menuManager); manager && loadingHolder && sh::active(popUps))
    manager->ShowPopUpMenu(loadingHolder);
  if (sh::active(popUps)) PlayAnim(loadingCurtain, "LoadingGameplayArriving");
}

}  // namespace game
