// Menu and pop-up navigation, on the object "Canvas" of the main scene and of the
// gameplay scene: showing and closing menus and pop-ups, the message pop-up, the
// device's back key (handled every frame, by the table of the scene and popupType),
// switching objects on and off, and loading a scene by name.
//
// In the main scene it also runs the main menu: the coin and star counters and the lock
// marks at start, the offer made a moment after start (the special offer, the rate
// prompt or the start interstitial), the world carousel with its row of modes, the level
// chooser's sixty buttons, and starting a level or a mode through the loading panel.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/types.h"
#include "state/GameNumbers.h"
#include "state/MenuHost.h"

namespace sh {
class Text;
}

namespace game {

class LevelGenerator;
class LevelTimer;
class Menu;

class MenuManager : public sh::Component, public MenuHost {
 public:
  SH_COMPONENT(MenuManager)
  static void bind(sh::ClassBinder<MenuManager>& b);

  // The scene's music and back-key state, the main menu's counters, the objects switched
  // off at start, the scene's first menu and (main menu, not the first start of the run)
  // the start-up offer.
  void start() override;
  void update() override;

  void ShowMenu(sh::Object* menu) override;
  void CloseMenu(sh::Object* menu);
  void ShowPopUpMenu(sh::Object* menu) override;
  void ClosePopUpMenu(sh::Object* menu) override;
  sh::Routine HidePopUp(sh::Object* menu);
  void ShowMessage(std::string message);
  void ShowPopUpMessage(const std::string& messageTitleText, const std::string& messageText) override;
  void ShowPopUpMessageTitleText(std::string messageTitleText) override;
  void ShowPopUpMessageCustomMessageText(std::string messageText) override;
  void ShowPopUpDialog(const std::string& dialogTitleText, const std::string& dialogMessageText) {
    ShowPopUpMessage(dialogTitleText, dialogMessageText);
  }
  void ShowPopUpDialogTitleText(std::string t) { ShowPopUpMessageTitleText(std::move(t)); }
  void ShowPopUpDialogCustomMessageText(std::string m) { ShowPopUpMessageCustomMessageText(std::move(m)); }
  // Tells the player, in the message pop-up, that progress is not being saved; the pop-up's
  // own message (if the scene shows one meanwhile) follows when the player closes it.
  void ShowSaveNotice(std::string title, std::string text);
  // The notice's OK button and the back key while the notice is shown.
  void CloseNotice();
  void ChangePopUpType(int number);
  // The message pop-up's OK: over the shop the back key goes back to the shop.
  void ReturnFromMessage();
  void EnableObject(sh::Object* o);
  void DisableObject(sh::Object* o);
  void LoadScene(std::string levelName);
  void LoadSceneAsync(std::string levelName);
  sh::Routine ChangeEscapeBool(float time);

  // ---- the world and level chooser
  void StartWorldChooser();
  void MoveLeftWorld();
  void MoveRightWorld();
  void SelectGameMode(int numberOfGameMode);
  void StartModeOrLevelSelector();
  void PrepareLevels();
  void LoadLevel(int lvl);
  void LoadNextLevel();
  void SetEmptyStateOfWorldChooser();
  void SetArrivingStateOfWorldChooser() override;
  void CloseUnlockedPopUpAndStartGoalPopUp();
  sh::Routine CloseUnlockedPopUp();
  // Where PrepareLevels scrolls "Content" for the newest open level index.
  static float ContentYFor(int newest) { return -1745.f + 294.f * static_cast<float>(newest / 5); }

  // ---- the main menu's counters and offers
  void RefreshCoins();
  void RefreshShopCoins();
  void ShowCoinCounters() override;
  // The "MORE" pop-up's message: the next world still closed and the stars it opens at,
  // with the stars the player has (or, with every world open, what is left to do).
  void WriteMoreToCook();
  void ShowSpecialOffer();
  void ShowRatePopUp();
  void ShowInterstitial();
  void ShowVideoReward(int ID);
  void VideoRewardAvailable(int ID);
  // Hands the ads manager the game's video places: the watch-video controls and rewards of
  // the main menu (the championship speed-up, the shop's and the home's free coins) and of
  // the kitchen (the goal pop-up's extra time, the championship's video offer). Called once,
  // as the components are registered.
  static void OfferVideos();
  // The watch-video controls of the scene the player is in, shown or hidden.
  static void VideoControls(bool available);
  // A video watched to the end, rewarded for where the player is now.
  static void VideoWatched(bool secondProvider);
  // The offer made timePopUp seconds after the main menu opens (not on the first main
  // menu of a run): chosen by ChooseStartUpOffer when it comes due, after the daily reward
  // has gone, and only while the main menu itself is in front.
  sh::Routine StartUpOffer();
  // The start interstitial: a card inviting the player to a mode not tried yet (Time
  // Attack, the championship, a world opened but never played), at most once per run;
  // otherwise the interstitial ad (ShowInterstitial, nothing once ads are removed).
  void ShowStartInterstitial();
  // The card's button: goes where the card invites.
  void AcceptStartInterstitial();
  // What the start interstitial would offer now: 0 nothing, 2 Time Attack, 3 the
  // championship, or 10 + the world value (12 the second world, 10 the third).
  static int StartInterstitialOffer();
  // The offer the start-up requests, by operation name, for the stored counts (and the
  // count it leaves in "appStartedNumber"); see start().
  static std::string ChooseStartUpOffer();

