// The kitchen's tips, boosts and power-ups, the championship's hooks and leaving the kitchen.
// Part of LevelGenerator (kitchen/LevelGenerator.h).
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
#include "kitchen/LevelTimer.h"
#include "kitchen/OrderDraw.h"
#include "kitchen/TipsCollect.h"
#include "platform/animator.h"
#include "platform/log.h"
#include "platform/needs.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "state/Catalogue.h"
#include "state/CharacterParser.h"
#include "state/GlobalVariables.h"
#include "state/LevelShape.h"
#include "state/LevelsParser.h"
#include "state/MenuHost.h"
#include "state/Saturating.h"
#include "util/SceneEdits.h"

namespace game {

// ---- tips ------------------------------------------------------------------------------

void LevelGenerator::CreateTip() {
  if (!tipsTutorial) {
    session.Apply(LevelSession::Event::kTipsTutorialShown);
    if (LevelTimer* clock = sh::active(levelTimer)) clock->StopTimerDecrease();
    if (sh::Object* clock = sh::active(clockHolder); clock && clock->animator()) clock->animator()->set_speed(0);
    PlayAnim(sh::active(tipsTutorialHolder), "TipsTutorialArriving");
    RefreshTutorialLine();
  }
  sh::Object* tips = sh::active(tipsHolder);
  if (!TipsTemplate || !tips) {
    sh::log_error("CreateTip: the scene has no tip template or no tips holder");
    return;
  }
  const CharacterStruct* row = CharacterParser::Row(currentCharacter);
  if (!row) {
    sh::log_error("CreateTip: customer type " + std::to_string(currentCharacter) + " has no row in the customer table");
    return;
  }
  // The first of the four places no tip lies on; with all four taken the tip shares the
  // last one.
  bool taken[4] = {};
  for (int i = 0; i < tips->child_count(); ++i) {
    sh::Object* other = tips->child(i);
    auto* lying = other->destroyed() ? nullptr : other->get_component<TipsCollect>();
    if (lying && lying->place >= 0 && lying->place < 4) taken[lying->place] = true;
  }
  int place = 3;
  for (int p = 3; p >= 0; --p)
    if (!taken[p]) place = p;
  sh::Object* tip = sh::instantiate(*TipsTemplate, tips);
  if (!tip) return;
  const int amount = row->maxTip;
  sh::log("tipAmount " + std::to_string(amount));
  auto* collect = tip->get_component<TipsCollect>();
  if (collect) {
    collect->tipsAmount = amount;
    collect->place = place;
  }
  ++numberOfTips;
  if (tipsMasterPowerActive && tip->button()) tip->button()->interactable = false;
  tip->set_local_position(tipsPositions[static_cast<size_t>(place)]);
  if (!tipsTutorial) {
    if (sh::Object* arrow = sh::instantiate("ArrowTips", tip)) {
      arrow->set_local_position({0, 0, 0});
      arrow->set_name("ArrowTips");
    }
  }
  sh::Object* animated = tip->child(0);
  if (tipsMasterPowerActive && animated) start_routine(CleanTips(animated, 1.f), "CleanTips");
  if (animated) {
    for (int i = 1; i <= 3; ++i)
      if (sh::Object* coin = animated->child(i)) {
        const bool shown = (i == 1 && amount > 10) || (i == 2 && amount > 20) || (i == 3 && amount > 25);
        coin->set_active(shown);
      }
  }
  if (amount > 25) sh::log("Kreiraj tip nesto");
  PlayAnim(animated, "TipsArriving");
}

sh::Routine LevelGenerator::CleanTips(sh::Object* tips, float time) {
  const sh::ObjectId id = tips->id();
  co_await sh::wait(time);
  sh::Object* still = sh::find_object_by_id(id);
  if (!still || still->destroyed() || levelOver()) co_return;
  // The same collection as a tap; the count goes down when the tip is removed.
  if (sh::Object* tip = still->parent())
    if (auto* collect = tip->get_component<TipsCollect>()) collect->Collect();
}

// ---- boosts --------------------------------------------------------------------------------

void LevelGenerator::BuyBoost(bool& flag, int price, int slot, const char* analytics) {
  if (flag) return;
  if (GlobalVariables::coins < price) {
    SoundManager::Cue(&SoundManager::Play_NoMoney);
    PlayAnim(sh::active(coinsHolder), "NotEnoughCoins");
    return;
  }
  SoundManager::Cue(&SoundManager::Play_Boost);
  BuyStartPowerUp(-price);
  flag = true;
  if (&flag == &happyTimePowerActive) PlayAnim(sh::active(customerTimerHolder), "CustomerTimerIdle");
  if (sh::Object* powers = sh::active(boostRows))
    if (sh::Object* row = powers->child(slot))
      if (sh::Object* bought = row->child(4)) bought->set_active(true);
  ReportToAndroid("FlurryLevelStartBoostUsed", analytics);
}

void LevelGenerator::ActivateHintPowerUp() { BuyBoost(hintsPowerActive, hintPowerPrice, 0, "HintPower"); }
void LevelGenerator::ActivateTipMasterPowerUp() {
  BuyBoost(tipsMasterPowerActive, tipsMasterPowerPrice, 1, "TipMasterPower");
}
void LevelGenerator::ActivateHappyTimePowerUp() {
  BuyBoost(happyTimePowerActive, happyTimePowerPrice, 2, "HappyTimePower");
}

void LevelGenerator::BuyStartPowerUp(int numberOfCoins) {
  sh::Object* label = sh::active(goalCoinsText);
  if (GlobalVariables* state = GlobalVariables::Instance()) {
    // The count-up owns the goal pop-up's figure: a second purchase takes the count over
    // from where it stands instead of counting beside the first.
    stop_routine("moneyCounter");
    start_routine(state->moneyCounter(numberOfCoins, label ? label->text() : nullptr), "moneyCounter");
  } else {
    sh::log_error("BuyStartPowerUp: there is no game state to pay with");
    return;
  }
  if (CoinsNumberText) CoinsNumberText->set_text(std::to_string(GlobalVariables::coins));
}

void LevelGenerator::HideHints() { start_routine("HideHintsCoorutine"); }
void LevelGenerator::ActivateHints() { start_routine("ActivateHintsCoorutine"); }

sh::Routine LevelGenerator::HideHintsCoorutine() {
  co_await sh::wait(0.35);
  if (hintHolder) hintHolder->set_active(false);
}

sh::Routine LevelGenerator::ActivateHintsCoorutine() {
  co_await sh::wait(0.35);
  if (hintHolder) hintHolder->set_active(true);
}

// ---- championship ---------------------------------------------------------------------------

void LevelGenerator::SubmitMeal() { Championship::SubmitMeal(*this); }
void LevelGenerator::UndoMeal() { Championship::UndoMeal(*this); }
void LevelGenerator::CloseWatchVideoReview() { Championship::CloseWatchVideoReview(*this); }
sh::Routine LevelGenerator::WaitForJudges() {
  co_await sh::wait(0.5);
  Championship::JudgesArrive(*this);
  co_await sh::wait(5.0);
  Championship::JudgesDepart(*this);
}

sh::Routine LevelGenerator::UndoMealCoorutine() {
  const Championship::Undo undo = Championship::UndoBegin(*this);
  if (!undo.valid) co_return;
  co_await sh::wait(0.15);
  Championship::UndoEnd(*this, undo);
}
void LevelGenerator::GenerateLeaderBoardFood(bool videoWatched) {
  Championship::GenerateLeaderBoardFood(*this, videoWatched, sh::random().value01());
}
std::string LevelGenerator::GetRandomName() { return Championship::GetRandomName(*this); }

// ---- leaving the kitchen ---------------------------------------------------------------------

// What one visit of the kitchen leaves behind in class-level state and the next visit must not
// find: the leaving controls clear it as the curtain closes, and the kitchen's destruction clears
// it again for any other way the scene goes (a console `load`, a test replacing the scene).
void LevelGenerator::EndVisit() {
  score = 0;
  winGame = false;
  AnimEvents::startShowned = false;
  hintsPowerActive = tipsMasterPowerActive = happyTimePowerActive = false;
  // The clocks stop for good; a freeze and the tips tutorial end with the visit.
  session.Apply(LevelSession::Event::kLeave);
  isMadCustomer = false;
}

void LevelGenerator::destroyed() { EndVisit(); }

void LevelGenerator::StartLoadingSceneFromGameplay(std::string msg) {
  // The curtain is already closing: a second tap (or another leaving control) must not
  // count a level twice or change where the player goes.
  if (!session.Apply(LevelSession::Event::kLeave)) return;
  if (winGame)
    if (sh::active(winHolder) && winSparkles) winSparkles->set_active(false);
  EndVisit();
  if (sh::Object* head = sh::active(headBG))
    for (const char* p : {"ParticlesHolder/SmokeParticleRight", "ParticlesHolder/SmokeParticleLeft"})
      if (sh::Object* o = head->find(p)) o->set_active(false);
  if (GlobalVariables::GameplayMode != 0)
    if (sh::active(clockHolder) && clockSmoke) clockSmoke->set_active(false);
  for (int k = 0; k < kIngredientCount; ++k) SetHint(sh::active(hintHolder), k, false);
  for (int i = 0; i < kSideFoodCount; ++i) SetHint(sh::active(sideFoodHintsHolder), i, false);
  HideLine();
  SoundManager::Cue(&SoundManager::Play_LoadingArrival);
  std::string lower = msg;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "next") {
    ++GlobalVariables::currentLevel;
  } else if (lower == "home") {
    GlobalVariables::numberOfWorldSelected = 1;
    videoChampWatched = false;
    SoundManager::Cue(&SoundManager::Stop_GameplayMusic);
    GlobalVariables::SceneToLoad = 0;
    GlobalVariables::GameplayMode = 1;
  }
  if (MenuHost* manager = MenuHost::On(sh::active(canvas)); manager && loadingHolder && sh::active(popUps))
    manager->ShowPopUpMenu(loadingHolder);
  if (sh::active(popUps)) PlayAnim(loadingCurtain, "LoadingGameplayArriving");
}

}  // namespace game
