// The kitchen controller of the gameplay scene, on the object "LevelGenerator".
//
// created(): resets the per-level totals and dresses the counter in the selected world's
// look. start(): one second later the level set-up decides what is in play and fills the
// goal pop-up. StartGameChange + StartGame (bound to the start controls) begin play: the
// first order, the tray, the first customer, the clocks. Taps on the counter go to
// ClickedIngredient / ClickedSideFood; a finished order pays through AddPointsToScore and
// the next order follows a second later.
//
// The instance fields hold the counter's objects (declared as the scene's needs in bind(),
// found once before created()), the worlds' sprite lists (set in the scene) and the
// current order; the class-level fields are the totals and boosts the clocks and animation
// hooks share with it, and the visit's phase and holds (kitchen/LevelSession.h), which the
// old flags (gameActive, levelOver, ...) only show. The draw of an order is
// kitchen/OrderDraw.h, what a level holds state/LevelShape.h.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "championship/ChampionshipKitchen.h"
#include "kitchen/LevelSession.h"
#include "platform/component.h"
#include "platform/needs.h"
#include "platform/types.h"

namespace sh {
class Animator;
class Button;
struct Image;
class Text;
}  // namespace sh

namespace game {

class CharacterChanger;
class CustomerTimer;
class LevelTimer;

class LevelGenerator : public sh::Component, public ChampionshipKitchen {
 public:
  SH_COMPONENT(LevelGenerator)
  static void bind(sh::ClassBinder<LevelGenerator>& b);
  static void BindFields(sh::ClassBinder<LevelGenerator>& b);
  static void BindScene(sh::NeedsBinder<LevelGenerator> n);

  void created() override;
  void start() override;
  void destroyed() override;

  // ---- orders
  void GenerateNewOrder();
  void NewCharacter();
  void MainMealOrded();
  void SideMealOrder(int numberOfSideFoodOrders);
  void ResetMainFood();
  void ResetSideFood();
  void FoodDeliveryStart();
  // ---- serving
  void ClickedIngredient(int indexOfIngredient);
  void ClickedSideFood(int indexOfSideFood);
  // A counter button's tap, by its place under IngredientsHolder / SideFoodsHolder: the
  // catalogue says which ingredient or side food stands there.
  void ClickedIngredientButton(int place);
  void ClickedSideFoodButton(int place);
  // Where ingredient `id` and side food `i` (counted from 0, as the orders count them) stand
  // on the counter: their catalogue slot, the index of their button's frame in the holder.
  static int IngredientPlace(int id);
  static int SidePlace(int i);
  void AddPointsToScore(int amount);
  void EnableInteraction();
  void DisableInteraction();
  // ---- level start
  sh::Routine SetUpRoutine();
  void SetGoalPopUp();
  void SetUnlockMessage(const std::string& title, const std::string& message, const sh::Sprite& image);
  void StartGameChange();
  void StartGame();
  sh::Routine StartGameCoorutine();
  void ActivatePauseButton();
  // ---- tips
  void CreateTip();
  sh::Routine CleanTips(sh::Object* tips, float time);
  // ---- boosts
  void ActivateHintPowerUp();
  void ActivateTipMasterPowerUp();
  void ActivateHappyTimePowerUp();
  void BuyStartPowerUp(int numberOfCoins);
  void HideHints();
  sh::Routine HideHintsCoorutine();
  void ActivateHints();
  sh::Routine ActivateHintsCoorutine();
  // ---- championship (the rules are championship/Championship)
  void SubmitMeal();
  void UndoMeal();
  void CloseWatchVideoReview();
  sh::Routine WaitForJudges();
  sh::Routine UndoMealCoorutine();
  void GenerateLeaderBoardFood(bool videoWatched);
  std::string GetRandomName();
  // ---- leaving the kitchen: "restart", "next" or "home" (any letter case)
  void StartLoadingSceneFromGameplay(std::string msg);
  static void EndVisit();

