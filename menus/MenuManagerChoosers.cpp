// The world chooser and the level chooser: the carousel, the modes, the level grid. Part of
// MenuManager (menus/MenuManager.h).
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
#include "state/GlobalVariables.h"
#include "state/Saturating.h"
#include "state/SavedValues.h"
#include "util/SceneEdits.h"
#include "util/StringLoggingExtensions.h"

namespace game {
using namespace menu_parts;

// ---- the world and level chooser

void MenuManager::StartWorldChooser() {
  // Before the tutorial is passed there is nothing to choose: scene 1 and level 1 are set and the
  // loading menu comes up at once. Afterwards the main menu departs and the world chooser's
  // counter gets the current balance.
  if (G::tutorialPassed) {
    Play(sh::active(menusHolder) ? mainMenu : nullptr, "Departing");
    SetText(CoinsWorld, std::to_string(G::coins));
    return;
  }
  G::SceneToLoad = 1;
  G::currentLevel = 1;
  ShowLoading();
}

// Puts up the loading menu and swaps the menu music for the arrival sound. It does not pick what
// to load: StartWorldChooser and LoadLevel set G::SceneToLoad and G::currentLevel before they call
// it.
void MenuManager::ShowLoading() {
  ShowMenu(Below("Canvas/PopUps", "LoadingMenu"));
  SoundManager::Cue(&SoundManager::Stop_MenuMusic);
  SoundManager::Cue(&SoundManager::Play_LoadingArrival);
}

// Steps through worlds 1, 2, 3 and round again. The third world is stored as 0, so the selection
// runs 1, 2, 0, 1. The clip is picked by the world being left: from 1, WorldsMove1 plays and 2
// becomes selected. Any other value is logged and left as it is.
void MenuManager::MoveLeftWorld() {
  sh::Object* carousel = sh::active(worldsCarousel);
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

// The same ring backwards: 1, 0, 2, 1. Each step plays the reverse of the clip MoveLeftWorld uses
// between the same two worlds, so going from 2 to 1 plays WorldsMove1Reverse.
void MenuManager::MoveRightWorld() {
  sh::Object* carousel = sh::active(worldsCarousel);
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

// The number m is the mode and also the index of its child in both holders, so the children's
// order in the scene must follow it: 0 championship, 1 levels, 2 time attack.
void MenuManager::SelectGameMode(int m) {
  sh::Object* deselected = sh::active(modeDeselected);
  sh::Object* selected = sh::active(modeSelected);
  const int o = G::GameplayMode;
  // The old mode is cleared before the new one is marked. When m is already the current mode, the
  // last two calls still leave it selected; the other way round it would end up deselected.
  SetActive(ChildOf(deselected, o), true);
  SetActive(ChildOf(selected, o), false);
  SetActive(ChildOf(deselected, m), false);
  SetActive(ChildOf(selected, m), true);
  G::GameplayMode = m;
}

// Tells whether the selected world may be played, and shakes the lock of world 2 or 3 when it may
// not. With two worlds unlocked, selections 1 and 2 pass and selection 0, the third world, is
// refused.
bool MenuManager::WorldOpen() {
  switch (G::numberOfWorldSelected) {
    case 1:
      return true;
    case 2:
      if (G::numberOfWorldUnlocked >= 2) return true;
      Play(sh::active(world2Lock), "LockedWorldClick");
      return false;
    case 0:
      if (G::numberOfWorldUnlocked == 3) return true;
      Play(sh::active(world3Lock), "LockedWorldClick");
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
      // StartInterstitialOffer reads this flag and stops inviting the player to the championship
      // once it is set. It comes after WorldOpen, so a click on a locked world does not count as a
      // try.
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
      SetText(CoinsLevel, std::to_string(G::coins));
      if (!WorldOpen()) return;
      sh::Text* title = TextOf(sh::active(menusHolder) ? levelChooseTitle : nullptr);
      if (G::numberOfWorldSelected == 2) SetText(title, "WORLD 2");
      if (G::numberOfWorldSelected == 0) SetText(title, "WORLD 3");
      ShowPopUpMenu(Below("Canvas/Menus", "LevelChooserMenu"));
      SetBackKey(BackKey::kLevelChooser);
      if (G::numberOfWorldSelected == 1) SetText(title, "WORLD 1");
      PrepareLevels();
      break;
    }
    default:
      break;
  }
}

// Redraws the level grid from the selected world's strings: "-1" is a locked level, "0" an open
// one without stars, a higher number the stars earned. For "3", "1", "0", "-1" the buttons show
// three stars, one star, a sparkle and a lock, and newest becomes 2.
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
    // The shorter of the two lengths bounds the loop, so a star list and a grid of different sizes
    // cannot index past either end.
    const int count = std::min<int>(static_cast<int>(stars->size()), Levels->child_count());
    for (int i = 0; i < count; ++i) {
      const std::string& s = (*stars)[i];
      sh::log(prefix + std::to_string(i) + " " + s);
      sh::Object* button = Levels->child(i);
      sh::Object* face = ChildOf(button, 1);
      sh::Object* locked = ChildOf(button, 2);
      sh::Object* starsHolder = face ? face->find("StarsHolder") : nullptr;  // dynamic: a button of the list
      // The same buttons serve all three worlds, so stars from an earlier drawing are cleared
      // before this level's own are lit.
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
        // The last "0" in the list wins. Without one, newest stays 0 and the content is placed for
        // the first level.
        newest = i;
      } else {
        Play(face, "New State");
        const int k = std::clamp(std::atoi(s.c_str()), 0, 3);
        for (int j = 0; j < k; ++j) SetActive(ChildOf(starsHolder, j), true);
      }
    }
  }
  if (sh::Object* content = sh::active(levelsContent)) content->rect().anchored_position = {0.f, ContentYFor(newest)};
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
  Play(holder ? loadingCurtain : nullptr, "LoadingGameplayDeparting");
  ShowMenu(holder);
}

void MenuManager::SetEmptyStateOfWorldChooser() { Play(sh::active(worldChooseHolder), "Empty"); }

void MenuManager::SetArrivingStateOfWorldChooser() { Play(sh::active(worldChooseHolder), "LevelChooseArriving"); }

// The routine is started by its name as text, so renaming the coroutine means changing this string
// too.
void MenuManager::CloseUnlockedPopUpAndStartGoalPopUp() { start_routine("CloseUnlockedPopUp"); }

sh::Routine MenuManager::CloseUnlockedPopUp() {
  ClosePopUpMenu(Below("Canvas/PopUps", "PopUpUnlocked"));
  // The pause keeps the two pop-ups apart: the goal opens 0.75 seconds after the closing of the
  // first begins.
  co_await sh::wait(0.75);
  ShowPopUpMenu(Below("Canvas/PopUps", "PopUpGoal"));
}

}  // namespace game
