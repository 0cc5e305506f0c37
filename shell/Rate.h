// The rate prompt, on the main menu's pop-up "PopUpRate": one to five stars. Four or five
// open the game's page outside the game (on Android its store page; on the desktop its
// homepage when the build names one, otherwise nothing opens and the prompt thanks the
// player); one to three only close the prompt. Any answer, and "no thanks", mark the game
// as rated ("alreadyRated"), so the main menu does not offer the prompt again, and give
// the back key back to the main menu. The start count it loads when created decides, with the
// answer, which offer the main menu makes at start.
#pragma once

#include <string>

#include "platform/component.h"

namespace sh {
class Object;
class Text;
}  // namespace sh

namespace game {

class Rate : public sh::Component {
 public:
  SH_COMPONENT(Rate)
  static void bind(sh::ClassBinder<Rate>& b);

  void created() override;

  void RateClicked(int number);
  void NoThanks();
  void ShowRateMenu();
  void HideRateMenu(sh::Object* menu);
  sh::Routine ActivateStars(int number);

  static inline int appStartedNumber = 0;
  static inline int alreadyRated = 0;

  std::string rateUrlAndroid = "https://play.google.com/store/apps/details?id=";
  std::string rateURL;
  bool rateClicked = false;

  // What the prompt says to a high rating when there is no page to open.
  static constexpr const char* kThanks = "Thank you for the stars!";

 private:
  sh::Object* stars = nullptr;   // the stars' holder
  sh::Object* canvas = nullptr;  // with the menus (MenuHost) on it
  sh::Text* message = nullptr;   // the thanks take its place
  void MarkRated();
  void LightStars(int number);
  // Closes the pop-up and gives the back key back to the main menu.
  void Close();
  void Thank();
};

}  // namespace game
