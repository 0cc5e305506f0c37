/*
 * Shows and hides menus and pop-ups by switching their objects on and off and setting the Menu
 * animator flag, and prepares the main menu when its scene starts. start sets the back-key state
 * and the music, fills the counters and locks, switches off the listed objects and then opens the
 * first menu; from the second start on, the main scene also runs the start-up offer. The message
 * pop-up is shared by ordinary messages and the save notice: while noticeShowing is set, message
 * texts are stored, and CloseNotice shows them afterwards.
 */
#include "menus/MenuManager.h"

#include "ads/AdsManager.h"
#include "audio/SoundManager.h"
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

// start_routine finds its routine by string: "HidePopUp", "StartUpOffer" and "ChangeEscapeBool"
// must match the names registered here, so renaming one of these methods means changing those
// strings too.
void MenuManager::bind(sh::ClassBinder<MenuManager>& b) {
  SH_OP(b, ShowMenu);
  SH_OP(b, CloseMenu);
  SH_OP(b, ShowPopUpMenu);
  SH_OP(b, ClosePopUpMenu);
  SH_ROUTINE(b, HidePopUp);
  SH_OP(b, ShowMessage);
  SH_OP(b, ShowPopUpMessage);
  SH_OP(b, ShowPopUpDialog);
  SH_OP(b, ShowPopUpMessageTitleText);
  SH_OP(b, ShowPopUpMessageCustomMessageText);
  SH_OP(b, ShowPopUpDialogTitleText);
  SH_OP(b, ShowPopUpDialogCustomMessageText);
  SH_OP(b, CloseNotice);
  SH_OP(b, ChangePopUpType);
  SH_OP(b, ReturnFromMessage);
  SH_OP(b, EnableObject);
  SH_OP(b, DisableObject);
  SH_OP(b, LoadScene);
  SH_OP(b, LoadSceneAsync);
  SH_ROUTINE(b, ChangeEscapeBool);
  SH_FIELD(b, currentMenu);
  SH_FIELD(b, currentPopUpMenu);
  SH_FIELD(b, canEscape);
  SH_FIELD(b, Siva);
  SH_FIELD(b, timePopUp);
  SH_FIELD(b, disabledObjects);
  SH_STATIC(b, popupType);
  // The same field under the name of the class that holds it.
  sh::Registry::instance().keep_default("MenuHost.popupType", &MenuHost::popupType);
  BindNeeds(b);

  SH_OP(b, StartWorldChooser);
  SH_OP(b, MoveLeftWorld);
  SH_OP(b, MoveRightWorld);
  SH_OP(b, SelectGameMode);
  SH_OP(b, StartModeOrLevelSelector);
  SH_OP(b, PrepareLevels);
  SH_OP(b, LoadLevel);
  SH_OP(b, LoadNextLevel);
  SH_OP(b, SetEmptyStateOfWorldChooser);
  SH_OP(b, SetArrivingStateOfWorldChooser);
  SH_OP(b, CloseUnlockedPopUpAndStartGoalPopUp);
  SH_ROUTINE(b, CloseUnlockedPopUp);
  SH_OP(b, RefreshCoins);
  SH_OP(b, RefreshShopCoins);
  SH_OP(b, WriteMoreToCook);
  SH_OP(b, ShowSpecialOffer);
  SH_OP(b, ShowRatePopUp);
  SH_OP(b, ShowInterstitial);
  SH_OP(b, ShowStartInterstitial);
  SH_ROUTINE(b, StartUpOffer);
  SH_OP(b, AcceptStartInterstitial);
  SH_OP(b, ShowVideoReward);
  SH_OP(b, VideoRewardAvailable);
  SH_OP(b, PlayButtonSound);
  SH_OP(b, PlayWorldChooseSound);
  SH_OP(b, PlayIngredientSound);
  SH_OP(b, PlayWrongIngredientSound);
  SH_OP(b, PlaySideFoodSound);
  SH_OP(b, PlayPowerUpSound);
  SH_OP(b, AddCoinsTest);
  SH_OP(b, TestVideoReward);
  SH_OP(b, testTimer);
  SH_OP(b, TestRemoveAds);
  SH_FIELD(b, worldSelectHeader);
  SH_FIELD(b, levelSelectHeader);
  SH_FIELD(b, shopHeader);
  SH_FIELD(b, ratePopUp);
  SH_FIELD(b, crossPromotionInterstitial);
  SH_FIELD(b, Levels);
  SH_FIELD(b, CoinsWorld);
  SH_FIELD(b, CoinsLevel);
  SH_FIELD(b, CoinsShop);
  SH_FIELD(b, interstitialOffer);
  SH_STATIC(b, saveNoticeShown);
  SH_STATE(b, interstitialShown);
}

