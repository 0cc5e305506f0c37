/*
 * Turns the player's answer to the star prompt into a saved mark and a closed pop-up. A tapped
 * star enters at RateClicked, which stores the answer first and then starts the routine that
 * lights the stars, opens the page or shows the thanks, and closes. A refusal stores and closes at
 * once, with no routine. Both go through Close, which relies on the menu manager found on the
 * canvas.
 */
#include "shell/Rate.h"

#include "platform/animator.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/needs.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "state/MenuHost.h"
#include "state/SavedValues.h"

namespace game {

void Rate::bind(sh::ClassBinder<Rate>& b) {
  SH_OP(b, RateClicked);
  SH_OP(b, NoThanks);
  SH_OP(b, ShowRateMenu);
  SH_OP(b, HideRateMenu);
  SH_ROUTINE(b, ActivateStars);
  SH_FIELD(b, rateUrlAndroid);
  SH_FIELD(b, rateURL);
  SH_FIELD(b, rateClicked);
  SH_STATIC(b, appStartedNumber);
  SH_STATIC(b, alreadyRated);
  // On the "PopUpRate" pop-up: the five stars it lights, and the menu manager that closes it.
  auto n = sh::needs(b);
  n.object("./AnimationHolder/Body/ContentHolder/StarsHolder", &Rate::stars).children(5);
  for (int i = 1; i <= 5; ++i) {
    const std::string s = std::to_string(i);
    n.image("./AnimationHolder/Body/ContentHolder/StarsHolder/StarBG" + s + "/Star" + s);
  }
  MenuHost::Needed(n.object("Canvas", &Rate::canvas));
  n.animator(".").states({"Open"});
  n.text("./AnimationHolder/Body/ContentHolder/TextMessage", &Rate::message);
}

void Rate::created() {
  sh::Prefs& store = sh::prefs();
  // The count is only read here; SplashScene::start raises and stores it.
  if (const std::optional<int> n = ReadSaved(store, "appStartedNumber", Whole{})) {
    appStartedNumber = *n;
  } else {
    appStartedNumber = 0;
    sh::log(sh::application_id());
  }
  // The store page is an Android store's; a desktop build opens the game's homepage when the
  // build names one, and otherwise nothing.
#if defined(__ANDROID__)
  rateURL = rateUrlAndroid + sh::application_id();
#else
  rateURL = sh::homepage();
#endif
}

void Rate::MarkRated() {
  alreadyRated = 1;
  sh::prefs().set_int("alreadyRated", 1);
  // Saved at once, so the answer is kept even if the game is killed while the player is away at
  // the opened page.
  sh::prefs().save();
}

void Rate::RateClicked(int number) {
  // The pop-up stays up for half a second after a tap; without this guard a second tap in that
  // time would start another routine and could open the page twice.
  if (rateClicked) return;
  MarkRated();
  rateClicked = true;
  start_routine("ActivateStars", sh::Value(number));
}

void Rate::LightStars(int number) {
  // Lights every star up to the one tapped: 4 enables Star1 to Star4 and leaves Star5 as it is.
  for (int i = 1; i <= number; ++i) {
    const std::string n = std::to_string(i);
    sh::Object* s = stars ? stars->find("StarBG" + n + "/Star" + n) : nullptr;  // dynamic: up to the star tapped
    if (s && s->image()) s->image()->enabled = true;
  }
}

void Rate::Close() {
  HideRateMenu(sh::active(&object()));
  // Answered: the back key is the main menu's again.
  if (MenuHost::BackKeyIs(BackKey::kRate)) MenuHost::SetBackKey(BackKey::kMainMenu);
}

void Rate::Thank() {
  if (message) message->set_text(kThanks);
}

sh::Routine Rate::ActivateStars(int number) {
  if (number >= 1 && number <= 3) {
    LightStars(number);
    // Leaves the lit stars on view for a moment before the pop-up goes.
    co_await sh::wait(0.5);
    Close();
    co_await sh::next_frame();
  } else if (number == 4 || number == 5) {
    LightStars(number);
    if (rateURL.empty())
      Thank();
    else
      sh::open_url(rateURL);
    co_await sh::wait(0.5);
    Close();
    co_await sh::wait(0.5);
    co_await sh::next_frame();
  } else {
    co_await sh::next_frame();
  }
  MarkRated();
}

void Rate::NoThanks() {
  MarkRated();
  Close();
}

void Rate::ShowRateMenu() {
  if (sh::Animator* a = object().animator()) a->play("Open");
}

void Rate::HideRateMenu(sh::Object* menu) {
  if (MenuHost* m = MenuHost::On(sh::active(canvas)); m && menu) m->ClosePopUpMenu(menu);
}

}  // namespace game
