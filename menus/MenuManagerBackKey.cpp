// The back key: what it closes or opens in each state of the menus. Part of MenuManager.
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

// ---- the back key

void MenuManager::update() {
  // Comes before the back key, so a press released in the frame that brings up the notice already
  // closes the notice and not the panel behind it.
  TellIfProgressIsNotSaved();
  HandleBackKey();
}

// In the main scene a table gives the panel to close and the next state; in the kitchen the game
// mode and popupType choose the case. States with no row or case, such as kMainMenu in the main
// scene, do nothing.
void MenuManager::HandleBackKey() {
  // A release during the block is dropped, not kept for later.
  if (!sh::back_key_released() || !canEscape) return;
  // The notice goes first in every scene. popupType is not changed, so the next press acts on
  // whatever was open beneath it.
  if (noticeShowing) {
    start_routine("ChangeEscapeBool", sh::Value(1.f));
    CloseNotice();
    return;
  }
  const std::string& scene = sh::active_scene_name();
  // Starts the block and hands back the next state as a number, but does not store it. Callers
  // that drop the result leave popupType alone or set it themselves.
  auto row = [&](float block, BackKey next) {
    start_routine("ChangeEscapeBool", sh::Value(block));
    return static_cast<int>(next);
  };
  using K = BackKey;
  if (scene == "MainScene") {
    struct Row {
      BackKey type;
      float block;
      const char* root;
      const char* panel;
      BackKey next;
    };
    // Columns: the state it applies to, seconds the key is blocked, the holder, the panel to
    // close, the next state. From kLevelChooser, LevelChooserMenu closes, the key rests for 1
    // second and the state becomes kWorldChooser, so a further press leads on to kMainMenu.
    static const Row rows[] = {
        {K::kShop, 1.f, "Canvas/Menus", "ShopHolder", K::kMainMenu},
        {K::kCrossPromotion, 1.f, "Canvas/PopUps", "PopUpCrossPromotionOfferWall", K::kMainMenu},
        {K::kSettings, 1.f, "Canvas/PopUps", "PopUpSettings", K::kMainMenu},
        {K::kInterstitial, 1.f, "Canvas/PopUps", "PopUpInterstitial", K::kMainMenu},
        {K::kWorldChooser, 1.5f, "Canvas/Menus", "WorldChooserMenu", K::kMainMenu},
        {K::kLevelChooser, 1.f, "Canvas/Menus", "LevelChooserMenu", K::kWorldChooser},
        {K::kSpecialOffer, 1.f, "Canvas/PopUps", "PopUpDoubleCoins", K::kMainMenu},
        {K::kRate, 1.f, "Canvas/PopUps", "PopUpRate", K::kMainMenu},
        {K::kMessageOverShop, 1.f, "Canvas/PopUps", "PopUpMessage", K::kShop},
        {K::kMainMessage, 1.f, "Canvas/PopUps", "PopUpMessage", K::kMainMenu},
    };
    for (const Row& r : rows) {
      if (!BackKeyIs(r.type)) continue;
      const int next = row(r.block, r.next);
      ClosePopUpNamed(r.root, r.panel);
      popupType = next;
      return;
    }
    return;
  }
  if (scene != "GamePlay") return;
  const int mode = GlobalVariables::GameplayMode;
  // Calls the given LevelTimer method on the scene's timer, or does nothing when the scene has
  // none.
  auto level_timer = [](void (LevelTimer::*op)()) {
    if (LevelTimer* clock = sh::find_component<LevelTimer>()) (clock->*op)();
  };
  // In this mode the back key does not touch the LevelTimer: pausing just shows the pop-up and
  // changes the state.
  if (mode == 0) {
    switch (static_cast<BackKey>(popupType)) {
      case K::kPlaying:
        popupType = row(2.f, K::kPaused);
        ShowPopUpMenu(Below("Canvas/PopUps", "PopUpPause"));
        break;
      case K::kPaused:
        popupType = row(1.5f, K::kPlaying);
        ClosePopUpNamed("Canvas/PopUps", "PopUpPause");
        break;
      case K::kReopenShop:
        popupType = row(1.5f, K::kPlaying);
        ShowPopUpMenu(Below("Canvas/PopUps", "ShopHolder"));
        break;
      case K::kLeaderboard:
        // The state stays kLeaderboard while the kitchen is asked to go home; the 2 second block
        // keeps a quick second press from asking again.
        row(2.f, K::kLeaderboard);
        if (LevelGenerator* kitchen = sh::find_component<LevelGenerator>())
          kitchen->StartLoadingSceneFromGameplay("home");
        break;
      case K::kKitchenShopOpen:
        popupType = row(1.5f, K::kPlaying);
        ClosePopUpNamed("Canvas/PopUps", "ShopHolder");
        break;
      case K::kChampionshipPopUp:
        // Back on the offer is its "no, thanks"; while the judges taste it waits for them.
        if (LevelGenerator* kitchen = sh::find_component<LevelGenerator>();
            kitchen && kitchen->championshipOfferOpen()) {
          // Reached only with the offer open. Otherwise the press has no effect and does not start
          // a block either.
          row(1.5f, K::kChampionshipPopUp);
          kitchen->CloseWatchVideoReview();
        }
        break;
      case K::kKitchenMessage:
        popupType = row(2.f, K::kReopenShop);
        ClosePopUpNamed("Canvas/PopUps", "PopUpMessage");
        // The message's OK starts play; leaving the message by the back key must too, or
        // the counter would stay locked for the whole visit.
        if (!LevelGenerator::gameStarted()) {
          // gameStarted is checked first, so closing a message that comes up during play does not
          // start the game a second time.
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
  // These two modes run against the LevelTimer, so opening the pause pop-up must also stop the
  // clock and closing it must set it going again.
  if (mode == 1 || mode == 2) {
    switch (static_cast<BackKey>(popupType)) {
      case K::kPlaying:
        row(1.5f, K::kPaused);
        ShowPopUpMenu(Below("Canvas/PopUps", "PopUpPause"));
        level_timer(&LevelTimer::PauseGame);
        // Set after the timer call, so kPaused is the state that remains whatever PauseGame does
        // to it. The cases below keep the same order.
        SetBackKey(K::kPaused);
        break;
      case K::kPaused:
        row(1.5f, K::kPlaying);
        ClosePopUpNamed("Canvas/PopUps", "PopUpPause");
        level_timer(&LevelTimer::SetGameActive);
        SetBackKey(K::kPlaying);
        break;
      case K::kReopenShop:
        row(1.5f, K::kPlaying);
        ShowPopUpMenu(Below("Canvas/PopUps", "ShopHolder"));
        level_timer(&LevelTimer::PauseGame);
        SetBackKey(K::kPlaying);
        break;
      case K::kKitchenShopOpen:
        // As the shop's CLOSE: the shop goes and the level the pause held runs on.
        row(1.5f, K::kPlaying);
        ClosePopUpNamed("Canvas/PopUps", "ShopHolder");
        level_timer(&LevelTimer::SetGameActive);
        SetBackKey(K::kPlaying);
        break;
      default:
        break;
    }
  }
}

}  // namespace game