// A null menu still closes the current one, but currentMenu goes on pointing at it. The old menu
// only has its flag cleared; its object is left active here, so its closing animation can play.
void MenuManager::ShowMenu(sh::Object* menu) {
  if (Menu* current = MenuOf(currentMenu)) current->SetIsOpen(false);
  if (!menu) return;
  menu->set_active(true);
  currentMenu = menu;
  if (Menu* m = MenuOf(menu)) m->SetIsOpen(true);
}

// Unlike ClosePopUpMenu, this switches the object off at once, with no wait for a closing
// animation. currentMenu is left as it was.
void MenuManager::CloseMenu(sh::Object* menu) {
  if (!menu) return;
  if (Menu* m = MenuOf(menu)) m->SetIsOpen(false);
  menu->set_active(false);
}

// Pop-ups shown earlier are not closed, so several can be up together; currentPopUpMenu holds just
// the last one shown.
void MenuManager::ShowPopUpMenu(sh::Object* menu) {
  if (!menu) return;
  menu->set_active(true);
  currentPopUpMenu = menu;
  if (Menu* m = MenuOf(menu)) m->SetIsOpen(true);
}

// Returns at once. HidePopUp then keeps the object active for kCloseWait (1.2 seconds) before
// switching it off.
void MenuManager::ClosePopUpMenu(sh::Object* menu) {
  if (!menu) return;
  start_routine("HidePopUp", sh::Value(menu));
}

sh::Routine MenuManager::HidePopUp(sh::Object* menu) {
  // The id is kept across the wait instead of the pointer, which may no longer point at a live
  // object when the routine resumes.
  const sh::ObjectId id = menu->id();
  if (Menu* m = MenuOf(menu)) m->SetIsOpen(false);
  co_await sh::wait(kCloseWait);
  // The pop-up may have gone with its scene in the meantime.
  if (sh::Object* still = sh::find_object_by_id(id); still && !still->destroyed()) still->set_active(false);
}

void MenuManager::ShowMessage(std::string message) { sh::log(message); }

// Sets the title without opening the pop-up. While a notice is up the title is stored instead; a
// second call replaces the first, so one message at most can wait.
void MenuManager::ShowPopUpMessageTitleText(std::string title) {
  if (noticeShowing) {
    waitingTitle = std::move(title);
    messageWaiting = true;
    return;
  }
  if (sh::Object* t = messageTitle; t && t->text()) t->text()->set_text(title);
}

void MenuManager::ShowPopUpMessageCustomMessageText(std::string text) {
  if (noticeShowing) {
    waitingText = std::move(text);
    messageWaiting = true;
    return;
  }
  if (sh::Object* m = messageText; m && m->text()) m->text()->set_text(text);
  // This call opens the pop-up, so the title has to be set before the text, as ShowPopUpMessage
  // does.
  ShowPopUpMenu(messagePopUp);
}

void MenuManager::ShowPopUpMessage(const std::string& title, const std::string& text) {
  ShowPopUpMessageTitleText(title);
  ShowPopUpMessageCustomMessageText(text);
}

// Puts ButtonClose in place of ButtonOk for a notice, and swaps them back for an ordinary message.
void MenuManager::ShowNoticeButtons(bool notice) {
  sh::Object* ok = object().find(std::string(kMessageBody) + "ButtonOk");
  sh::Object* close = object().find(std::string(kMessageBody) + "ButtonClose");
  // Without a close button of its own the notice keeps the message's OK.
  if (!close) return;
  close->set_active(notice);
  if (ok) ok->set_active(!notice);
}

