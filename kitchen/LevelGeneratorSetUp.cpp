// The kitchen's level set-up: the level's shape, the counter's locks, the start pop-ups and the
// first order. Part of LevelGenerator (kitchen/LevelGenerator.h).
#include "kitchen/LevelGenerator.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "ads/AdsManager.h"
#include "audio/SoundManager.h"
#include "championship/Championship.h"
#include "kitchen/AnimEvents.h"
#include "kitchen/CharacterChanger.h"
#include "kitchen/CustomerTimer.h"
#include "kitchen/LevelGeneratorParts.h"
#include "kitchen/LevelTimer.h"
#include "kitchen/OrderDraw.h"
#include "kitchen/TipsCollect.h"
#include "platform/animator.h"
#include "platform/log.h"
#include "platform/needs.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "state/CharacterParser.h"
#include "state/GlobalVariables.h"
#include "state/LevelShape.h"
#include "state/LevelsParser.h"
#include "state/Saturating.h"
#include "util/SceneEdits.h"

namespace game {
using namespace kitchen_parts;

// ---- level set-up ------------------------------------------------------------------------

void LevelGenerator::ApplyShape(int mode, int level) {
  if (mode == 0) {
    const LevelShape shape = ChampionshipShape();
    GlobalVariables::numberOfUnlockedIngredients = shape.unlockedIngredients;
    GlobalVariables::numberOfUnlockedSideFoods = shape.unlockedSideFoods;
  } else if (mode == 1) {
    const LevelShape shape = LevelModeShape(level);
    maxNumberOfIngredientsPerOrder = shape.maxIngredientsPerOrder;
    maxNumberOfCharachters = shape.customerTypes;
    GlobalVariables::numberOfUnlockedIngredients = shape.unlockedIngredients;
    GlobalVariables::numberOfUnlockedSideFoods = shape.unlockedSideFoods;
  } else if (mode == 2) {
    const LevelShape shape = TimeAttackShape();
    GlobalVariables::numberOfUnlockedIngredients = shape.unlockedIngredients;
    GlobalVariables::numberOfUnlockedSideFoods = shape.unlockedSideFoods;
    maxNumberOfIngredientsPerOrder = shape.maxIngredientsPerOrder;
  }
}

sh::Routine LevelGenerator::SetUpRoutine() {
  co_await sh::wait(1.0);
  const int mode = GlobalVariables::GameplayMode;
  const int level = GlobalVariables::currentLevel;
  if (mode == 0) {
    sh::log("Chef Championship MODE");
    if (powerUpsHolder) powerUpsHolder->set_active(false);
    if (sh::Object* tray = FoodDeliveryHolder) {
      if (tray->animator()) tray->animator()->set_enabled(false);
      tray->set_local_scale({1, 1, 1});
      tray->rect().anchored_position = {-190, 236};
    }
    if (levelTimerHolder) levelTimerHolder->set_active(false);
    if (goalHolder) goalHolder->set_active(false);
    if (coinHolder) coinHolder->set_active(false);
  } else if (mode == 1) {
    if (championshipHolder) championshipHolder->set_active(false);
  } else if (mode == 2) {
    session.Apply(LevelSession::Event::kTimeAttackOpens);
    if (championshipHolder) championshipHolder->set_active(false);
    if (customerTimerHolder) customerTimerHolder->set_active(false);
  }
  ApplyShape(mode, level);
  if (popUps) PlayAnim(loadingCurtain, "LoadingGameplayDeparting");
  if (mode == 1 || mode == 2) {
    // Two labels show the balance: the header's (CoinsNumberText, written directly) and
    // the goal pop-up's, which the boost purchases count down.
    if (CoinsNumberText) CoinsNumberText->set_text(std::to_string(GlobalVariables::coins));
    if (sh::Object* goalCoins = sh::active(goalCoinsText); goalCoins && goalCoins->text()) {
      goalCoins->text()->set_text(std::to_string(GlobalVariables::coins));
    } else {
      sh::log("COIN T NULL!");
    }
  }
  if (RefuseBrokenLevel(mode, level)) {
    OpenStartControls();
    co_return;
  }
  SetGoalPopUp();

  if (characterFigure) {
    // The figure's animator sits on the holder itself or on the figure inside it.
    Character = characterFigure->animator();
    if (!Character && characterFigure->child_count() > 0) Character = characterFigure->child(0)->animator();
  }
  if (correctImage && correctImage->image()) CorrectSprite = correctImage->image()->sprite;
  if (incorrectImage && incorrectImage->image()) IncorectSprite = incorrectImage->image()->sprite;
  maxNumberOfSideFoodOrders = GlobalVariables::numberOfUnlockedSideFoods;
  UnlockCounter();
  UnlockBoosts(mode, level);
  // Only now may the player start: an order made before the set-up would have no bubble
  // to show it in and no customer to serve.
  session.Apply(LevelSession::Event::kSetUpDone);
  OpenStartControls();
}

bool LevelGenerator::RefuseBrokenLevel(int mode, int level) {
  if (mode == 1 || mode == 2) {
    // A clock or patience the scene gave badly (see the scene's error) would make a level
    // that never ends or divides by zero: refuse it rather than play it.
    const sh::Component* clocks[] = {sh::active(levelTimer), mode == 2 ? nullptr : sh::active(customerTimer)};
    for (const sh::Component* c : clocks) {
      if (c && !c->load_error().empty()) {
        session.Apply(LevelSession::Event::kSetUpRefused);
        sh::log_error("level " + std::to_string(level) + ": " + c->load_error() + "; the level cannot start");
        return true;
      }
    }
  }
  if (mode != 1) return false;
  // A level the table does not know cannot be played: say so and never start.
  if (!LevelsParser::Row(level)) {
    session.Apply(LevelSession::Event::kSetUpRefused);
    sh::log_error("level " + std::to_string(level) + " has no usable row in the level table (" +
                  std::to_string(LevelsParser::ListOfLevels.size()) + " rows); the level cannot start");
    return true;
  }
  if (static_cast<int>(CharacterParser::ListOfCharacters.size()) < maxNumberOfCharachters) {
    session.Apply(LevelSession::Event::kSetUpRefused);
    sh::log_error("level " + std::to_string(level) + " brings " + std::to_string(maxNumberOfCharachters) +
                  " customer types but the customer table has " +
                  std::to_string(CharacterParser::ListOfCharacters.size()) + " rows; the level cannot start");
    return true;
  }
  return false;
}

void LevelGenerator::UnlockCounter() {
  for (int i = 0; i < maxNumberOfSideFoodOrders; ++i) {
    sh::Object* button = ButtonOf(sideFoodHintsHolder, SidePlace(i));
    if (!button) continue;
    button->set_active(true);
    if (button->image()) button->image()->color = kWhite;
    if (sh::Object* lock = button->parent()->child(1)) lock->set_active(false);
  }
  for (int id : IngredientsInPlay()) {
    sh::Object* button = ButtonOf(hintHolder, IngredientPlace(id));
    if (!button) continue;
    button->set_active(true);
    if (sh::Object* lock = button->parent()->child(1)) lock->set_active(false);
    if (button->image()) button->image()->color = kWhite;
  }
}

void LevelGenerator::UnlockBoosts(int mode, int level) {
  for (const LevelUnlock& u : StartBoostUnlocks()) {
    if (level <= u.above) continue;
    if (sh::Object* row = boostRows ? boostRows->child(u.slot) : nullptr) {
      if (sh::Object* c0 = row->child(0)) {
        if (c0->image()) c0->image()->color = kWhite;
        if (c0->button()) c0->button()->interactable = true;
      }
      if (sh::Object* c2 = row->child(2); c2 && c2->text()) c2->text()->set_color(kWhite);
      if (sh::Object* c3 = row->child(3)) c3->set_active(false);
    }
    sh::prefs().set_int(u.key, 1);
    sh::prefs().save();
  }
  if (mode != 1 && mode != 2) return;
  for (const LevelUnlock& p : PowerUpUnlocks()) {
    if (level <= p.above) continue;
    if (sh::Object* img = sh::active(p.slot == 0 ? stopTimeImage : addTimeImage)) {
      if (img->image()) img->image()->color = kWhite;
      if (img->button()) img->button()->interactable = true;
    }
    if (sh::Object* lock = sh::active(p.slot == 0 ? stopTimeLock : addTimeLock)) lock->set_active(false);
    sh::prefs().set_int(p.key, 1);
    sh::prefs().save();
  }
}

void LevelGenerator::OpenStartControls() {
  // A refused level opens them too: its message pop-up's OK must close the message (and
  // StartGame refuses to play).
  for (sh::Object* o : {playButton, messageOkButton})
    if (o && o->button()) o->button()->interactable = true;
}

void LevelGenerator::SetGoalPopUp() {
  const int mode = GlobalVariables::GameplayMode;
  if (mode == 1) {
    const int level = GlobalVariables::currentLevel;
    const LevelStruct* row = LevelsParser::Row(level);
    if (!row) {
      sh::log_error("SetGoalPopUp: level " + std::to_string(level) + " has no row in the level table");
      return;
    }
    if (sh::Object* o = sh::active(headerGoalText); o && o->text())
      o->text()->set_text("LEVEL " + std::to_string(level));
    if (sh::Object* o = sh::active(startGoalText); o && o->text()) o->text()->set_text(std::to_string(row->levelGoal));
    if (sh::Object* o = sh::active(mainGoalText); o && o->text())
      o->text()->set_text("0/" + std::to_string(row->levelGoal));
    ShowGoalBar();
    const int n = row->levelUnlockedItem;
    if (n != 0) {
      const int world = GlobalVariables::numberOfWorldSelected;
      const std::vector<sh::Sprite>* pics = world == 1   ? &UnlockedSpritesWorld1
                                            : world == 2 ? &UnlockedSpritesWorld2
                                            : world == 0 ? &UnlockedSpritesWorld3
                                                         : nullptr;
      if (pics) {
        const sh::Sprite pic =
            n >= 1 && n <= static_cast<int>(pics->size()) ? (*pics)[static_cast<size_t>(n - 1)] : sh::Sprite{};
        if (world == 1) SetUnlockMessage(row->levelUnlockedTitleWorld1, row->levelUnlockedMessageWorld1, pic);
        if (world == 2) SetUnlockMessage(row->levelUnlockedTitleWorld2, row->levelUnlockedMessageWorld2, pic);
        if (world == 0) SetUnlockMessage(row->levelUnlockedTitleWorld3, row->levelUnlockedMessageWorld3, pic);
      }
    }
  } else if (mode == 2) {
    if (sh::Object* o = sh::active(headerGoalText); o && o->text()) o->text()->set_text("Time Attack");
    if (sh::Object* o = sh::active(mainGoalText); o && o->text()) o->text()->set_text("0");
    // Time Attack has no goal, so no way to stars either.
    if (sh::Object* bar = goalBarFill ? goalBarFill->parent() : nullptr) bar->set_active(false);
  }
}

void LevelGenerator::SetUnlockMessage(const std::string& title, const std::string& message, const sh::Sprite& image) {
  if (titleUnlock) titleUnlock->set_text(title);
  if (messageUnlock) messageUnlock->set_text(message);
  if (imageUnlock) imageUnlock->sprite = image;
}

void LevelGenerator::StartGameChange() {
  session.Apply(LevelSession::Event::kStartChosen);  // never before the set-up, never for a refused level
}

void LevelGenerator::StartGame() {
  if (setUpFailed()) {
    sh::log("StartGame: this level was refused (see above); it cannot start");  // the OK of the refusal message
    return;
  }
  if (!setUpDone()) {
    sh::log_warning("StartGame: the level is still being set up; play starts from the goal pop-up");
    return;
  }
  if (!session.Apply(LevelSession::Event::kStartPressed)) return;
  start_routine("StartGameCoorutine");
}

sh::Routine LevelGenerator::StartGameCoorutine() {
  const int mode = GlobalVariables::GameplayMode;
  // The first order shows at once; the counter takes taps only once play runs. The tray
  // slides in with it (0.4 s), so it is in place well before the buttons take taps.
  if (mode == 1 || mode == 2) {
    GenerateNewOrder();
    FoodDeliveryStart();
  }
  co_await sh::wait(1.5);
  // A pause pressed during those 1.5 s holds the start until it ends.
  while (Paused()) co_await sh::next_frame();
  if (mode == 1 || mode == 2) PlayAnim(sh::active(clockHolder), "ClockIdle");
  session.Apply(LevelSession::Event::kClocksRun);
  if (mode == 1) {
    if (Character) Character->play("CharacterIArriving");
    customerActive = true;
    if (CustomerTimer* patience = sh::active(customerTimer)) patience->StartCustomerTimer();
  }
  SetInteraction(true);
  if (mode == 1 || mode == 2)
    if (LevelTimer* clock = sh::active(levelTimer)) clock->StartLevelTimer();
  ActivatePauseButton();
  // Half a second later the tray is called for (it came with the first order already),
  // held as well by a pause in between.
  co_await sh::wait(0.5);
  while (Paused()) co_await sh::next_frame();
  FoodDeliveryStart();
}

bool LevelGenerator::Paused() const { return session.Held(LevelSession::kPause); }

void LevelGenerator::ReleaseHeldOrder() {
  if (!orderHeld || !playRunning() || tipsTutorialWaiting() || Paused()) return;
  orderHeld = false;
  GenerateNewOrder();
  // The customer is dressed while still away, then walks in.
  if (GlobalVariables::GameplayMode == 1 && Character) Character->play("CharacterAwayHappy");
}

void LevelGenerator::ActivatePauseButton() {
  if (pauseButton && pauseButton->button()) pauseButton->button()->interactable = true;
}

}  // namespace game