  // ---- what the screen tells the player (see "Feedback" in LevelGenerator.cpp)
  // The line over the counter: kept up (`flash` false) or shown for about two seconds.
  void SayLine(const std::string& line, bool flash);
  void HideLine();
  // The tutorial's line for what its arrow points at now; nothing outside the tutorial.
  void RefreshTutorialLine();
  // A payment's "+N" rising from `spot` (its "PaidHolder"), N the coins paid: the amount,
  // doubled under Double coins. The header's counter counts up to the new balance.
  void ShowPaid(sh::Object* spot, int amount);
  // The "+N" of a collected tip, rising from where the tip lies.
  void ShowTipPaid(sh::Object* tip, int amount);
  sh::Routine CountCoinsUp(int from);
  // The coins a payment of `amount` adds to the balance.
  static int CoinsPaidFor(int amount);
  // The championship's reminder: the button that is needed pulses and the line says why.
  void ChampionshipReminder(int neededIngredient, const std::string& line);
  // The goal pill's bar: the score against the way to three stars, the first star marked.
  void ShowGoalBar();

  // True when hint arrows are shown (the hints boost or the tutorial level).
  static bool HintsShown() { return hintsPowerActive || tutorial; }
  // True while the pause pop-up's pause holds the level (the clock's isPause).
  bool Paused() const;
  // Runs the order held back while the game was paused or the tips tutorial waited,
  // once neither holds any more.
  void ReleaseHeldOrder();

  // ---- the components it drives, found once (null when the scene lacks them)
  LevelTimer* levelTimer = nullptr;
  CustomerTimer* customerTimer = nullptr;
  sh::Object* canvas = nullptr;  // with the menus (MenuHost) on it
  CharacterChanger* characterChanger = nullptr;

