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
