#include "kitchen/TipsCollect.h"

#include "audio/SoundManager.h"
#include "kitchen/CustomerTimer.h"
#include "kitchen/LevelGenerator.h"
#include "kitchen/LevelTimer.h"
#include "platform/animator.h"
#include "platform/log.h"
#include "platform/needs.h"
#include "platform/object.h"
#include "state/GlobalVariables.h"

namespace game {

void TipsCollect::bind(sh::ClassBinder<TipsCollect>& b) {
  SH_OP(b, Collect);
  SH_OP(b, ContinueTutorial);
  SH_FIELD(b, tipsAmount);
  SH_FIELD(b, place);
  SH_FIELD(b, collected);
  SH_FIELD(b, paid);
}

const char* TipsCollect::CollectState(sh::Object* animated) {
  // A missing animated part or second child counts as a small tip and gives the short state.
  sh::Object* second = animated ? animated->child(2) : nullptr;
  return second && second->active_self() ? "TipsCollected" : "TipsCollectedShort";
}

void TipsCollect::Collect() {
  if (collected) return;
  collected = true;
  // The count goes down when the tip leaves the counter (CleanTipsAnimEvent), not here:
  // its place stays taken while it rises.
  if (LevelGenerator::numberOfTips > 0) SoundManager::Cue(&SoundManager::Play_TipsCollect);
  sh::log("smanjen, ukupno ih ima " + std::to_string(LevelGenerator::numberOfTips));
  sh::Object* animated = object().child(0);
  if (animated && animated->animator()) animated->animator()->play(CollectState(animated));
}

void TipsCollect::ContinueTutorial() {
  if (LevelGenerator::tipsTutorial) return;
  LevelGenerator::session.Apply(LevelSession::Event::kTipsTutorialDone);
  LevelGenerator::tipsTutorial = true;
  // The tutorial's arrow is made for the tutorial and destroyed here: no need can hold it.
  if (sh::Object* arrow = sh::find_object("ArrowTips")) sh::destroy(arrow);  // dynamic: made and destroyed in play
  LevelGenerator* kitchen = FindKitchen();
  if (sh::Object* holder = kitchen ? sh::active(kitchen->tipsTutorialHolder) : nullptr; holder && holder->animator())
    holder->animator()->play("TipsTutorialDeparting");
  // What the tutorial held runs again, unless a pause or a time freeze holds it still;
  // their own ends restart it then.
  if (kitchen) kitchen->RefreshTutorialLine();
  if (!LevelGenerator::gameActive()) return;
  const int mode = GlobalVariables::GameplayMode;
  if (mode == 1 || mode == 2) {
    if (sh::Object* clock = kitchen ? sh::active(kitchen->clockHolder) : nullptr; clock && clock->animator())
      clock->animator()->set_speed(1);
    if (LevelTimer* timer = kitchen ? sh::active(kitchen->levelTimer) : nullptr) timer->StartTimerDecreaseForTut();
  }
  if (mode == 1)
    if (CustomerTimer* patience = kitchen ? sh::active(kitchen->customerTimer) : nullptr)
      patience->ContinueCustomerTimer();
  if (kitchen) kitchen->ReleaseHeldOrder();
}

}  // namespace game