  // ---- instance fields
  int maxNumberOfCharachters = 0;
  std::vector<sh::Sprite> WorldOneSprites, WorldTwoSprites, WorldThreeSprites;
  std::vector<sh::Sprite> IngredientsSprites;
  std::vector<sh::Sprite> IngredientWorld1ReferenceSprites, IngredientWorld2ReferenceSprites,
      IngredientWorld3ReferenceSprites;
  std::vector<sh::Sprite> IngredientOnTableWorld1ReferenceSprites, IngredientOnTableWorld2ReferenceSprites,
      IngredientOnTableWorld3ReferenceSprites;
  sh::Sprite empty;
  std::vector<sh::Sprite> SideFoodSprites;
  std::vector<sh::Sprite> SideFoodSpritesWorld1, SideFoodSpritesWorld2, SideFoodSpritesWorld3;
  std::vector<sh::Sprite> UnlockedSpritesWorld1, UnlockedSpritesWorld2, UnlockedSpritesWorld3;
  std::shared_ptr<const sh::Template> TipsTemplate;
  sh::Object* hintHolder = nullptr;
  sh::Object* sideFoodHintsHolder = nullptr;
  int hintPowerPrice = 1000;
  int tipsMasterPowerPrice = 1500;
  int happyTimePowerPrice = 800;
  sh::Text* titleUnlock = nullptr;
  sh::Text* messageUnlock = nullptr;
  sh::Image* imageUnlock = nullptr;
  std::array<sh::Vec3, 4> tipsPositions{{{-39, 38, 0}, {42, 38, 0}, {52, -1, 0}, {-47, 6, 0}}};
  bool firstOrder = true;
  int mealPrice = 0;
  sh::Text* CoinsNumberText = nullptr;
  sh::Object* DeliveryHolder = nullptr;
  sh::Object* MainMealOrder = nullptr;
  sh::Object* SideFoodOrder = nullptr;
  sh::Object* DeliverySideFoodHolder = nullptr;
  sh::Object* FoodDeliveryHolder = nullptr;
  sh::Object* CorrectHolder = nullptr;
  sh::Object* CharacterChangerObject = nullptr;
  sh::Sprite CorrectSprite;
  sh::Sprite IncorectSprite;
  int lastNumberOfSideFoodOrders = -1;
  int lastNumberofMainMealOrders = -1;
  int numberofMainMealOrders = 0;
  int numberOfOrders = 0;
  int maxNumberOfSideFoodOrders = 0;
  int numberOfSideFoodOrders = 0;
  int numberOfIngredientsForMainMeal = 0;
  int currentIndexOfIngredient = 0;
  int maxNumberOfIngredientsPerOrder = 0;
  int lastIngredient = 99;
  std::vector<int> ingredientsList;
  std::vector<int> sideFoodOrders;
  std::vector<int> sideFoodOrdersBackUp;
  std::vector<int> allPosiblleSideFoodOrders;
  std::vector<int> championshipallMealsOrder;
  int currentSideOrder = 0;
  sh::Animator* Character = nullptr;
  bool sideFoodChecked = false;
  bool mainFoodFoodChecked = false;
  int championshipMainOrderIndex = 0;
  int championshipSideOrderIndex = 0;
  bool championshipEndOrder = false;
  std::vector<std::string> girlNames{"Emma",   "Sophia",    "Madison", "Zoey",  "Aubrey", "Arianna", "Hailey", "Peyton",
                                     "Alexis", "Mackenzie", "Kylie",   "Elena", "Rachel", "Vanessa", "Jessica"};
  std::vector<std::string> boyNames{"Dylan", "James",  "David",  "Liam",    "Daniel", "Carter",  "Kevin", "Brandon",
                                    "Tyler", "Justin", "Steven", "Patrick", "Alan",   "Bradley", "Derek"};
  // The look chosen for customer type N - 1 at its latest appearance, and the one before.
  int character1RandomCurrent = -1, character2RandomCurrent = -1, character3RandomCurrent = -1,
      character4RandomCurrent = -1, character5RandomCurrent = -1, character6RandomCurrent = -1,
      character7RandomCurrent = -1;
  int character1RandomLast = 99, character2RandomLast = 99, character3RandomLast = 99, character4RandomLast = 99,
      character5RandomLast = 99, character6RandomLast = 99, character7RandomLast = 99;
  int& RandomCurrent(int type);
  int& RandomLast(int type);
  // ---- the visit's phase and holds (kitchen/LevelSession.h), read under their old names
  // The burger of this visit has been submitted: it is judged and paid once.
  bool championshipSubmitted() const { return session.Submitted(); }
  // The video offer of the submitted burger is up and not answered yet; its place is drawn
  // when it is.
  bool championshipOfferOpen() const { return session.Held(LevelSession::kAdCard); }
  // True when the level could not be set up (no usable row in the level table, or a clock
  // the scene gave badly): play never starts and the start pop-up says so.
  bool setUpFailed() const { return session.Refused(); }
  // The set-up has run: from then on the start controls take taps.
  bool setUpDone() const { return session.SetUpDone(); }
  // Play has begun; it begins once per level however often the start controls are hit.
  bool playStarted() const { return session.PlayStarted(); }
  // The clock ran out: the counter takes no taps and no new order comes.
  bool levelOver() const { return session.Over(); }
  // The result is on screen: the score no longer changes.
  bool scoreFinal() const { return session.ResultShown(); }
  // The player is leaving the kitchen; the first leaving control wins, later ones do nothing.
  bool leaving() const { return session.Leaving(); }
  // An order came due while play was held (paused, or the tips tutorial waiting).
  bool orderHeld = false;
  // What the line over the counter says now ("" while it is hidden).
  std::string lineShown;
  // The balance the header's counter shows while it counts up to the coins.
  int coinsShown = 0;