void MenuManager::ShowSaveNotice(std::string title, std::string text) {
  sh::Object* popup = messagePopUp;
  if (!popup) return;
  // When one notice replaces another, the labels hold the old notice and not a message, so they
  // are not copied, and a message already waiting keeps its texts.
  if (popup->active_self() && !noticeShowing) {
    // A message is up already: it waits behind the notice with its own texts.
    auto label = [](sh::Object* o) { return o && o->text() ? o->text()->text() : std::string(); };
    // The texts are read back from the labels because no member holds them while a message is
    // showing. This must come before the notice overwrites the labels.
    waitingTitle = label(messageTitle);
    waitingText = label(messageText);
    messageWaiting = true;
  }
  // Cleared just for the call below: with the flag still set, ShowPopUpMessage would store the
  // notice's own texts as the waiting message instead of showing them.
  noticeShowing = false;
  ShowPopUpMessage(title, text);
  noticeShowing = true;
  ShowNoticeButtons(true);
}

void MenuManager::CloseNotice() {
  if (!noticeShowing) return;
  // The flag has to drop before the waiting message is shown, or that message would be stored
  // again. With a message waiting the pop-up stays up and changes its texts; otherwise it closes.
  noticeShowing = false;
  ShowNoticeButtons(false);
  if (messageWaiting) {
    messageWaiting = false;
    ShowPopUpMessage(waitingTitle, waitingText);
    return;
  }
  ClosePopUpMenu(messagePopUp);
}

// Runs on every frame from update, so saving that starts to fail in the middle of a run is noticed
// too.
void MenuManager::TellIfProgressIsNotSaved() {
  if (saveNoticeShown) return;
  const sh::SaveStatus status = sh::prefs().save_status();
  // Without a message pop-up saveNoticeShown stays unset, so a later scene that has one can still
  // tell the player.
  if (status == sh::SaveStatus::saving || !messagePopUp) return;
  saveNoticeShown = true;
  if (status == sh::SaveStatus::already_running) {
    sh::log("Told the player that the game is already running and this copy does not save");
    ShowSaveNotice("Already open", "The game is already running in another window. What you do here is not saved.");
  } else if (status == sh::SaveStatus::newer_version) {
    sh::log("Told the player that a newer version saved this progress and this one does not save over it");
    ShowSaveNotice("Newer save",
                   "Your progress was saved by a newer version of Stackhouse. This version shows it but saves "
                   "nothing, so none of it is lost: play on in the newer version.");
  } else {
    sh::log("Told the player that progress cannot be saved");
    ShowSaveNotice("Not saved",
                   "Your progress cannot be saved right now: the disk is full or cannot be written. "
                   "Play on, the game keeps trying.");
  }
}

// The number must be the value of a BackKey, because HandleBackKey casts popupType back to that
// type.
void MenuManager::ChangePopUpType(int number) { popupType = number; }

void MenuManager::ReturnFromMessage() {
  if (BackKeyIs(BackKey::kMessageOverShop)) SetBackKey(BackKey::kShop);
  if (BackKeyIs(BackKey::kMainMessage)) SetBackKey(BackKey::kMainMenu);
}

void MenuManager::EnableObject(sh::Object* o) {
  if (o && !o->active_self()) o->set_active(true);
}

void MenuManager::DisableObject(sh::Object* o) {
  if (o && o->active_self()) o->set_active(false);
}

// An empty name is refused before the loader is asked. A failed load is only logged; the caller
// gets no result.
void MenuManager::LoadScene(std::string levelName) {
  if (levelName.empty()) {
    sh::log("Can't load scene: Level name to set");
    return;
  }
  std::string error;
  if (!sh::load_scene(levelName, &error)) sh::log("Can't load scene: " + error);
}

void MenuManager::LoadSceneAsync(std::string levelName) {
  if (levelName.empty()) {
    sh::log("Can't load scene: Level name to set");
    return;
  }
  std::string error;
  if (!sh::load_scene_async(levelName, &error)) sh::log("Can't load scene: " + error);
}

// HandleBackKey starts this for each press it acts on, so a second press within the given seconds
// is ignored.
sh::Routine MenuManager::ChangeEscapeBool(float time) {
  canEscape = false;
  co_await sh::wait(time);
  canEscape = true;
}

// Gives null when the root or the child is not found. Both users accept that: ClosePopUpNamed
// checks it and ShowPopUpMenu ignores a null menu.
sh::Object* MenuManager::Below(const char* root, const char* name) {
  sh::Object* r = sh::find_object(root);
  return r ? r->find(name) : nullptr;
}

