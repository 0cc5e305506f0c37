#include "menus/MenuManager.h"

#include "ads/AdsManager.h"
#include "kitchen/LevelGenerator.h"
#include "menus/Menu.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "state/GlobalVariables.h"

namespace game {
namespace {
Menu* MenuOf(sh::Object* o) { return o ? o->get_component<Menu>() : nullptr; }
}  // namespace

void MenuManager::bind(sh::ClassBinder<MenuManager>& b) {
  b.op("ShowMenu", &MenuManager::ShowMenu);
  b.op("CloseMenu", &MenuManager::CloseMenu);
  b.op("ShowPopUpMenu", &MenuManager::ShowPopUpMenu);
  b.op("ClosePopUpMenu", &MenuManager::ClosePopUpMenu);
  b.routine("HidePopUp", &MenuManager::HidePopUp);
  b.op("ShowMessage", &MenuManager::ShowMessage);
  b.op("ShowPopUpMessageTitleText", &MenuManager::ShowPopUpMessageTitleText);
  b.op("ShowPopUpMessageCustomMessageText", &MenuManager::ShowPopUpMessageCustomMessageText);
  b.op("ShowPopUpDialogTitleText", &MenuManager::ShowPopUpDialogTitleText);
  b.op("ShowPopUpDialogCustomMessageText", &MenuManager::ShowPopUpDialogCustomMessageText);
  b.op("ChangePopUpType", &MenuManager::ChangePopUpType);
  b.op("EnableObject", &MenuManager::EnableObject);
  b.op("DisableObject", &MenuManager::DisableObject);
  b.op("LoadScene", &MenuManager::LoadScene);
  b.op("LoadSceneAsync", &MenuManager::LoadSceneAsync);
  b.routine("ChangeEscapeBool", &MenuManager::ChangeEscapeBool);
  b.op("ShowInterstitial", &MenuManager::ShowInterstitial);
  b.op("ShowVideoReward", &MenuManager::ShowVideoReward);
  b.op("VideoRewardAvailable", &MenuManager::VideoRewardAvailable);
  b.field("currentMenu", &MenuManager::currentMenu);
  b.field("currentPopUpMenu", &MenuManager::currentPopUpMenu);
  b.field("canEscape", &MenuManager::canEscape);
  b.field("Siva", &MenuManager::Siva);
  b.field("timePopUp", &MenuManager::timePopUp);
  b.field("disabledObjects", &MenuManager::disabledObjects);
  b.static_field("popupType", &popupType);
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

void MenuManager::ShowPopUpMessageTitleText(std::string title) {
  if (sh::Object* t = object().find("PopUps/PopUpMessage/AnimationHolder/Body/HeaderHolder/TextHeader"); t && t->text())
    t->text()->set_text(title);
}

void MenuManager::ShowPopUpMessageCustomMessageText(std::string text) {
  if (sh::Object* m = object().find("PopUps/PopUpMessage/AnimationHolder/Body/ContentHolder/TextBG/TextMessage"); m && m->text())
    m->text()->set_text(text);
  ShowPopUpMenu(object().find("PopUps/PopUpMessage"));
}

void MenuManager::ShowPopUpMessage(const std::string& title, const std::string& text) {
  ShowPopUpMessageTitleText(title);
  ShowPopUpMessageCustomMessageText(text);
}

void MenuManager::ChangePopUpType(int number) { popupType = number; }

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
  ++GlobalVariables::numberOfStart;
  const std::string& scene = sh::active_scene_name();
  if (scene == "MainScene") {
    popupType = 1;
    Sound("Play_MenuMusic");
  } else if (scene == "GamePlay") {
    popupType = 0;
    Sound("Play_GameplayMusic");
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
}

void MenuManager::update() { HandleBackKey(); }

void MenuManager::HandleBackKey() {
  if (!sh::back_key_released() || !canEscape) return;
  const std::string& scene = sh::active_scene_name();
  auto row = [&](float block, int next) {
    start_routine("ChangeEscapeBool", sh::Value(block));
    return next;
  };
  if (scene == "MainScene") {
    struct Row { int type; float block; const char* root; const char* panel; int next; };
    static const Row rows[] = {
        {2, 1.f, "Canvas/Menus", "ShopHolder", 1},
        {3, 1.f, "Canvas/PopUps", "PopUpCrossPromotionOfferWall", 1},
        {4, 1.f, "Canvas/PopUps", "PopUpSettings", 1},
        {5, 1.f, "Canvas/PopUps", "PopUpInterstitial", 1},
        {6, 1.5f, "Canvas/Menus", "WorldChooserMenu", 1},
        {7, 1.f, "Canvas/Menus", "LevelChooserMenu", 6},
        {8, 1.f, "Canvas/PopUps", "PopUpDoubleCoins", 1},
        {9, 1.f, "Canvas/PopUps", "PopUpRate", 1},
        {10, 1.f, "Canvas/PopUps", "PopUpMessage", 2},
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
  auto level_timer = [](const char* op) { CallKitchen("LevelTimer", "LevelTimer", op); };
  if (mode == 0) {
    switch (popupType) {
      case 1: popupType = row(2.f, 2); ShowPopUpMenu(Below("Canvas/PopUps", "PopUpPause")); break;
      case 2: popupType = row(1.5f, 1); ClosePopUpNamed("Canvas/PopUps", "PopUpPause"); break;
      case 3: popupType = row(1.5f, 1); ShowPopUpMenu(Below("Canvas/PopUps", "ShopHolder")); break;
      case 4:
        row(2.f, 4);
        CallKitchen("LevelGenerator", "LevelGenerator", "StartLoadingSceneFromGameplay", std::string("home"));
        break;
      case 5:
        popupType = row(2.f, 3);
        ClosePopUpNamed("Canvas/PopUps", "PopUpMessage");
        // The message's OK starts play; leaving the message by the back key must too, or
        // the counter would stay locked for the whole visit.
        if (!LevelGenerator::gameStarted) {
          CallKitchen("LevelGenerator", "LevelGenerator", "StartGameChange");
          CallKitchen("LevelGenerator", "LevelGenerator", "StartGame");
        }
        break;
      default: break;
    }
    return;
  }
  if (mode == 1 || mode == 2) {
    switch (popupType) {
      case 1:
        row(1.5f, 2);
        ShowPopUpMenu(Below("Canvas/PopUps", "PopUpPause"));
        level_timer("PauseGame");
        popupType = 2;
        break;
      case 2:
        row(1.5f, 1);
        ClosePopUpNamed("Canvas/PopUps", "PopUpPause");
        level_timer("SetGameActive");
        popupType = 1;
        break;
      case 3:
        row(1.5f, 1);
        ShowPopUpMenu(Below("Canvas/PopUps", "ShopHolder"));
        level_timer("PauseGame");
        popupType = 1;
        break;
      default: break;
    }
  }
}

void MenuManager::ShowInterstitial() {
  if (GlobalVariables::removeAds) return;
  if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial();
}

void MenuManager::ShowVideoReward(int ID) {
  if (AdsManager* ads = AdsManager::Instance()) ads->ShowVideoReward(ID);
}

void MenuManager::VideoRewardAvailable(int) {
  if (AdsManager* ads = AdsManager::Instance()) ads->IsVideoRewardAvailable();
}

}  // namespace game