  // ---- more of the scene, found once (see bind)
  sh::Object *decorBG = nullptr, *decorBlur = nullptr, *decorRestaurant = nullptr, *decorTray = nullptr,
             *decorPlate = nullptr, *decorLeftLeg = nullptr, *decorRightLeg = nullptr, *decorTable = nullptr,
             *decorPoster = nullptr, *tableHolder = nullptr;
  sh::Object *powerUpsHolder = nullptr, *levelTimerHolder = nullptr, *goalHolder = nullptr, *coinHolder = nullptr,
             *championshipHolder = nullptr, *customerTimerHolder = nullptr, *popUps = nullptr;
  sh::Object *coinsLabel = nullptr, *goalCoinsText = nullptr, *headerGoalText = nullptr, *startGoalText = nullptr,
             *mainGoalText = nullptr;
  sh::Object *characterFigure = nullptr, *correctImage = nullptr, *incorrectImage = nullptr;
  sh::Object *boostRows = nullptr, *stopTimeImage = nullptr, *addTimeImage = nullptr, *stopTimeLock = nullptr,
             *addTimeLock = nullptr;
  sh::Object *playButton = nullptr, *messageOkButton = nullptr, *pauseButton = nullptr;
  sh::Object *clockHolder = nullptr, *loadingHolder = nullptr, *loadingCurtain = nullptr, *coinsHolder = nullptr,
             *submitHolder = nullptr, *championshipPlate = nullptr, *tipsTutorialHolder = nullptr,
             *tipsHolder = nullptr;
  sh::Object *winHolder = nullptr, *headBG = nullptr, *winSparkles = nullptr, *clockSmoke = nullptr;
  // The "+N" of a payment, at the order's spot and at the tip's.
  sh::Object *orderPaidHolder = nullptr, *tipPaidHolder = nullptr;
  sh::Text *orderPaidAmount = nullptr, *tipPaidAmount = nullptr;
  // The championship's pop-up, its video offer and the judges' wait.
  sh::Object *championshipMenu = nullptr, *championshipOffer = nullptr, *judgesHolder = nullptr, *prizeText = nullptr;
  sh::Object *coachLine = nullptr, *coachText = nullptr, *orderPaidSpot = nullptr, *tipPaidSpot = nullptr,
             *goalBarFill = nullptr, *firstStarMark = nullptr, *wantedArrow = nullptr;

  // ---- class-level fields
  static inline bool videoChampAvailable = false;
  static inline bool videoChampWatched = false;
  static inline bool winGame = false;
  static inline int currentCharacter = -1;
  static inline int lastCharacter = 99;
  static inline int score = 0;
  static inline int tipsEarningsFinal = 0;
  static inline int mealEarningFinal = 0;
  static inline bool customerActive = false;
  static inline bool hintsPowerActive = false;
  static inline bool tipsMasterPowerActive = false;
  static inline bool happyTimePowerActive = false;
  static inline int numberOfTips = 0;
  static inline bool isMadCustomer = false;
  static inline int numberOfCoinsTaken = 0;
  static inline bool tutorial = false;
  static inline bool tipsTutorial = true;
  static inline bool timeVideoWatched = false;

  // The visit: its phase and holds. Every change is a LevelSession event; the flags below
  // are what the clocks, the scenes and the console read of it.
  static inline LevelSession session;
  // The clocks, the patience and the counter run: play runs and no pause, freeze or tips
  // tutorial holds it.
  static bool gameActive() { return session.Running(); }
  // A start control was pressed (Time Attack: its set-up ran): a pause can be resumed.
  static bool gameStarted() { return session.StartChosen(); }
  // The start of play has handed the level to the clocks (after its 1.5 s and any pause
  // within them); false before that and again once the time is up. Only a running level
  // takes taps on the counter and resumes after a pause.
  static bool playRunning() { return session.ClocksHaveLevel(); }
  // The tips tutorial shows its note and waits for the tap on the tip: the clocks, the
  // customer's patience and the next order wait with it, through any pause.
  static bool tipsTutorialWaiting() { return session.Held(LevelSession::kTipsTutorial); }
  // A bought time freeze holds the clocks until its ice has gone.
  static bool timeFreezeActive() { return session.Held(LevelSession::kFreeze); }

