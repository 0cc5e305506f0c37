// Menu and pop-up navigation, on the object "Canvas" of the main scene and of the
// gameplay scene: showing and closing menus and pop-ups, the message pop-up, the
// device's back key (handled every frame, by the table of the scene and popupType),
// switching objects on and off, and loading a scene by name.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/types.h"

namespace game {

class Menu;

class MenuManager : public sh::Component {
 public:
  SH_COMPONENT(MenuManager)
  static void bind(sh::ClassBinder<MenuManager>& b);

  // The scene's music and back-key state, the objects switched off at start and the
  // scene's first menu. (The main menu's counters and offers arrive with the main menu.)
  void start() override;
  void update() override;

  void ShowMenu(sh::Object* menu);
  void CloseMenu(sh::Object* menu);
  void ShowPopUpMenu(sh::Object* menu);
  void ClosePopUpMenu(sh::Object* menu);
  sh::Routine HidePopUp(sh::Object* menu);
  void ShowMessage(std::string message);
  void ShowPopUpMessage(const std::string& messageTitleText, const std::string& messageText);
  void ShowPopUpMessageTitleText(std::string messageTitleText);
  void ShowPopUpMessageCustomMessageText(std::string messageText);
  void ShowPopUpDialog(const std::string& dialogTitleText, const std::string& dialogMessageText) {
    ShowPopUpMessage(dialogTitleText, dialogMessageText);
  }
  void ShowPopUpDialogTitleText(std::string t) { ShowPopUpMessageTitleText(std::move(t)); }
  void ShowPopUpDialogCustomMessageText(std::string m) { ShowPopUpMessageCustomMessageText(std::move(m)); }
  void ChangePopUpType(int number);
  void EnableObject(sh::Object* o);
  void DisableObject(sh::Object* o);
  void LoadScene(std::string levelName);
  void LoadSceneAsync(std::string levelName);
  sh::Routine ChangeEscapeBool(float time);
  // The ads manager's requests of the menus' buttons. ID plays no part: the reward
  // follows from where the player is when the video completes.
  void ShowInterstitial();
  void ShowVideoReward(int ID);
  void VideoRewardAvailable(int ID);

  // The objects of the full-screen menu last shown and of the pop-up last shown (each
  // carries a Menu).
  sh::Object* currentMenu = nullptr;
  sh::Object* currentPopUpMenu = nullptr;
  bool canEscape = true;
  sh::Color Siva{0.5f, 0.5f, 0.5f, 1.f};
  float timePopUp = 1.2f;
  std::vector<sh::Object*> disabledObjects;

  static inline int popupType = 1;

  // How long a closing pop-up stays active for its closing animation.
  static constexpr double kCloseWait = 1.2;

 private:
  void HandleBackKey();
  sh::Object* Below(const char* root, const char* name);
  void ClosePopUpNamed(const char* root, const char* name);
};

}  // namespace game
