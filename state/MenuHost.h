// The menus as the folders below them see them: the back key's state, and the menus and
// pop-ups of a scene's "Canvas". The menu manager (menus/) is the host; the kitchen, the
// championship and the rate prompt reach the menus only through this, so they include
// nothing of menus/ and the menus, on top, include them.
#pragma once

#include <string>

#include "state/GameNumbers.h"

namespace sh {
class Object;
struct NeedInfo;
}  // namespace sh

namespace game {

class MenuHost {
 public:
  virtual ~MenuHost() = default;

  // The back key's state: one of BackKey's values, kept an int because the scenes' buttons
  // set it by number and the console reads and sets it (as MenuManager::popupType).
  static inline int popupType = static_cast<int>(BackKey::kMainMenu);
  static void SetBackKey(BackKey key) { popupType = static_cast<int>(key); }
  static bool BackKeyIs(BackKey key) { return popupType == static_cast<int>(key); }

  // A full-screen menu or a pop-up (an object carrying a Menu) shown; a pop-up closed after
  // its closing animation.
  virtual void ShowMenu(sh::Object* menu) = 0;
  virtual void ShowPopUpMenu(sh::Object* menu) = 0;
  virtual void ClosePopUpMenu(sh::Object* menu) = 0;
  // The message pop-up: its title, then its text, which shows it.
  virtual void ShowPopUpMessageTitleText(std::string title) = 0;
  virtual void ShowPopUpMessageCustomMessageText(std::string text) = 0;
  virtual void ShowPopUpMessage(const std::string& title, const std::string& text) = 0;
  // The world chooser's cards arriving.
  virtual void SetArrivingStateOfWorldChooser() = 0;
  // The coin counters the host keeps (the main menu's, the world chooser's, the level
  // chooser's and the shop's) set to the player's coins.
  virtual void ShowCoinCounters() = 0;

  // The host among the components of `canvas`; null when there is none (or no canvas).
  static MenuHost* On(sh::Object* canvas);
  // Makes the need `n` (an object need, "Canvas") ask for a host on its object too, so a
  // scene whose canvas has none is refused at load like a missing component.
  static sh::NeedInfo& Needed(sh::NeedInfo& n);
};

}  // namespace game