 private:
  // ---- what the championship's rules see of the kitchen (championship/ChampionshipKitchen.h)
  std::vector<int>& MealLog() override { return championshipallMealsOrder; }
  int& LayersOnTray() override { return championshipMainOrderIndex; }
  int& SidesOnTray() override { return championshipSideOrderIndex; }
  bool& BurgerClosed() override { return championshipEndOrder; }
  sh::Object* BurgerSlots() const override { return DeliveryHolder; }
  sh::Object* SideFoodSlots() const override { return DeliverySideFoodHolder; }
  const sh::Sprite& EmptySlot() const override { return empty; }
  const std::vector<sh::Sprite>& IngredientPictures() const override { return IngredientsSprites; }
  const std::vector<sh::Sprite>& SideFoodPictures() const override { return SideFoodSprites; }
  const std::vector<std::string>& GirlNames() const override { return girlNames; }
  const std::vector<std::string>& BoyNames() const override { return boyNames; }
  bool SubmitBurger() override { return session.Apply(LevelSession::Event::kBurgerSubmitted); }
  bool VideoReady() const override { return videoChampAvailable; }
  void OpenVideoOffer() override { session.Apply(LevelSession::Event::kVideoOfferOpens); }
  bool AnswerVideoOffer() override { return session.Apply(LevelSession::Event::kVideoOfferAnswered); }
  bool VideoOfferOpen() const override { return championshipOfferOpen(); }
  bool TakeBetterOdds() override { return std::exchange(videoChampWatched, false); }
  void DropBetterOdds() override { videoChampWatched = false; }
  void Remind(int neededIngredient, const std::string& line) override { ChampionshipReminder(neededIngredient, line); }
  void CallJudges() override { start_routine("WaitForJudges"); }
  void StartUndo() override { start_routine("UndoMealCoorutine"); }
  void CloseVideoOffer() override { CloseWatchVideoReview(); }
  PopUp ChampionshipPopUp() const override {
    return {sh::active(popUps) != nullptr, championshipMenu, championshipOffer, judgesHolder, prizeText};
  }
  MenuHost* Menus() const override;

  // The counter button (child 0 of child `index`) of a holder, and its hint arrow.
  static sh::Object* ButtonOf(sh::Object* holder, int index);
  static void SetHint(sh::Object* holder, int index, bool on);
  static void SetSlot(sh::Object* holder, int index, const sh::Sprite& sprite);
  static void PlayAnim(sh::Object* o, const char* state);
  // Applies the level's shape (state/LevelShape.h) for the mode.
  void ApplyShape(int mode, int level);
  // Refuses the level when a clock the scene gave badly or the tables cannot carry it.
  bool RefuseBrokenLevel(int mode, int level);
  void UnlockCounter();
  void UnlockBoosts(int mode, int level);
  // Show a drawn burger / drawn side foods in the order bubble (and the first hint).
  void ShowBurger(const std::vector<int>& layers);
  void ShowSideFoods(int asked, const std::vector<int>& drawn);
  void SetInteraction(bool on);
  void ShowCoins();
  // The counter's, the order bubble's and the unlock pop-up's pictures of each world, from
  // the catalogue (the world's décor lists come from the scene).
  void TakeCataloguePictures();
  void OpenStartControls();
  void FitOrderStack(int layers);
  // `sideFoodTap`: the wrong tap was on a side food.
  void WrongTap(bool sideFoodTap = false);
  void ServeIngredient(int n);
  void ServeSideFood(int i);
  // Dims or restores the bubble's slots of what is on the tray; marks what was wanted.
  void TickBubble();
  void MarkWanted(bool sideFoodTap);
  void CompleteOrder();
  void ChampionshipIngredient(int n);
  void ChampionshipSideFood(int i);
  int Goal() const;
  void BuyBoost(bool& flag, int price, int slot, const char* analytics);
};

// The kitchen controller of the loaded gameplay scene, or null (for components that live
// in other scenes too, such as the animation hooks).
LevelGenerator* FindKitchen();

}  // namespace game