void MenuManager::ClosePopUpNamed(const char* root, const char* name) {
  if (sh::Object* o = Below(root, name)) ClosePopUpMenu(o);
}

void MenuManager::start() {
  // Starts of both scenes are counted, not just main menus. Counting from 0, main menu, kitchen,
  // main menu gives 1, 2, 3: the first main menu makes no offer and the next one does. The sum
  // stops at the type's limit instead of wrapping.
  GlobalVariables::numberOfStart = SaturatingAdd(GlobalVariables::numberOfStart, 1);
  const std::string& scene = sh::active_scene_name();
  if (scene == "MainScene") {
    StartMainScene();
  } else if (scene == "GamePlay") {
    SetBackKey(BackKey::kNone);
    SoundManager::Cue(&SoundManager::Play_GameplayMusic);
  }
  // Done before the first menu opens, so a first menu that is also in this list still ends up
  // active.
  if (!disabledObjects.empty()) {
    sh::log("disabledObjects.Length " + std::to_string(disabledObjects.size()));
    for (sh::Object* o : disabledObjects)
      if (o) o->set_active(false);
  }
  if (currentMenu) {
    // currentMenu is emptied first; otherwise ShowMenu would take this same object for the old
    // menu and clear its flag just before setting it.
    sh::Object* first = currentMenu;
    currentMenu = nullptr;
    ShowMenu(first);
  }
  if (scene == "MainScene") {
    // The watch-video controls as the ads manager knows them now: a video may have loaded
    // or failed while an earlier scene was up.
    if (AdsManager* ads = sh::active(AdsManager::Instance())) ads->IsVideoRewardAvailable();
    if (G::numberOfStart >= 2) start_routine("StartUpOffer");
  }
}

// Every animator state but "Hidden" counts as up, so the closing animation holds the offer back
// too. A missing or inactive object, or one without an animator, counts as not up.
bool MenuManager::DailyRewardUp() {
  sh::Object* daily = Below("Canvas/PopUps", "DailyReward");
  return daily && daily->active_in_hierarchy() && daily->animator() && daily->animator()->current_state() != "Hidden";
}

sh::Routine MenuManager::StartUpOffer() {
  co_await sh::wait(timePopUp);
  // One start-up pop-up at a time: the daily reward (and a notice about saving) first.
  while (DailyRewardUp() || noticeShowing) co_await sh::next_frame();
  // Only over the main menu itself: a player who has gone on (PLAY, the shop, the
  // settings) is not stopped by it, and the back key stays with what is open.
  if (!BackKeyIs(BackKey::kMainMenu) || !currentMenu || currentMenu->name() != "MainMenu") {
    sh::log("No start-up offer: the player has left the main menu");
    co_return;
  }
  // Chosen only after the checks above, because choosing can reset the stored start count. When
  // the player has left the main menu, that count stays untouched.
  const std::string offer = ChooseStartUpOffer();
  if (offer == "ShowSpecialOffer")
    ShowSpecialOffer();
  else if (offer == "ShowRatePopUp")
    ShowRatePopUp();
  else
    ShowStartInterstitial();
}

void MenuManager::WriteText(const char* object, const std::string& text) { SetText(TextNamed(object), text); }

