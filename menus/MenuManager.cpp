#include "menus/MenuManager.h"

#include "ads/AdsManager.h"
#include "audio/SoundManager.h"
#include "championship/CooldownClock.h"
#include "championship/Timer.h"
#include "kitchen/LevelGenerator.h"
#include "kitchen/LevelTimer.h"
#include "menus/Menu.h"
#include "platform/animator.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/needs.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "shell/Rate.h"
#include "state/GlobalVariables.h"
#include "state/Saturating.h"
#include "state/SavedValues.h"
#include "util/StringLoggingExtensions.h"

namespace game {
namespace {
Menu* MenuOf(sh::Object* o) { return o ? o->get_component<Menu>() : nullptr; }

using G = GlobalVariables;

constexpr const char* kWorldCoins =
    "Menus/WorldChooserMenu/WorldChooseHolder/AnimationHolder/HeaderHolder/CoinHolderlHolder/CoinlWorldChooserText";
constexpr const char* kLevelCoins =
    "Menus/LevelChooserMenu/LevelsChooseHolder/AnimationHolder/HeaderHolder/CoinHolderlHolder/CoinlLevelsChooserText";
constexpr const char* kWorlds = "Menus/WorldChooserMenu/WorldChooseHolder/AnimationHolder/WorldsHolder/";

sh::Text* TextOf(sh::Object* o) { return o ? o->text() : nullptr; }
sh::Text* TextNamed(std::string_view path) { return TextOf(sh::find_object(path)); }
void SetText(sh::Text* t, const std::string& text) {
  if (t) t->set_text(text);
}
void Play(sh::Object* o, const char* state) {
  if (o && o->animator()) o->animator()->play(state);
}
void Play(std::string_view path, const char* state) { Play(sh::find_object(path), state); }
void SetActive(sh::Object* o, bool on) {
  if (o) o->set_active(on);
}
// Child `i` of `holder`, or nothing.
sh::Object* ChildOf(sh::Object* holder, int i) {
  return holder && i >= 0 && i < holder->child_count() ? holder->child(i) : nullptr;
}
}  // namespace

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

void MenuManager::ShowMenu(sh::Object* menu) {
  if (Menu* current = MenuOf(currentMenu)) current->SetIsOpen(false);
  if (!menu) return;
  menu->set_active(true);
  currentMenu = menu;
  if (Menu* m = MenuOf(menu)) m->SetIsOpen(true);
}

void MenuManager::CloseMenu(sh::Object* menu) {
  if (!menu) return;
  if (Menu* m = MenuOf(menu)) m->SetIsOpen(false);
  menu->set_active(false);
}

void MenuManager::ShowPopUpMenu(sh::Object* menu) {
  if (!menu) return;
  menu->set_active(true);
  currentPopUpMenu = menu;
  if (Menu* m = MenuOf(menu)) m->SetIsOpen(true);
}

void MenuManager::ClosePopUpMenu(sh::Object* menu) {
  if (!menu) return;
  start_routine("HidePopUp", sh::Value(menu));
}

sh::Routine MenuManager::HidePopUp(sh::Object* menu) {
  const sh::ObjectId id = menu->id();
  if (Menu* m = MenuOf(menu)) m->SetIsOpen(false);
  co_await sh::wait(kCloseWait);
  // The pop-up may have gone with its scene in the meantime.
  if (sh::Object* still = sh::find_object_by_id(id); still && !still->destroyed()) still->set_active(false);
}

void MenuManager::ShowMessage(std::string message) { sh::log(message); }

namespace {
constexpr const char* kMessage = "PopUps/PopUpMessage";
constexpr const char* kMessageBody = "PopUps/PopUpMessage/AnimationHolder/Body/";
}  // namespace

void MenuManager::ShowPopUpMessageTitleText(std::string title) {
  if (noticeShowing) {
    waitingTitle = std::move(title);
    messageWaiting = true;
    return;
  }
  if (sh::Object* t = object().find("PopUps/PopUpMessage/AnimationHolder/Body/HeaderHolder/TextHeader"); t && t->text())
    t->text()->set_text(title);
}

void MenuManager::ShowPopUpMessageCustomMessageText(std::string text) {
  if (noticeShowing) {
    waitingText = std::move(text);
    messageWaiting = true;
    return;
  }
  if (sh::Object* m = object().find("PopUps/PopUpMessage/AnimationHolder/Body/ContentHolder/TextBG/TextMessage");
      m && m->text())
    m->text()->set_text(text);
  ShowPopUpMenu(object().find("PopUps/PopUpMessage"));
}

void MenuManager::ShowPopUpMessage(const std::string& title, const std::string& text) {
  ShowPopUpMessageTitleText(title);
  ShowPopUpMessageCustomMessageText(text);
}

void MenuManager::ShowNoticeButtons(bool notice) {
  sh::Object* ok = object().find(std::string(kMessageBody) + "ButtonOk");
  sh::Object* close = object().find(std::string(kMessageBody) + "ButtonClose");
  // Without a close button of its own the notice keeps the message's OK.
  if (!close) return;
  close->set_active(notice);
  if (ok) ok->set_active(!notice);
}

void MenuManager::ShowSaveNotice(std::string title, std::string text) {
  sh::Object* popup = object().find(kMessage);
  if (!popup) return;
  if (popup->active_self() && !noticeShowing) {
    // A message is up already: it waits behind the notice with its own texts.
    auto label = [&](const char* path) {
      sh::Object* o = object().find(std::string(kMessageBody) + path);
      return o && o->text() ? o->text()->text() : std::string();
    };
    waitingTitle = label("HeaderHolder/TextHeader");
    waitingText = label("ContentHolder/TextBG/TextMessage");
    messageWaiting = true;
  }
  noticeShowing = false;
  ShowPopUpMessage(title, text);
  noticeShowing = true;
  ShowNoticeButtons(true);
}

void MenuManager::CloseNotice() {
  if (!noticeShowing) return;
  noticeShowing = false;
  ShowNoticeButtons(false);
  if (messageWaiting) {
    messageWaiting = false;
    ShowPopUpMessage(waitingTitle, waitingText);
    return;
  }
  ClosePopUpMenu(object().find(kMessage));
}

void MenuManager::TellIfProgressIsNotSaved() {
  if (saveNoticeShown) return;
  const sh::SaveStatus status = sh::prefs().save_status();
  if (status == sh::SaveStatus::saving || !object().find(kMessage)) return;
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

void MenuManager::ChangePopUpType(int number) { popupType = number; }

void MenuManager::ReturnFromMessage() {
  if (popupType == 10) popupType = 2;
  if (popupType == kMainMessage) popupType = 1;
}

void MenuManager::EnableObject(sh::Object* o) {
  if (o && !o->active_self()) o->set_active(true);
}

void MenuManager::DisableObject(sh::Object* o) {
  if (o && o->active_self()) o->set_active(false);
}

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

sh::Routine MenuManager::ChangeEscapeBool(float time) {
  canEscape = false;
  co_await sh::wait(time);
  canEscape = true;
}

sh::Object* MenuManager::Below(const char* root, const char* name) {
  sh::Object* r = sh::find_object(root);
  return r ? r->find(name) : nullptr;
}

void MenuManager::ClosePopUpNamed(const char* root, const char* name) {
  if (sh::Object* o = Below(root, name)) ClosePopUpMenu(o);
}

void MenuManager::start() {
  GlobalVariables::numberOfStart = SaturatingAdd(GlobalVariables::numberOfStart, 1);
  const std::string& scene = sh::active_scene_name();
  if (scene == "MainScene") {
    StartMainScene();
  } else if (scene == "GamePlay") {
    popupType = 0;
    SoundManager::Cue(&SoundManager::Play_GameplayMusic);
  }
  if (!disabledObjects.empty()) {
    sh::log("disabledObjects.Length " + std::to_string(disabledObjects.size()));
    for (sh::Object* o : disabledObjects)
      if (o) o->set_active(false);
  }
  if (currentMenu) {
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
  if (popupType != 1 || !currentMenu || currentMenu->name() != "MainMenu") {
    sh::log("No start-up offer: the player has left the main menu");
    co_return;
  }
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
  popupType = 1;
  SoundManager::Cue(&SoundManager::Play_MenuMusic);
  // Looked up here, not filled as a need: a card some panel has closed by now is no card.
  crossPromotionInterstitial = sh::find_object("PopUps/PopUpInterstitial");
  const std::string coins = std::to_string(G::coins);
  SetText(CoinsWorld, coins);
  SetText(CoinsLevel, coins);
  SetText(CoinsShop, coins);
  WriteText("CoinHomeText", coins);
  if (GlobalVariables* g = GlobalVariables::Instance()) g->ReadLevels();
  WriteText("TextStarsCurrentWorldChooser", std::to_string(G::currentStars));
  WriteText("TextStarsCurrentLevelChooser", std::to_string(G::currentStars));
  WriteText("WorldsHolder/World1/StarsHolder/NumberHolder/TextStarsCurrent", std::to_string(G::currentStarsWorld1));
  WriteText("WorldsHolder/World2/StarsHolder/NumberHolder/TextStarsCurrent", std::to_string(G::currentStarsWorld2));
  WriteText("WorldsHolder/World3/StarsHolder/NumberHolder/TextStarsCurrent", std::to_string(G::currentStarsWorld3));
  sh::Object* world2 = object().find(std::string(kWorlds) + "World2");
  sh::Object* world3 = object().find(std::string(kWorlds) + "World3");
  if (G::currentStars >= 310) {
    SetActive(world3 ? world3->find("Locked") : nullptr, false);
    SetActive(world2 ? world2->find("Locked") : nullptr, false);
  } else if (G::currentStars >= 150) {
    SetActive(world2 ? world2->find("Locked") : nullptr, false);
  }
  ShowStarsToNextWorld();
  // The mode row shows the mode the game is in (the scene shows the level mode).
  if (G::GameplayMode != 1) {
    const int mode = G::GameplayMode;
    G::GameplayMode = 1;
    if (sh::Object* modes = object().find("Menus/WorldChooserMenu/WorldChooseHolder/AnimationHolder/ModeHolder")) {
      sh::Object* deselected = modes->find("DeselectedHolder");
      sh::Object* selected = modes->find("SelectedHolder");
      SetActive(ChildOf(deselected, 1), true);
      SetActive(ChildOf(selected, 1), false);
      SetActive(ChildOf(deselected, mode), false);
      SetActive(ChildOf(selected, mode), true);
    }
    G::GameplayMode = mode;
  }
}

void MenuManager::ShowStarsToNextWorld() {
  struct Next {
    int stars;
    const char* card;
  };
  static constexpr Next kNext[] = {{150, "World2"}, {310, "World3"}};
  auto against = [](int needed) {
    return std::to_string(G::currentStars) + " / " + std::to_string(needed) + " \u2605";
  };
  for (const Next& n : kNext)
    if (sh::Object* card = object().find(std::string(kWorlds) + n.card))
      SetText(TextOf(card->find("Locked/Progress")), against(n.stars));
  // The main menu names the first world still locked; with all open it says nothing.
  sh::Object* line = object().find("Menus/MainMenu/AnimationHolder/NextWorldHolder");
  const Next* next = nullptr;
  for (const Next& n : kNext)
    if (!next && G::currentStars < n.stars) next = &n;
  SetActive(line, next != nullptr);
  if (next && line) SetText(TextOf(line->find("Text")), "Next world: " + against(next->stars));
}

std::string MenuManager::ChooseStartUpOffer() {
  sh::Prefs& store = sh::prefs();
  Rate::alreadyRated = ReadSaved(store, "alreadyRated", Flag{}) ? 1 : 0;
  const bool doubleCoinsKey = ReadSaved(store, "DoubleCoins", Presence{});
  auto reset = [&] {
    store.set_int("appStartedNumber", 0);
    store.save();
  };
  if (Rate::alreadyRated == 0) {
    const int n = ReadSaved(store, "appStartedNumber", Whole{}).value_or(0);
    Rate::appStartedNumber = n;
    sh::log("appStartedNumber " + std::to_string(n));
    if (n == 2) return doubleCoinsKey ? "ShowStartInterstitial" : "ShowSpecialOffer";
    if (n >= 6) {
      reset();
      return "ShowRatePopUp";
    }
    return "ShowStartInterstitial";
  }
  const int n = Rate::appStartedNumber;
  if (n == 2 && !doubleCoinsKey) {
    reset();
    return "ShowSpecialOffer";
  }
  if (n >= 4) reset();
  return "ShowStartInterstitial";
}

// ---- the world and level chooser

void MenuManager::StartWorldChooser() {
  if (G::tutorialPassed) {
    Play(Below("Canvas/Menus", "MainMenu"), "Departing");
    SetText(TextOf(object().find(kWorldCoins)), std::to_string(G::coins));
    return;
  }
  G::SceneToLoad = 1;
  G::currentLevel = 1;
  ShowLoading();
}

void MenuManager::ShowLoading() {
  ShowMenu(Below("Canvas/PopUps", "LoadingMenu"));
  SoundManager::Cue(&SoundManager::Stop_MenuMusic);
  SoundManager::Cue(&SoundManager::Play_LoadingArrival);
}

void MenuManager::MoveLeftWorld() {
  sh::Object* carousel = sh::find_object("WorldsHolder");
  switch (G::numberOfWorldSelected) {
    case 1:
      G::numberOfWorldSelected = 2;
      Play(carousel, "WorldsMove1");
      break;
    case 2:
      G::numberOfWorldSelected = 0;
      Play(carousel, "WorldsMove2");
      break;
    case 0:
      G::numberOfWorldSelected = 1;
      Play(carousel, "WorldsMove3");
      break;
    default:
      sh::log("greska u GlobalVariables.numberOfWorld " + std::to_string(G::numberOfWorldSelected));
      return;
  }
  sh::log("SVET JE " + std::to_string(G::numberOfWorldSelected));
}

void MenuManager::MoveRightWorld() {
  sh::Object* carousel = sh::find_object("WorldsHolder");
  switch (G::numberOfWorldSelected) {
    case 1:
      G::numberOfWorldSelected = 0;
      Play(carousel, "WorldsMove3Reverse");
      break;
    case 0:
      G::numberOfWorldSelected = 2;
      Play(carousel, "WorldsMove2Reverse");
      break;
    case 2:
      G::numberOfWorldSelected = 1;
      Play(carousel, "WorldsMove1Reverse");
      break;
    default:
      sh::log("greska u GlobalVariables.numberOfWorld " + std::to_string(G::numberOfWorldSelected));
      break;
  }
}

void MenuManager::SelectGameMode(int m) {
  sh::Object* deselected = sh::find_object("DeselectedHolder");
  sh::Object* selected = sh::find_object("SelectedHolder");
  const int o = G::GameplayMode;
  SetActive(ChildOf(deselected, o), true);
  SetActive(ChildOf(selected, o), false);
  SetActive(ChildOf(deselected, m), false);
  SetActive(ChildOf(selected, m), true);
  G::GameplayMode = m;
}

bool MenuManager::WorldOpen() {
  switch (G::numberOfWorldSelected) {
    case 1:
      return true;
    case 2:
      if (G::numberOfWorldUnlocked >= 2) return true;
      Play("World2/Locked", "LockedWorldClick");
      return false;
    case 0:
      if (G::numberOfWorldUnlocked == 3) return true;
      Play("World3/Locked", "LockedWorldClick");
      return false;
    default:
      return false;
  }
}

void MenuManager::StartModeOrLevelSelector() {
  switch (G::GameplayMode) {
    case 0:
      sh::log("Pusti SAMPIONAT mode");
      // A locked world shakes its lock and the menu music plays on.
      if (!WorldOpen()) return;
      SoundManager::Cue(&SoundManager::Stop_MenuMusic);
      sh::prefs().set_int("ChampionshipTried", 1);
      G::SceneToLoad = 3;
      ShowPopUpMenu(Below("Canvas/PopUps", "LoadingMenu"));
      break;
    case 2:
      sh::log("Pusti TIME-ATTACK mode");
      if (!WorldOpen()) return;
      SoundManager::Cue(&SoundManager::Stop_MenuMusic);
      sh::prefs().set_int("TimeAttackPlayed", 1);
      G::SceneToLoad = 2;
      ShowMenu(Below("Canvas/PopUps", "LoadingMenu"));
      break;
    case 1: {
      SetText(TextOf(object().find(kLevelCoins)), std::to_string(G::coins));
      if (!WorldOpen()) return;
      sh::Object* menus = sh::find_object("Menus");
      sh::Text* title =
          TextOf(menus ? menus->find("LevelChooserMenu/LevelsChooseHolder/AnimationHolder/LevelChooseText") : nullptr);
      if (G::numberOfWorldSelected == 2) SetText(title, "WORLD 2");
      if (G::numberOfWorldSelected == 0) SetText(title, "WORLD 3");
      ShowPopUpMenu(Below("Canvas/Menus", "LevelChooserMenu"));
      popupType = 7;
      if (G::numberOfWorldSelected == 1) SetText(title, "WORLD 1");
      PrepareLevels();
      break;
    }
    default:
      break;
  }
}

void MenuManager::PrepareLevels() {
  GlobalVariables* g = GlobalVariables::Instance();
  const std::vector<std::string>* stars = nullptr;
  int world = 0;
  if (g) {
    switch (G::numberOfWorldSelected) {
      case 1:
        stars = &g->world1Stars;
        world = 1;
        break;
      case 2:
        stars = &g->world2Stars;
        world = 2;
        break;
      case 0:
        stars = &g->world3Stars;
        world = 3;
        break;
      default:
        break;
    }
  }
  int newest = 0;
  if (stars && Levels) {
    const std::string prefix = "Svet " + std::to_string(world) + " ";
    const int count = std::min<int>(static_cast<int>(stars->size()), Levels->child_count());
    for (int i = 0; i < count; ++i) {
      const std::string& s = (*stars)[i];
      sh::log(prefix + std::to_string(i) + " " + s);
      sh::Object* button = Levels->child(i);
      sh::Object* face = ChildOf(button, 1);
      sh::Object* locked = ChildOf(button, 2);
      sh::Object* starsHolder = face ? face->find("StarsHolder") : nullptr;
      for (int k = 0; k < 3; ++k) SetActive(ChildOf(starsHolder, k), false);
      if (s == "-1") {
        if (button->button()) button->button()->interactable = false;
        SetActive(face, false);
        SetActive(locked, true);
        Play(face, "New State");
        continue;
      }
      if (button->button()) button->button()->interactable = true;
      SetActive(face, true);
      SetActive(locked, false);
      if (s == "0") {
        sh::log(StringLoggingExtensions::Colored(prefix + "da otkljuca ", Colors::lime));
        Play(face, "LevelSelectSparkleIdle");
        newest = i;
      } else {
        Play(face, "New State");
        const int k = std::clamp(std::atoi(s.c_str()), 0, 3);
        for (int j = 0; j < k; ++j) SetActive(ChildOf(starsHolder, j), true);
      }
    }
  }
  if (sh::Object* content = sh::find_object("Content")) content->rect().anchored_position = {0.f, ContentYFor(newest)};
}

void MenuManager::LoadLevel(int lvl) {
  G::SceneToLoad = 1;
  G::currentLevel = lvl;
  ShowLoading();
}

void MenuManager::LoadNextLevel() {
  G::SceneToLoad = 1;
  // The last level of a world has no next one.
  G::currentLevel = std::min(G::currentLevel + 1, GlobalVariables::kLevelsPerWorld);
  sh::Object* holder = Below("Canvas/PopUps", "LoadingHolder");
  SetActive(holder, true);
  Play(holder ? holder->find("LoadingHolder/AnimationHolder") : nullptr, "LoadingGameplayDeparting");
  ShowMenu(holder);
}

void MenuManager::SetEmptyStateOfWorldChooser() { Play("Menus/WorldChooserMenu/WorldChooseHolder", "Empty"); }

void MenuManager::SetArrivingStateOfWorldChooser() {
  Play("Menus/WorldChooserMenu/WorldChooseHolder", "LevelChooseArriving");
}

void MenuManager::CloseUnlockedPopUpAndStartGoalPopUp() { start_routine("CloseUnlockedPopUp"); }

sh::Routine MenuManager::CloseUnlockedPopUp() {
  ClosePopUpMenu(Below("Canvas/PopUps", "PopUpUnlocked"));
  co_await sh::wait(0.75);
  ShowPopUpMenu(Below("Canvas/PopUps", "PopUpGoal"));
}

// ---- counters and offers

void MenuManager::RefreshCoins() {
  const std::string coins = std::to_string(G::coins);
  if (sh::active_scene_name() == "MainScene") {
    SetText(TextOf(object().find(kWorldCoins)), coins);
    SetText(TextOf(object().find(kLevelCoins)), coins);
  } else {
    WriteText("CoinsText", coins);
  }
}

void MenuManager::RefreshShopCoins() { WriteText("CoinShopText", std::to_string(G::coins)); }

void MenuManager::WriteMoreToCook() {
  // The same thresholds that open the worlds' cards (RefreshCoins).
  const std::string have = std::to_string(G::currentStars);
  std::string message;
  if (G::currentStars < 150)
    message = "The seaside shack opens at 150 stars. You have " + have + ": three stars a level get you there fast!";
  else if (G::currentStars < 310)
    message = "The neon night market opens at 310 stars. You have " + have + ": keep stacking!";
  else
    message = "Every kitchen is open. Can you earn three stars on every level?";
  SetText(TextOf(object().find("PopUps/PopUpCrossPromotionOfferWall/AnimationHolder/Body/ContentHolder/TextMessage")),
          message);
}

void MenuManager::ShowSpecialOffer() {
  popupType = 8;
  SoundManager::Cue(&SoundManager::Play_SpecialOffer);
  ShowPopUpMenu(Below("Canvas/PopUps", "PopUpDoubleCoins"));
}

// The main menu's pieces; the kitchen's menu manager works on none of them.
void MenuManager::BindNeeds(sh::ClassBinder<MenuManager>& b) {
  auto n = sh::needs(b);
  const std::string worlds = "Canvas/Menus/WorldChooserMenu/WorldChooseHolder/AnimationHolder/";
  n.object("LevelsHolder", &MenuManager::Levels).in_scene("MainScene");
  n.object("PopUps/PopUpInterstitial").in_scene("MainScene");
  n.object("PopUps/PopUpRate", &MenuManager::ratePopUp).in_scene("MainScene");
  n.text("CoinlWorldChooserText", &MenuManager::CoinsWorld).in_scene("MainScene");
  n.text("CoinlLevelsChooserText", &MenuManager::CoinsLevel).in_scene("MainScene");
  n.text("CoinShopText", &MenuManager::CoinsShop).in_scene("MainScene");
  n.object(worlds + "HeaderHolder", &MenuManager::worldSelectHeader).in_scene("MainScene");
  n.object("Canvas/Menus/LevelChooserMenu/LevelsChooseHolder/AnimationHolder/HeaderHolder",
           &MenuManager::levelSelectHeader)
      .in_scene("MainScene");
  n.object("Canvas/Menus/ShopHolder/AnimationHolder/HeaderHolder", &MenuManager::shopHeader).in_scene("MainScene");
  for (const char* label : {"CoinHomeText", "TextStarsCurrentWorldChooser", "TextStarsCurrentLevelChooser"})
    n.text(label).in_scene("MainScene");
  for (const char* world : {"World1", "World2", "World3"})
    n.text(worlds + "WorldsHolder/" + world + "/StarsHolder/NumberHolder/TextStarsCurrent").in_scene("MainScene");
  for (const char* world : {"World2", "World3"})
    n.animator(worlds + "WorldsHolder/" + world + "/Locked").in_scene("MainScene");
  n.object(worlds + "ModeHolder/DeselectedHolder").in_scene("MainScene");
  n.object(worlds + "ModeHolder/SelectedHolder").in_scene("MainScene");
  // Looked up when used: the carousel, the choosers' arrivals, the home coins, the level
  // list that scrolls to the newest level, the shop's items.
  n.animator(worlds + "WorldsHolder").in_scene("MainScene");
  n.animator("Canvas/Menus/WorldChooserMenu/WorldChooseHolder").in_scene("MainScene");
  n.animator("Canvas/Menus/MainMenu/AnimationHolder/CoinHomeHolder").in_scene("MainScene");
  n.object("Canvas/Menus/LevelChooserMenu/LevelsChooseHolder/AnimationHolder/Viewport/Content").in_scene("MainScene");
  n.object("Canvas/Menus/ShopHolder/AnimationHolder/ShopPartHolder/BGShopContent").in_scene("MainScene");
}

void MenuManager::ShowRatePopUp() {
  popupType = 9;
  ShowPopUpMenu(ratePopUp);
}

void MenuManager::ShowInterstitial() {
  if (G::removeAds) return;
  if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial();
}

void MenuManager::ShowVideoReward(int ID) {
  if (AdsManager* ads = AdsManager::Instance()) ads->ShowVideoReward(ID);
}

void MenuManager::VideoRewardAvailable(int) {
  if (AdsManager* ads = AdsManager::Instance()) ads->IsVideoRewardAvailable();
}

int MenuManager::StartInterstitialOffer() {
  sh::Prefs& store = sh::prefs();
  if (!ReadSaved(store, "TimeAttackPlayed", Flag{})) return 2;
  if (!ReadSaved(store, "ChampionshipTried", Flag{}) && !CooldownClock::Running()) return 3;
  if (G::numberOfWorldUnlocked >= 2 && G::currentStarsWorld2 == 0) return 12;
  if (G::numberOfWorldUnlocked >= 3 && G::currentStarsWorld3 == 0) return 10;
  return 0;
}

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
    SetText(TextOf(card->find("AnimationHolder/Body/HeaderHolder/TextHeader")), c.title);
    SetText(TextOf(card->find("AnimationHolder/Body/ContentHolder/TextMessage")), c.text);
    SetText(TextOf(card->find("AnimationHolder/Body/ButtonGo/Label")), c.go);
    if (sh::Object* icons = card->find("AnimationHolder/Body/ContentHolder/Icons"))
      for (int i = 0; i < icons->child_count(); ++i)
        icons->child(i)->set_active(icons->child(i)->name() == "Offer" + std::to_string(c.offer));
  }
  popupType = 5;
  ShowPopUpMenu(card);
}

void MenuManager::AcceptStartInterstitial() {
  ClosePopUpMenu(crossPromotionInterstitial);
  popupType = 1;
  const int offer = interstitialOffer;
  if (offer == 2 || offer == 3) {
    G::numberOfWorldSelected = 1;
    SelectGameMode(offer == 2 ? 2 : 0);
    StartModeOrLevelSelector();
  } else if (offer == 12 || offer == 10) {
    G::numberOfWorldSelected = offer - 10;
    Play("WorldsHolder", offer == 12 ? "WorldsMove1" : "WorldsMove2");
    SelectGameMode(1);
    StartModeOrLevelSelector();
    popupType = 7;
  }
}

// ---- sound proxies

void MenuManager::PlayButtonSound() { SoundManager::Cue(&SoundManager::Play_ButtonClick); }
void MenuManager::PlayWorldChooseSound() { SoundManager::Cue(&SoundManager::Play_WorldChosse); }
void MenuManager::PlayIngredientSound() { SoundManager::Cue(&SoundManager::Play_Ingredient); }
void MenuManager::PlayWrongIngredientSound() { SoundManager::Cue(&SoundManager::Play_WrongIngredient); }
void MenuManager::PlaySideFoodSound() { SoundManager::Cue(&SoundManager::Play_SideFood); }
void MenuManager::PlayPowerUpSound() { SoundManager::Cue(&SoundManager::Play_PowerUp); }

// ---- test operations

void MenuManager::AddCoinsTest(int amount) {
  if (GlobalVariables* g = GlobalVariables::Instance())
    start_routine(g->moneyCounter(amount, TextNamed("CoinShopText")), "moneyCounter");
}

void MenuManager::TestVideoReward() {
  Play("CoinHomeHolder", "HomeCoinsWatchVideo");
  if (GlobalVariables* g = GlobalVariables::Instance())
    start_routine(g->moneyCounter(100, TextNamed("CoinHomeText")), "moneyCounter");
}

void MenuManager::testTimer() { Timer::SpeedUp(); }

void MenuManager::TestRemoveAds() {
  if (sh::Object* content = sh::find_object("ShopPartHolder/BGShopContent")) {
    for (const char* part : {"RemoveAdsButton/RemoveAdsButton/Body", "RemoveAdsButton/RemoveAdsButton/Icon"})
      if (sh::Object* o = content->find(part); o && o->image()) o->image()->color = Siva;
    if (sh::Object* b = content->find("RemoveAdsButton"); b && b->button()) b->button()->interactable = false;
  }
  sh::prefs().save();
}

void MenuManager::update() {
  TellIfProgressIsNotSaved();
  HandleBackKey();
}

void MenuManager::HandleBackKey() {
  if (!sh::back_key_released() || !canEscape) return;
  if (noticeShowing) {
    start_routine("ChangeEscapeBool", sh::Value(1.f));
    CloseNotice();
    return;
  }
  const std::string& scene = sh::active_scene_name();
  auto row = [&](float block, int next) {
    start_routine("ChangeEscapeBool", sh::Value(block));
    return next;
  };
  if (scene == "MainScene") {
    struct Row {
      int type;
      float block;
      const char* root;
      const char* panel;
      int next;
    };
    static const Row rows[] = {
        {2, 1.f, "Canvas/Menus", "ShopHolder", 1},        {3, 1.f, "Canvas/PopUps", "PopUpCrossPromotionOfferWall", 1},
        {4, 1.f, "Canvas/PopUps", "PopUpSettings", 1},    {5, 1.f, "Canvas/PopUps", "PopUpInterstitial", 1},
        {6, 1.5f, "Canvas/Menus", "WorldChooserMenu", 1}, {7, 1.f, "Canvas/Menus", "LevelChooserMenu", 6},
        {8, 1.f, "Canvas/PopUps", "PopUpDoubleCoins", 1}, {9, 1.f, "Canvas/PopUps", "PopUpRate", 1},
        {10, 1.f, "Canvas/PopUps", "PopUpMessage", 2},    {kMainMessage, 1.f, "Canvas/PopUps", "PopUpMessage", 1},
    };
    for (const Row& r : rows) {
      if (r.type != popupType) continue;
      const int next = row(r.block, r.next);
      ClosePopUpNamed(r.root, r.panel);
      popupType = next;
      return;
    }
    return;
  }
  if (scene != "GamePlay") return;
  const int mode = GlobalVariables::GameplayMode;
  auto level_timer = [](void (LevelTimer::*op)()) {
    if (LevelTimer* clock = sh::find_component<LevelTimer>()) (clock->*op)();
  };
  if (mode == 0) {
    switch (popupType) {
      case 1:
        popupType = row(2.f, 2);
        ShowPopUpMenu(Below("Canvas/PopUps", "PopUpPause"));
        break;
      case 2:
        popupType = row(1.5f, 1);
        ClosePopUpNamed("Canvas/PopUps", "PopUpPause");
        break;
      case 3:
        popupType = row(1.5f, 1);
        ShowPopUpMenu(Below("Canvas/PopUps", "ShopHolder"));
        break;
      case 4:
        row(2.f, 4);
        if (LevelGenerator* kitchen = sh::find_component<LevelGenerator>())
          kitchen->StartLoadingSceneFromGameplay("home");
        break;
      case kKitchenShopOpen:
        popupType = row(1.5f, 1);
        ClosePopUpNamed("Canvas/PopUps", "ShopHolder");
        break;
      case kChampionshipPopUp:
        // Back on the offer is its "no, thanks"; while the judges taste it waits for them.
        if (LevelGenerator* kitchen = sh::find_component<LevelGenerator>(); kitchen && kitchen->championshipOfferOpen) {
          row(1.5f, kChampionshipPopUp);
          kitchen->CloseWatchVideoReview();
        }
        break;
      case 5:
        popupType = row(2.f, 3);
        ClosePopUpNamed("Canvas/PopUps", "PopUpMessage");
        // The message's OK starts play; leaving the message by the back key must too, or
        // the counter would stay locked for the whole visit.
        if (!LevelGenerator::gameStarted) {
          if (LevelGenerator* kitchen = sh::find_component<LevelGenerator>()) {
            kitchen->StartGameChange();
            kitchen->StartGame();
          }
        }
        break;
      default:
        break;
    }
    return;
  }
  if (mode == 1 || mode == 2) {
    switch (popupType) {
      case 1:
        row(1.5f, 2);
        ShowPopUpMenu(Below("Canvas/PopUps", "PopUpPause"));
        level_timer(&LevelTimer::PauseGame);
        popupType = 2;
        break;
      case 2:
        row(1.5f, 1);
        ClosePopUpNamed("Canvas/PopUps", "PopUpPause");
        level_timer(&LevelTimer::SetGameActive);
        popupType = 1;
        break;
      case 3:
        row(1.5f, 1);
        ShowPopUpMenu(Below("Canvas/PopUps", "ShopHolder"));
        level_timer(&LevelTimer::PauseGame);
        popupType = 1;
        break;
      case kKitchenShopOpen:
        // As the shop's CLOSE: the shop goes and the level the pause held runs on.
        row(1.5f, 1);
        ClosePopUpNamed("Canvas/PopUps", "ShopHolder");
        level_timer(&LevelTimer::SetGameActive);
        popupType = 1;
        break;
      default:
        break;
    }
  }
}

}  // namespace game
