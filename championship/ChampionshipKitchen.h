// What the championship's rules see of the kitchen they run in: the burger on the tray
// and its log, the pictures and names they draw from, the visit's submission and video
// offer, and the kitchen's routines they call. The kitchen controller implements it and
// hands itself to the rules; the championship knows nothing else of the kitchen.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace sh {
class Object;
}  // namespace sh

namespace game {

class MenuHost;

class ChampionshipKitchen {
 public:
  // ---- the burger on the tray
  // What was put on the tray, in order (state/MealLogEntry.h).
  virtual std::vector<int>& MealLog() = 0;
  // How many layers and side foods are on the tray.
  virtual int& LayersOnTray() = 0;
  virtual int& SidesOnTray() = 0;
  // The top bun is on: the burger is closed.
  virtual bool& BurgerClosed() = 0;
  // The tray's burger slots and side-food slots, and the picture of an empty slot.
  virtual sh::Object* BurgerSlots() const = 0;
  virtual sh::Object* SideFoodSlots() const = 0;
  virtual const sh::Sprite& EmptySlot() const = 0;

  // ---- what the rivals' burgers and names are drawn from
  virtual const std::vector<sh::Sprite>& IngredientPictures() const = 0;
  virtual const std::vector<sh::Sprite>& SideFoodPictures() const = 0;
  virtual const std::vector<std::string>& GirlNames() const = 0;
  virtual const std::vector<std::string>& BoyNames() const = 0;

  // ---- the visit
  // Marks this visit's burger submitted; false when it was already.
  virtual bool SubmitBurger() = 0;
  // A rewarded video is ready to be offered.
  virtual bool VideoReady() const = 0;
  // The video offer is up; answering it is true once, false when none was open.
  virtual void OpenVideoOffer() = 0;
  virtual bool AnswerVideoOffer() = 0;
  virtual bool VideoOfferOpen() const = 0;
  // The better odds a watched video gave: read and used up, or dropped.
  virtual bool TakeBetterOdds() = 0;
  virtual void DropBetterOdds() = 0;

  // ---- the championship's pop-up and the menus that open it, as the kitchen's scene
  // declares them; `live` while the kitchen's pop-ups are there to be shown
  struct PopUp {
    bool live = false;
    sh::Object* menu = nullptr;
    sh::Object* offer = nullptr;
    sh::Object* judges = nullptr;
    sh::Object* prizeText = nullptr;
  };
  virtual PopUp ChampionshipPopUp() const = 0;
  virtual MenuHost* Menus() const = 0;

  // ---- the kitchen's own doing
  // The line over the counter and the button that is needed, pulsing.
  virtual void Remind(int neededIngredient, const std::string& line) = 0;
  // The judges' wait ("WaitForJudges") and the undo ("UndoMealCoorutine").
  virtual void CallJudges() = 0;
  virtual void StartUndo() = 0;
  // The offer's answer, as the kitchen's decline control gives it.
  virtual void CloseVideoOffer() = 0;

 protected:
  ~ChampionshipKitchen() = default;
};

}  // namespace game