void MenuManager::StartMainScene() {
  SetBackKey(BackKey::kMainMenu);
  SoundManager::Cue(&SoundManager::Play_MenuMusic);
  // Only while it is active: a card some panel has closed by now is no card.
  crossPromotionInterstitial = sh::active(popUpInterstitial);
  const std::string coins = std::to_string(G::coins);
  SetText(CoinsWorld, coins);
  SetText(CoinsLevel, coins);
  SetText(CoinsShop, coins);
  SetText(TextOf(sh::active(coinHomeText)), coins);
  // Runs before the star counts are used below; without an instance they are shown as they stand.
  if (GlobalVariables* g = GlobalVariables::Instance()) g->ReadLevels();
  WriteText("TextStarsCurrentWorldChooser", std::to_string(G::currentStars));
  WriteText("TextStarsCurrentLevelChooser", std::to_string(G::currentStars));
  WriteText("WorldsHolder/World1/StarsHolder/NumberHolder/TextStarsCurrent", std::to_string(G::currentStarsWorld1));
  WriteText("WorldsHolder/World2/StarsHolder/NumberHolder/TextStarsCurrent", std::to_string(G::currentStarsWorld2));
  WriteText("WorldsHolder/World3/StarsHolder/NumberHolder/TextStarsCurrent", std::to_string(G::currentStarsWorld3));
  // With 3 worlds open both locks go, with 2 just the second world's. Locks are only switched off
  // here, so the scene must begin with them showing.
  const int open = WorldsOpenAt(G::currentStars);
  if (open >= 3) SetActive(world3Lock, false);
  if (open >= 2) SetActive(world2Lock, false);
  ShowStarsToNextWorld();
  // The mode row shows the mode the game is in (the scene shows the level mode).
  if (G::GameplayMode != 1) {
    // With mode 2, child 1 of the row changes from selected to deselected and child 2 the other
    // way round. GameplayMode is 1 during the swap and gets its real value back at the end.
    const int mode = G::GameplayMode;
    G::GameplayMode = 1;
    SetActive(ChildOf(modeDeselected, 1), true);
    SetActive(ChildOf(modeSelected, 1), false);
    SetActive(ChildOf(modeDeselected, mode), false);
    SetActive(ChildOf(modeSelected, mode), true);
    G::GameplayMode = mode;
  }
}

void MenuManager::ShowStarsToNextWorld() {
  struct Next {
    int stars;
    sh::Object* progress;
  };
  // Keep this list in rising order of stars: the search below takes the first entry the player has
  // not reached.
  const Next kNext[] = {{StarsToOpen(2), world2Progress}, {StarsToOpen(3), world3Progress}};
  auto against = [](int needed) {
    return std::to_string(G::currentStars) + " / " + std::to_string(needed) + " \u2605";
  };
  for (const Next& n : kNext) SetText(TextOf(n.progress), against(n.stars));
  // The main menu names the first world still locked; with all open it says nothing.
  sh::Object* line = nextWorldLine;
  const Next* next = nullptr;
  // If the worlds opened at 150 and 300 stars, 120 stars would pick the second world and give
  // "Next world: 120 / 150 ★". Exactly 150 counts as reached, so the third would be named.
  for (const Next& n : kNext)
    if (!next && G::currentStars < n.stars) next = &n;
  SetActive(line, next != nullptr);
  if (next && line) SetText(TextOf(nextWorldText), "Next world: " + against(next->stars));
}

// Picks by the number of starts, with separate rules for players who have rated and those who have
// not. It changes stored data through reset, so call it once for each offer that is really made.
std::string MenuManager::ChooseStartUpOffer() {
  sh::Prefs& store = sh::prefs();
  Rate::alreadyRated = ReadSaved(store, "alreadyRated", Flag{}) ? 1 : 0;
  const bool doubleCoinsKey = ReadSaved(store, "DoubleCoins", Presence{});
  // Zeroes the stored count and saves at once; Rate::appStartedNumber keeps its value.
  auto reset = [&] {
    store.set_int("appStartedNumber", 0);
    store.save();
  };
  if (Rate::alreadyRated == 0) {
    const int n = ReadSaved(store, "appStartedNumber", Whole{}).value_or(0);
    Rate::appStartedNumber = n;
    sh::log("appStartedNumber " + std::to_string(n));
    // The count is not reset here, so it can go on to the rate prompt: 2 gives the special offer
    // (unless "DoubleCoins" is saved), 3 to 5 the start interstitial, 6 or more the rate prompt
    // and a new count.
    if (n == 2) return doubleCoinsKey ? "ShowStartInterstitial" : "ShowSpecialOffer";
    if (n >= 6) {
      reset();
      return "ShowRatePopUp";
    }
    return "ShowStartInterstitial";
  }
  // A player who has rated is judged by the count in memory, not by the stored one. At 2 without
  // "DoubleCoins" the special offer comes and the count starts again; at 4 or more it is reset as
  // well, but the start interstitial is shown.
  const int n = Rate::appStartedNumber;
  if (n == 2 && !doubleCoinsKey) {
    reset();
    return "ShowSpecialOffer";
  }
  if (n >= 4) reset();
  return "ShowStartInterstitial";
}

}  // namespace game
