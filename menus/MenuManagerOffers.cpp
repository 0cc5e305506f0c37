// The main menu's counters and its offers (start-up cards, the special offer, the rate prompt,
// video rewards), the sound proxies and the test operations. Part of MenuManager.
#include "menus/MenuManager.h"

#include "ads/AdsManager.h"
#include "audio/SoundManager.h"
#include "championship/Championship.h"
#include "championship/Timer.h"
#include "kitchen/LevelGenerator.h"
#include "kitchen/LevelTimer.h"
#include "menus/Menu.h"
#include "menus/MenuManagerParts.h"
#include "platform/animator.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/needs.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "shell/Rate.h"
#include "state/CooldownClock.h"
#include "state/GameNumbers.h"
#include "state/GlobalVariables.h"
#include "state/Saturating.h"
#include "state/SavedValues.h"
#include "util/SceneEdits.h"
#include "util/StringLoggingExtensions.h"

namespace game {
using namespace menu_parts;

// ---- counters and offers

void MenuManager::RefreshCoins() {
  // Each scene has its own labels: the main scene shows the balance in the world and level
  // choosers, other scenes in coinsText. The shop and home counters are not written here, which is
  // why Shop::Pay sets those two itself.
  const std::string coins = std::to_string(G::coins);
  if (sh::active_scene_name() == "MainScene") {
    SetText(CoinsWorld, coins);
    SetText(CoinsLevel, coins);
  } else {
    SetText(TextOf(sh::active(coinsText)), coins);
  }
}

void MenuManager::RefreshShopCoins() { SetText(TextOf(sh::active(coinShopText)), std::to_string(G::coins)); }

// Covers the shop and home counters as well as the two choosers, without asking which scene is
// active; a counter that is not there is skipped.
void MenuManager::ShowCoinCounters() {
  for (sh::Text* counter : {CoinsWorld, CoinsLevel, CoinsShop, TextOf(sh::active(coinHomeText))})
    if (counter) counter->set_text(std::to_string(G::coins));
}

void MenuManager::WriteMoreToCook() {
  // The same thresholds that open the worlds' cards (RefreshCoins).
  const std::string have = std::to_string(G::currentStars);
  std::string message;
  // WorldsOpenAt turns the star total into a number of open worlds. Below 2 the message names the
  // threshold of the second world, at 2 that of the third, and from 3 on there is no threshold
  // left to quote.
  const int open = WorldsOpenAt(G::currentStars);
  if (open < 2)
    message = "The seaside shack opens at " + std::to_string(StarsToOpen(2)) + " stars. You have " + have +
              ": three stars a level get you there fast!";
  else if (open < 3)
    message = "The neon night market opens at " + std::to_string(StarsToOpen(3)) + " stars. You have " + have +
              ": keep stacking!";
  else
    message = "Every kitchen is open. Can you earn three stars on every level?";
  SetText(TextOf(offerWallText), message);
}

void MenuManager::ShowSpecialOffer() {
  SetBackKey(BackKey::kSpecialOffer);
  SoundManager::Cue(&SoundManager::Play_SpecialOffer);
  ShowPopUpMenu(Below("Canvas/PopUps", "PopUpDoubleCoins"));
}

// The main menu's pieces; the kitchen's menu manager works on none of them.
namespace {

// These paths leave out their root. BindNeeds puts "./" before the first two and "Canvas/PopUps/"
// before the goal offer, so each must stay relative to that root.
constexpr const char* kSpeedUpButton =
    "Menus/WorldChooserMenu/WorldChooseHolder/AnimationHolder/ModeHolder/DeselectedHolder/ChefDeselected/ChefBlue/"
    "Available/ButtonSpeedUp";
constexpr const char* kShopVideo = "Menus/ShopHolder/AnimationHolder/ShopPartHolder/BGShopContent/VideoCoinsButton";
constexpr const char* kGoalOffer = "PopUpGoal/AnimationHolder/Body/WatchVideoHolder";

}  // namespace

// Declares what the manager expects to find in the scenes: a path, the field it goes with, the
// animation states the code plays on it, and the scene it belongs to. A path, a state name or a
// field changed here has to agree with the scene and with the methods that use it. Entries without
// a field are objects the code reaches by path instead.
void MenuManager::BindNeeds(sh::ClassBinder<MenuManager>& b) {
  using M = MenuManager;
  auto n = sh::needs(b);
  const std::string worlds = "Canvas/Menus/WorldChooserMenu/WorldChooseHolder/AnimationHolder/";
  const std::string message = "./PopUps/PopUpMessage/AnimationHolder/Body/";
  n.text(message + "HeaderHolder/TextHeader", &M::messageTitle);
  n.text(message + "ContentHolder/TextBG/TextMessage", &M::messageText);
  n.object("./PopUps/PopUpMessage", &M::messagePopUp);
  n.object("Canvas/PopUps", &M::popUps);
  n.animator("Canvas/PopUps/LoadingHolder/LoadingHolder/AnimationHolder", &M::loadingCurtain)
      .states({"LoadingGameplayDeparting"});
  // The shop: a menu of the main scene, a pop-up of the kitchen.
  n.object("Canvas/Menus/ShopHolder/AnimationHolder/ShopPartHolder/BGShopContent", &M::shopContent)
      .in_scene("MainScene");
  n.button("Canvas/Menus/ShopHolder/AnimationHolder/ShopPartHolder/BGShopContent/RemoveAdsButton", &M::removeAdsButton)
      .in_scene("MainScene");
  // TestRemoveAds looks up these same two children below shopContent, so the names must change in
  // both places.
  for (const char* part : {"Body", "Icon"})  // greyed by the test purchase
    n.image(std::string("Canvas/Menus/ShopHolder/AnimationHolder/ShopPartHolder/BGShopContent/RemoveAdsButton/"
                        "RemoveAdsButton/") +
            part)
        .in_scene("MainScene");
  n.object("Canvas/PopUps/ShopHolder/AnimationHolder/ShopPartHolder/BGShopContent", &M::shopContent)
      .in_scene("GamePlay");
  n.button("Canvas/PopUps/ShopHolder/AnimationHolder/ShopPartHolder/BGShopContent/RemoveAdsButton", &M::removeAdsButton)
      .in_scene("GamePlay");

  n.object("LevelsHolder", &M::Levels).in_scene("MainScene");
  const std::string card = "PopUps/PopUpInterstitial";
  n.object(card, &M::popUpInterstitial).in_scene("MainScene");
  n.text(card + "/AnimationHolder/Body/HeaderHolder/TextHeader", &M::interstitialTitle).in_scene("MainScene");
  n.text(card + "/AnimationHolder/Body/ContentHolder/TextMessage", &M::interstitialText).in_scene("MainScene");
  n.text(card + "/AnimationHolder/Body/ButtonGo/Label", &M::interstitialGo).in_scene("MainScene");
  n.object(card + "/AnimationHolder/Body/ContentHolder/Icons", &M::interstitialIcons).in_scene("MainScene");
  n.text("./PopUps/PopUpCrossPromotionOfferWall/AnimationHolder/Body/ContentHolder/TextMessage", &M::offerWallText)
      .in_scene("MainScene");
  n.object("PopUps/PopUpRate", &M::ratePopUp).in_scene("MainScene");
  n.text("CoinlWorldChooserText", &M::CoinsWorld).in_scene("MainScene");
  n.text("CoinlLevelsChooserText", &M::CoinsLevel).in_scene("MainScene");
  n.text("CoinShopText", &M::CoinsShop).in_scene("MainScene");
  // In the main scene coinShopText and CoinsShop stand for the same label. In the kitchen
  // coinShopText is the counter of the shop pop-up, which is why RefreshShopCoins works through
  // this field.
  n.text("CoinShopText", &M::coinShopText).in_scene("MainScene");
  n.text("Canvas/PopUps/ShopHolder/AnimationHolder/ShopPartHolder/CoinsHolder/CoinShopText", &M::coinShopText)
      .in_scene("GamePlay");
  n.text("CoinsText", &M::coinsText).in_scene("GamePlay");
  // The panels the menus open and close by name (the back key's table among them).
  for (const char* panel : {"Canvas/PopUps/PopUpMessage", "Canvas/PopUps/LoadingHolder"}) n.object(panel);
  for (const char* panel :
       {"Canvas/PopUps/LoadingMenu", "Canvas/Menus/LevelChooserMenu", "Canvas/PopUps/PopUpDoubleCoins",
        "Canvas/PopUps/DailyReward", "Canvas/Menus/ShopHolder", "Canvas/PopUps/PopUpCrossPromotionOfferWall",
        "Canvas/PopUps/PopUpSettings", "Canvas/PopUps/PopUpInterstitial", "Canvas/Menus/WorldChooserMenu",
        "Canvas/PopUps/PopUpRate"})
    n.object(panel).in_scene("MainScene");
  for (const char* panel : {"Canvas/PopUps/PopUpPause", "Canvas/PopUps/ShopHolder", "Canvas/PopUps/PopUpUnlocked",
                            "Canvas/PopUps/PopUpGoal"})
    n.object(panel).in_scene("GamePlay");
  n.object(worlds + "HeaderHolder", &M::worldSelectHeader).in_scene("MainScene");
  n.object("Canvas/Menus/LevelChooserMenu/LevelsChooseHolder/AnimationHolder/HeaderHolder", &M::levelSelectHeader)
      .in_scene("MainScene");
  n.object("Canvas/Menus/ShopHolder/AnimationHolder/HeaderHolder", &M::shopHeader).in_scene("MainScene");
  n.text("CoinHomeText", &M::coinHomeText).in_scene("MainScene");
  for (const char* label : {"TextStarsCurrentWorldChooser", "TextStarsCurrentLevelChooser"})
    n.text(label).in_scene("MainScene");
  for (const char* world : {"World1", "World2", "World3"})
    n.text(worlds + "WorldsHolder/" + world + "/StarsHolder/NumberHolder/TextStarsCurrent").in_scene("MainScene");
  n.animator("./" + std::string(kWorldCards) + "World2/Locked", &M::world2Lock)
      .states({"LockedWorldClick"})
      .in_scene("MainScene");
  n.animator("./" + std::string(kWorldCards) + "World3/Locked", &M::world3Lock)
      .states({"LockedWorldClick"})
      .in_scene("MainScene");
  n.text("./" + std::string(kWorldCards) + "World2/Locked/Progress", &M::world2Progress).in_scene("MainScene");
  n.text("./" + std::string(kWorldCards) + "World3/Locked/Progress", &M::world3Progress).in_scene("MainScene");
  n.object("./Menus/MainMenu/AnimationHolder/NextWorldHolder", &M::nextWorldLine).in_scene("MainScene");
  n.text("./Menus/MainMenu/AnimationHolder/NextWorldHolder/Text", &M::nextWorldText).in_scene("MainScene");
  n.object(worlds + "ModeHolder/DeselectedHolder", &M::modeDeselected).in_scene("MainScene");
  n.object(worlds + "ModeHolder/SelectedHolder", &M::modeSelected).in_scene("MainScene");
  // These are the six clips of MoveLeftWorld and MoveRightWorld; AcceptStartInterstitial also
  // plays the first two. A new carousel step needs its clip added here.
  n.animator(worlds + "WorldsHolder", &M::worldsCarousel)
      .states({"WorldsMove1", "WorldsMove2", "WorldsMove3", "WorldsMove1Reverse", "WorldsMove2Reverse",
               "WorldsMove3Reverse"})
      .in_scene("MainScene");
  n.object("Canvas/Menus", &M::menusHolder).in_scene("MainScene");
  n.text("Canvas/Menus/LevelChooserMenu/LevelsChooseHolder/AnimationHolder/LevelChooseText", &M::levelChooseTitle)
      .in_scene("MainScene");
  n.object("Canvas/Menus/WorldChooserMenu", &M::worldChooser).in_scene("MainScene");
  n.animator("Canvas/Menus/WorldChooserMenu/WorldChooseHolder", &M::worldChooseHolder)
      .states({"Empty", "LevelChooseArriving"})
      .in_scene("MainScene");
  n.animator("Canvas/Menus/MainMenu", &M::mainMenu).states({"Departing"}).in_scene("MainScene");
  n.animator("Canvas/Menus/MainMenu/AnimationHolder/CoinHomeHolder", &M::coinHomeHolder)
      .states({"HomeCoinsWatchVideo"})
      .in_scene("MainScene");
  n.object("Canvas/Menus/LevelChooserMenu/LevelsChooseHolder/AnimationHolder/Viewport/Content", &M::levelsContent)
      .in_scene("MainScene");
  n.object("./" + std::string(kSpeedUpButton), &M::speedUpButton).in_scene("MainScene");
  n.object("./" + std::string(kShopVideo), &M::shopVideoButton).in_scene("MainScene");

  n.object("Canvas/PopUps/" + std::string(kGoalOffer), &M::goalVideoOffer).in_scene("GamePlay");
  n.text("Canvas/MainMenu/AnimationHolder/LevelTimer/TimerText", &M::levelTimerText).in_scene("GamePlay");
  n.component("LevelTimer", &M::levelTimer).in_scene("GamePlay");
  n.component("LevelGenerator", &M::kitchen).in_scene("GamePlay");
}

// Looks the manager up afresh on each call, since a pointer kept by the ads manager could outlast
// the scene it came from. The result is null when there is no canvas or it carries no manager, so
// callers must check it.
MenuManager* MenuManager::Live() {
  sh::Object* canvas = sh::find_object("Canvas");  // dynamic: the ads manager outlives the scenes
  return canvas ? canvas->get_component<MenuManager>() : nullptr;
}

void MenuManager::ShowRatePopUp() {
  SetBackKey(BackKey::kRate);
  ShowPopUpMenu(ratePopUp);
}

// Owning "Remove ads" stops interstitials here. ShowVideoReward has no such check, so rewarded
// videos stay available to a player who has paid.
void MenuManager::ShowInterstitial() {
  if (G::removeAds) return;
  if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial();
}

void MenuManager::ShowVideoReward(int ID) {
  if (AdsManager* ads = AdsManager::Instance()) ads->ShowVideoReward(ID);
}

// The parameter is unnamed and unused: the question put to the ads manager is the same for every
// id.
void MenuManager::VideoRewardAvailable(int) {
  if (AdsManager* ads = AdsManager::Instance()) ads->IsVideoRewardAvailable();
}

// Hands the ads manager three plain function pointers rather than a bound object. The two from
// this class are static and find the current manager through Live(), so they keep working across a
// change of scene; the third belongs to Championship.
void MenuManager::OfferVideos() {
  AdsManager::place =
      VideoPlace{&MenuManager::VideoControls, &MenuManager::VideoWatched, &Championship::VideoNotWatched};
  // What a fresh process has, so restoring the class-level defaults keeps the places.
  sh::Registry::instance().keep_default("AdsManager.place", &AdsManager::place);
}

// Shows or hides the video offers as availability changes. In the main scene that means the
// speed-up and shop buttons. In the kitchen, mode 1 switches the goal pop-up's offer, mode 0
// stores the answer in a LevelGenerator flag, and mode 2 does nothing.
void MenuManager::VideoControls(bool available) {
  const std::string& scene = sh::active_scene_name();
  MenuManager* menus = Live();
  if (scene == "MainScene") {
    for (sh::Object* button : {menus ? menus->speedUpButton : nullptr, menus ? menus->shopVideoButton : nullptr})
      if (button) button->set_active(available);
  } else if (scene == "GamePlay") {
    const int mode = G::GameplayMode;
    if (mode == 1) {
      // The offer is touched while the pop-ups' holder is active. Once VideoWatched has set
      // timeVideoWatched, a later "available" still hides the offer, so the extra time is not
      // offered again while that flag stands.
      if (sh::Object* offer = menus && sh::active(menus->popUps) ? menus->goalVideoOffer : nullptr)
        offer->set_active(available && !LevelGenerator::timeVideoWatched);
    } else if (mode == 0) {
      LevelGenerator::videoChampAvailable = available;
    }
  }
}

// Pays out a finished video. The reward follows from where the player is, not from an id: the main
// scene gives a championship speed-up or 100 coins, the kitchen more time in mode 1 and the
// championship's reward in the other modes. The argument secondProvider decides just whether the
// coin sound is played here.
void MenuManager::VideoWatched(bool secondProvider) {
  const std::string& scene = sh::active_scene_name();
  MenuManager* menus = Live();
  if (scene == "MainScene") {
    const bool home = menus && menus->currentMenu && menus->currentMenu->name().find("MainMenu") != std::string::npos;
    // The world chooser opens over the main menu as a pop-up, so the main menu stays the
    // current menu there; its video is the mode row's speed-up, not the home coins.
    sh::Object* chooser = menus ? menus->worldChooser : nullptr;
    Menu* chooser_menu = chooser ? chooser->get_component<Menu>() : nullptr;
    const bool modes_open = chooser && chooser->active_in_hierarchy() && chooser_menu && chooser_menu->IsOpen();
    // The coins need the main menu as current menu and the world chooser closed. With the chooser
    // open over it, home is true and modes_open is true as well, so the speed-up is given and the
    // method ends before the coin branch.
    if (!home || modes_open) {
      // The championship speed-up: 30 minutes off the cooldown, or the championship at once.
      Timer::SpeedUp();
      return;
    }
    if (secondProvider) {
      if (SoundManager* sound = SoundManager::Instance()) sound->Play_Coins();
    }
    // The count runs on the ads manager, which outlives the scene.
    sh::Object* label = menus ? sh::active(menus->coinHomeText) : nullptr;
    GlobalVariables* state = GlobalVariables::Instance();
    // Without a home label the count still runs, with a null text to write to. Without an ads
    // manager or the global state no count is started.
    if (AdsManager* ads = AdsManager::Instance(); ads && state)
      ads->start_routine(state->moneyCounter(100, label ? label->text() : nullptr), "moneyCounter");
    if (sh::Object* holder = menus ? sh::active(menus->coinHomeHolder) : nullptr; holder && holder->animator())
      holder->animator()->play("HomeCoinsWatchVideo");
    // The shop's video item pays here too (the shop opens over the main menu): its own
    // counter shows the new balance.
    if (sh::Object* shop = menus ? sh::active(menus->coinShopText) : nullptr; shop && shop->text())
      shop->text()->set_text(std::to_string(G::coins));
  } else if (scene == "GamePlay") {
    if (G::GameplayMode == 1) {
      LevelGenerator::timeVideoWatched = true;
      if (sh::Object* offer = menus ? sh::active(menus->goalVideoOffer) : nullptr) offer->set_active(false);
      // The label is written by hand next to the constant that sets the clock, so a change to
      // kVideoClock needs this text changed with it.
      if (sh::Object* t = menus ? sh::active(menus->levelTimerText) : nullptr; t && t->text())
        t->text()->set_text("01:15");
      if (LevelTimer* clock = menus ? sh::active(menus->levelTimer) : nullptr)
        clock->counterTime = LevelTimer::kVideoClock;
    } else {
      // Here the flag is set whether or not a manager is live; closing the video panel needs an
      // active kitchen.
      LevelGenerator::videoChampWatched = true;
      if (LevelGenerator* kitchen = menus ? sh::active(menus->kitchen) : nullptr) kitchen->CloseWatchVideoReview();
    }
  }
}

// Picks the card to invite with, or 0 for none; the first match wins. Time attack comes before the
// championship, and both before a newly opened world. With both modes tried, two worlds unlocked
// and no star in world 2, the answer is 12.
int MenuManager::StartInterstitialOffer() {
  sh::Prefs& store = sh::prefs();
  if (!ReadSaved(store, "TimeAttackPlayed", Flag{})) return 2;
  // While the championship's cooldown runs there is nothing to invite to, so the search goes on to
  // the worlds instead of stopping here.
  if (!ReadSaved(store, "ChampionshipTried", Flag{}) && !CooldownClock::Running()) return 3;
  // The codes 12 and 10 are 10 plus the stored selection of the world, 2 for the second and 0 for
  // the third. AcceptStartInterstitial subtracts the 10 again, so the codes cannot be renumbered
  // freely.
  if (G::numberOfWorldUnlocked >= 2 && G::currentStarsWorld2 == 0) return 12;
  if (G::numberOfWorldUnlocked >= 3 && G::currentStarsWorld3 == 0) return 10;
  return 0;
}

// Shows an invitation card at most once while interstitialShown stays set; later calls go to the
// ad. The chosen offer is kept in interstitialOffer, because AcceptStartInterstitial acts on it
// when the player agrees.
void MenuManager::ShowStartInterstitial() {
  interstitialOffer = StartInterstitialOffer();
  sh::Object* card = crossPromotionInterstitial;
  if (!interstitialOffer || !card || interstitialShown) {
    // Nothing (more) to invite to: the interstitial ad, which "Remove ads" takes away.
    ShowInterstitial();
    return;
  }
  interstitialShown = true;
  struct Card {
    int offer;
    const char* title;
    const char* text;
    const char* go;
  };
  static const Card cards[] = {
      {2, "TIME ATTACK", "Race the clock! Every finished order adds 2 seconds.", "PLAY"},
      {3, "CHEF CHAMPIONSHIP", "Build the burger of your dreams and beat two rival chefs.", "COMPETE"},
      {12, "WORLD 2 IS OPEN", "The seaside shack is waiting for its first customers.", "GO"},
      {10, "WORLD 3 IS OPEN", "The neon night market is hungry. Open the counter!", "GO"},
  };
  for (const Card& c : cards) {
    if (c.offer != interstitialOffer) continue;
    SetText(TextOf(interstitialTitle), c.title);
    SetText(TextOf(interstitialText), c.text);
    SetText(TextOf(interstitialGo), c.go);
    // One icon stays on, the child whose name is "Offer" plus the code, such as "Offer12"; the
    // others are switched off. The children's names therefore have to follow the codes in the
    // table.
    if (sh::Object* icons = interstitialIcons)
      for (int i = 0; i < icons->child_count(); ++i)
        icons->child(i)->set_active(icons->child(i)->name() == "Offer" + std::to_string(c.offer));
  }
  SetBackKey(BackKey::kInterstitial);
  ShowPopUpMenu(card);
}

// Carries out the invitation by setting the same state the player's own taps would set, world
// first and then mode, and calling StartModeOrLevelSelector, which reads both. An offer of 0 just
// closes the card and returns the back key to the main menu.
void MenuManager::AcceptStartInterstitial() {
  ClosePopUpMenu(crossPromotionInterstitial);
  SetBackKey(BackKey::kMainMenu);
  const int offer = interstitialOffer;
  if (offer == 2 || offer == 3) {
    // World 1 passes WorldOpen without a condition, so the mode starts whatever world was selected
    // before. Offer 2 becomes mode 2 and offer 3 becomes mode 0.
    G::numberOfWorldSelected = 1;
    SelectGameMode(offer == 2 ? 2 : 0);
    StartModeOrLevelSelector();
  } else if (offer == 12 || offer == 10) {
    // Offer 12 gives selection 2 and offer 10 gives 0, the stored value of the third world. The
    // carousel is moved to match with the clip that MoveLeftWorld plays on arriving at that world.
    G::numberOfWorldSelected = offer - 10;
    Play(sh::active(worldsCarousel), offer == 12 ? "WorldsMove1" : "WorldsMove2");
    SelectGameMode(1);
    StartModeOrLevelSelector();
    SetBackKey(BackKey::kLevelChooser);
  }
}

// ---- sound proxies

void MenuManager::PlayButtonSound() { SoundManager::Cue(&SoundManager::Play_ButtonClick); }
// The proxies take no arguments and pass a SoundManager member on to Cue, so a caller needs no
// sound manager of its own.
void MenuManager::PlayWorldChooseSound() { SoundManager::Cue(&SoundManager::Play_WorldChosse); }
void MenuManager::PlayIngredientSound() { SoundManager::Cue(&SoundManager::Play_Ingredient); }
void MenuManager::PlayWrongIngredientSound() { SoundManager::Cue(&SoundManager::Play_WrongIngredient); }
void MenuManager::PlaySideFoodSound() { SoundManager::Cue(&SoundManager::Play_SideFood); }
void MenuManager::PlayPowerUpSound() { SoundManager::Cue(&SoundManager::Play_PowerUp); }

// ---- test operations

void MenuManager::AddCoinsTest(int amount) {
  // This count runs on the menu manager itself, while the real reward in VideoWatched runs on the
  // ads manager so as to outlive the scene.
  if (GlobalVariables* g = GlobalVariables::Instance())
    start_routine(g->moneyCounter(amount, TextOf(sh::active(coinShopText))), "moneyCounter");
}

// Repeats the home branch of VideoWatched, the same clip and the same 100 coins, without a video.
// If the reward changes there, this amount has to follow.
void MenuManager::TestVideoReward() {
  Play(sh::active(coinHomeHolder), "HomeCoinsWatchVideo");
  if (GlobalVariables* g = GlobalVariables::Instance())
    start_routine(g->moneyCounter(100, TextOf(sh::active(coinHomeText))), "moneyCounter");
}

void MenuManager::testTimer() { Timer::SpeedUp(); }

// Changes how the button looks and whether it responds. G::removeAds is not set here, so
// ShowInterstitial decides as before.
void MenuManager::TestRemoveAds() {
  if (sh::Object* content = sh::active(shopContent)) {
    for (const char* part : {"RemoveAdsButton/RemoveAdsButton/Body", "RemoveAdsButton/RemoveAdsButton/Icon"})
      if (sh::Object* o = content->find(part); o && o->image()) o->image()->color = Siva;
    if (removeAdsButton && removeAdsButton->button()) removeAdsButton->button()->interactable = false;
  }
  sh::prefs().save();
}

}  // namespace game