  // ---- sound proxies
  void PlayButtonSound();
  void PlayWorldChooseSound();
  void PlayIngredientSound();
  void PlayWrongIngredientSound();
  void PlaySideFoodSound();
  void PlayPowerUpSound();

  // ---- test operations, reachable by name only (the console); no control binds them
  void AddCoinsTest(int amount = 1000);
  void TestVideoReward();
  void testTimer();
  void TestRemoveAds();

  // The objects of the full-screen menu last shown and of the pop-up last shown (each
  // carries a Menu).
  sh::Object* currentMenu = nullptr;
  sh::Object* currentPopUpMenu = nullptr;
  bool canEscape = true;
  sh::Color Siva{0.60784f, 0.60784f, 0.60784f, 1.f};
  float timePopUp = 1.2f;
  std::vector<sh::Object*> disabledObjects;
  sh::Object* worldSelectHeader = nullptr;
  sh::Object* levelSelectHeader = nullptr;
  sh::Object* shopHeader = nullptr;
  sh::Object* ratePopUp = nullptr;
  sh::Object* crossPromotionInterstitial = nullptr;
  sh::Object* Levels = nullptr;
  sh::Text* CoinsWorld = nullptr;
  sh::Text* CoinsLevel = nullptr;
  sh::Text* CoinsShop = nullptr;
  // Found once (BindNeeds) and used as a lookup at that moment would have found them: an
  // object looked up among the active ones is used only while it is active.
  // Both scenes: the message pop-up, the pop-ups' holder, the loading curtain, the shop's
  // items.
  sh::Object *messageTitle = nullptr, *messageText = nullptr, *messagePopUp = nullptr, *popUps = nullptr;
  sh::Object *loadingCurtain = nullptr, *shopContent = nullptr, *removeAdsButton = nullptr;
  // The main scene: the start interstitial's card, the world cards' locks and progress,
  // the way to the next world, the mode row, the carousel, the level list, the videos.
  sh::Object *popUpInterstitial = nullptr, *interstitialTitle = nullptr, *interstitialText = nullptr,
             *interstitialGo = nullptr, *interstitialIcons = nullptr;
  sh::Object *world2Lock = nullptr, *world3Lock = nullptr, *world2Progress = nullptr, *world3Progress = nullptr;
  sh::Object *nextWorldLine = nullptr, *nextWorldText = nullptr, *offerWallText = nullptr;
  sh::Object *modeDeselected = nullptr, *modeSelected = nullptr, *worldsCarousel = nullptr;
  sh::Object *mainMenu = nullptr, *worldChooseHolder = nullptr;
  sh::Object *menusHolder = nullptr, *levelChooseTitle = nullptr, *levelsContent = nullptr, *worldChooser = nullptr;
  sh::Object *speedUpButton = nullptr, *shopVideoButton = nullptr;
  sh::Object *coinHomeText = nullptr, *coinHomeHolder = nullptr, *coinShopText = nullptr, *coinsText = nullptr;
  // The kitchen: the goal pop-up's video offer, the clock and the kitchen.
  sh::Object* goalVideoOffer = nullptr;
  sh::Object* levelTimerText = nullptr;
  LevelTimer* levelTimer = nullptr;
  LevelGenerator* kitchen = nullptr;
  // The offer the start interstitial shows now (see StartInterstitialOffer).
  int interstitialOffer = 0;

  // The back key's state (popupType, SetBackKey, BackKeyIs) is the menu host's, below the
  // folders that set it too (state/MenuHost.h); ChangePopUpType sets it by number.
  // The start interstitial's card has been shown in this run.
  static inline bool interstitialShown = false;
  // The player has been told that progress is not being saved (once per run).
  static inline bool saveNoticeShown = false;

  // How long a closing pop-up stays active for its closing animation.
  static constexpr double kCloseWait = 1.2;

 private:
  void HandleBackKey();
  // The daily reward's pop-up is arriving, up or leaving.
  bool DailyRewardUp();
  sh::Object* Below(const char* root, const char* name);
  void ClosePopUpNamed(const char* root, const char* name);
  void StartMainScene();
  // The way on: the main menu's line and each locked world card show the stars against
  // what the next world needs ("120 / 150 ★").
  void ShowStarsToNextWorld();
  static void BindNeeds(sh::ClassBinder<MenuManager>& b);
  // The menu manager of the scene loaded now, for the places the ads manager calls back
  // in any scene.
  static MenuManager* Live();
  // True when the selected world is open; otherwise its lock shakes.
  bool WorldOpen();
  void ShowLoading();
  void WriteText(const char* object, const std::string& text);
  void TellIfProgressIsNotSaved();
  void ShowNoticeButtons(bool notice);

  // While a notice is shown, a message the scene asks for waits behind it.
  bool noticeShowing = false;
  bool messageWaiting = false;
  std::string waitingTitle, waitingText;
};

}  // namespace game
