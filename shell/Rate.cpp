#include "shell/Rate.h"

#include "menus/MenuManager.h"
#include "platform/animator.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/ui.h"

namespace game {

void Rate::bind(sh::ClassBinder<Rate>& b) {
  b.op("RateClicked", &Rate::RateClicked);
  b.op("NoThanks", &Rate::NoThanks);
  b.op("ShowRateMenu", &Rate::ShowRateMenu);
  b.op("HideRateMenu", &Rate::HideRateMenu);
  b.routine("ActivateStars", &Rate::ActivateStars);
  b.field("rateUrlAndroid", &Rate::rateUrlAndroid);
  b.field("rateURL", &Rate::rateURL);
  b.field("rateClicked", &Rate::rateClicked);
  b.static_field("appStartedNumber", &appStartedNumber);
  b.static_field("alreadyRated", &alreadyRated);
}

void Rate::created() {
  sh::Prefs& store = sh::prefs();
  if (store.has_key("appStartedNumber")) {
    appStartedNumber = store.get_int("appStartedNumber");
  } else {
    appStartedNumber = 0;
    sh::log(sh::application_id());
  }
  rateURL = rateUrlAndroid + sh::application_id();
}

void Rate::MarkRated() {
  alreadyRated = 1;
  sh::prefs().set_int("alreadyRated", 1);
  sh::prefs().save();
}

void Rate::RateClicked(int number) {
  if (rateClicked) return;
  MarkRated();
  rateClicked = true;
  start_routine("ActivateStars", sh::Value(number));
}

void Rate::LightStars(int number) {
  for (int i = 1; i <= number; ++i) {
    const std::string n = std::to_string(i);
    if (sh::Object* s = sh::find_object("PopUpRate/AnimationHolder/Body/ContentHolder/StarsHolder/StarBG" + n + "/Star" + n);
        s && s->image())
      s->image()->enabled = true;
  }
}

void Rate::Close() { HideRateMenu(sh::find_object("PopUpRate")); }

sh::Routine Rate::ActivateStars(int number) {
  if (number >= 1 && number <= 3) {
    LightStars(number);
    co_await sh::wait(0.5);
    Close();
    co_await sh::next_frame();
  } else if (number == 4 || number == 5) {
    LightStars(number);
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
  sh::Object* canvas = sh::find_object("Canvas");
  if (MenuManager* m = canvas ? canvas->get_component<MenuManager>() : nullptr; m && menu) m->ClosePopUpMenu(menu);
}

}  // namespace game
