/*
 * Runs the level's countdown and decides what happens when it reaches zero. start() derives the
 * bar's step and the clock's ceiling from counterTime, then TimerDecrease takes off a second at a
 * time, and SetTimerText both redraws the label and ends the level once nothing is left. Pause,
 * time freeze and the tips tutorial are holds kept in the shared LevelGenerator::session; a hold
 * ends the ticking, and its release goes through StartLevelTimer when nothing else holds the
 * level. Power-ups and bonuses change counterTime directly and must redraw the label and bar
 * themselves. The end shows a menu at once in Time Attack, and after half a second in level mode,
 * where the score is weighed against the goal.
 */
#include "kitchen/LevelTimer.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "kitchen/CustomerTimer.h"
#include "kitchen/LevelGenerator.h"
#include "platform/android.h"
#include "platform/animator.h"
#include "platform/log.h"
#include "platform/needs.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "state/Catalogue.h"
#include "state/GlobalVariables.h"
#include "state/LevelsParser.h"
#include "state/MenuHost.h"
#include "state/Saturating.h"
#include "util/SceneEdits.h"

namespace game {
namespace {

// Hides the first child of each slot's button, which is the hint mark. The loop stops at the
// smaller of `count` and the slots present, so a counter with fewer slots is not read past its
// end.
void HideHintsOf(sh::Object* counter, int count) {
  sh::Object* holder = sh::active(counter);
  for (int k = 0; holder && k < count && k < holder->child_count(); ++k)
    if (sh::Object* button = holder->child(k)->child(0); button && button->child(0))
      button->child(0)->set_active(false);
}

// Under Double coins the results say so beside what was paid: the row (or line) `row`
// below `menu` shows "S ×2 = 2S" with `label`; without it the row stays hidden.
void ShowDoubled(sh::Object* menu, const char* row, const char* label, int earned, const std::string& prefix = {}) {
  sh::Object* r = menu ? menu->find(row) : nullptr;
  if (!r) return;
  // Set in both directions, so a row left visible by an earlier result is hidden again when Double
  // coins is off.
  r->set_active(GlobalVariables::doubleCoins);
  if (!GlobalVariables::doubleCoins) return;
  // A null `label` means the row itself carries the text, as in the Time Attack menu.
  sh::Object* l = label ? r->find(label) : r;
  // With 120 earned the line reads "120 ×2 = 240". The sum saturates, so a huge score cannot wrap
  // round to a negative figure.
  if (l && l->text())
    l->text()->set_text(prefix + std::to_string(earned) +
                        " \u00d72 = " + std::to_string(SaturatingAdd(earned, earned)));
}

}  // namespace

// Tells the Android side which power was used. Callers have already taken the coins by then, so a
// failure here is logged and swallowed rather than allowed to break off the purchase.
void ReportToAndroid(const char* method, const char* power) {
  try {
    sh::android_activity().call_static(method, power);
  } catch (...) {
    sh::log(std::string("Error Contacting Android - ") + power + "! ");
  }
}

// Publishes the clock's operations, fields and scene links. The routines and the delayed calls are
// started by name elsewhere in the class, so renaming a method means changing those strings as
// well.
void LevelTimer::bind(sh::ClassBinder<LevelTimer>& b) {
  SH_OP(b, StartLevelTimer);
  SH_OP(b, StartTimerDecreaseForTut);
  SH_OP(b, StopTimerDecrease);
  SH_OP(b, SetTimerText);
  SH_OP(b, TimeUpDisableInteraction);
  SH_OP(b, PauseGame);
  SH_OP(b, SetGameActive);
  SH_OP(b, PauseTips);
  SH_OP(b, UnpauseTips);
  SH_OP(b, ActivateParticlesForCharacter);
  SH_OP(b, ShowWinLosePopUpWithDelay);
  SH_OP(b, TimeFreeze);
  SH_OP(b, AddTime);
  SH_OP(b, AddOrRemoveTime);
  SH_ROUTINE(b, TimerDecrease);
  SH_ROUTINE(b, FreezeRoutine);
  // The level's length in whole seconds: a clock of 0 would never run out.
  SH_FIELD(b, counterTime, sh::Range{1, 3600, true});
  SH_FIELD(b, counterTimeStart);
  SH_FIELD(b, minutes);
  SH_FIELD(b, seconds);
  SH_FIELD(b, timeUnit);
  SH_VIEW(b, isPause);
  SH_VIEW(b, timeFrezzeActive);
  SH_FIELD(b, MyGreen);

  // Each path ties a scene object to a member and must match the scene's spelling exactly. The
  // states listed with an animator are the ones this class plays on it.
  auto n = sh::needs(b);
  n.image(".", &LevelTimer::timerImage);   // the clock bar
  n.text("./#0", &LevelTimer::timerText);  // mm:ss
  n.component("LevelGenerator", &LevelTimer::kitchen);
  n.component("CustomerTimerBar", &LevelTimer::customerTimer);
  MenuHost::Needed(n.object("Canvas", &LevelTimer::canvas));
  n.object("Canvas/PopUps/WinMenu", &LevelTimer::winMenu);
  n.object("Canvas/PopUps/LoseMenu", &LevelTimer::loseMenu);
  n.object("Canvas/PopUps/TimeAttackEndMenu", &LevelTimer::timeAttackEndMenu);
  n.animator("ClockHolder", &LevelTimer::clockHolder).states({"ClockLastTenSecondsAndEnd", "ClockIdle"});
  n.object("ClockHolder/AnimationHolder/SmokeHolder/SmokeParticleMidle", &LevelTimer::clockSmoke);
  for (auto ice :
       {std::pair{"IceHolderBg", &LevelTimer::iceBg}, std::pair{"IceHolderMainTimer", &LevelTimer::iceMainTimer},
        std::pair{"IceHolderCustomerTimer", &LevelTimer::iceCustomerTimer}})
    n.animator(ice.first, ice.second).states({"IceArriving", "IceDeparting"});
  n.object("HeadBG", &LevelTimer::headBG);
  // Two children, because pausing and resuming an angry customer's smoke walk over children 0 and
  // 1.
  n.object("HeadBG/ParticlesHolder", &LevelTimer::headParticles).children(2);
  n.object("Canvas/MainMenu/AnimationHolder/RestorantHolder/Tips", &LevelTimer::tips);
  n.animator("HeaderHolder/CoinHolderlHolder", &LevelTimer::coinHolder).states({"NotEnoughCoins"});
  n.animator("AddTimeSecHolder", &LevelTimer::addTimeHolder).states({"AddTime"});
  n.text("AddTimeSecHolder/+10", &LevelTimer::addTimeLabel);
  const std::string stars = "Canvas/PopUps/WinMenu/AnimationHolder/WinHolder/AnimationHolder/StarsHolder/";
  n.object(stars + "Star2Holder", &LevelTimer::star2Holder);
  n.object(stars + "Star3Holder", &LevelTimer::star3Holder);
  // The counter's hints and the controls the end of the level switches off.
  n.object("IngredientsHolder", &LevelTimer::ingredientsHolder).children(kIngredientCount);
  n.object("SideFoodsHolder", &LevelTimer::sideFoodsHolder).children(kSideFoodCount);
  n.button("AddTimeImage", &LevelTimer::addTimeImage);
  n.button("StopTimeImage", &LevelTimer::stopTimeImage);
  n.button("ButtonPause", &LevelTimer::pauseButton);
  n.text("CoinsText", &LevelTimer::coinsText);
  // The results of the end menus.
  n.text("Canvas/PopUps/TimeAttackEndMenu/AnimationHolder/Body/ResultHolder/TimeAttackFinalText",
         &LevelTimer::timeAttackFinalText);
  const std::string won = "Canvas/PopUps/WinMenu/AnimationHolder/WinHolder/AnimationHolder/";
  const std::string lost = "Canvas/PopUps/LoseMenu/AnimationHolder/LoseHolder/AnimationHolder/ResultsHolder/";
  n.text(won + "AboveGoalText", &LevelTimer::aboveGoalText);
  n.text(won + "ResultsHolder/IngredientsScoreRow/IngredientsScoreWinText", &LevelTimer::winMeals);
  n.text(won + "ResultsHolder/TipsScoreRow/TipsScoreWinText", &LevelTimer::winTips);
  n.text(won + "ResultsHolder/GoalFinalRow/GoalFinalWinText", &LevelTimer::winGoal);
  n.text(lost + "IngredientsScoreRow/IngredientsScoreLoseText", &LevelTimer::loseMeals);
  n.text(lost + "TipsScoreRow/TipsScoreLoseText", &LevelTimer::loseTips);
  n.text(lost + "GoalFinalRow/GoalFinalLoseText", &LevelTimer::loseGoal);
  // The Double coins rows of the end menus (ShowDoubled).
  n.text("Canvas/PopUps/TimeAttackEndMenu/AnimationHolder/Body/ResultHolder/DoubledTimeAttackText");
  // These rows have no member to land in: they are declared as needed here, and looked up by path
  // from their menu when the result is shown.
  n.object(lost + "DoubledRow");
  n.text(lost + "DoubledRow/DoubledLoseText");
  n.object(won + "ResultsHolder/DoubledRow");
  n.text(won + "ResultsHolder/DoubledRow/DoubledWinText");
}

// Shows an end menu if the menu, its manager and an active parent are all there. Otherwise it logs
// and returns, and the caller carries on with its labels and saving.
void LevelTimer::ShowMenuOf(sh::Object* menu, const char* name) {
  MenuHost* manager = MenuHost::On(sh::active(canvas));
  if (!menu || !manager || !sh::active(menu->parent())) {
    sh::log_error(std::string("the end of the level cannot show '") + name +
                  "': the scene lacks it or its menu manager");
    return;
  }
  manager->ShowMenu(menu);
}

// This and the freeze below are read from the session and not stored, so the clock cannot disagree
// with the rest of the kitchen about what holds the level.
bool LevelTimer::isPause() const { return LevelGenerator::session.Held(LevelSession::kPause); }
bool LevelTimer::timeFrezzeActive() const { return LevelGenerator::session.Held(LevelSession::kFreeze); }

// Turns a score into 0 to 3 stars. For a goal of 200, 199 earns none, 200 to 220 one, 221 to 260
// two, and 261 or more three. The percentages are worked out in 64 bits so that a large goal does
// not overflow, and they round down: 10% of 55 counts as 5.
int LevelTimer::StarsFor(int score, int goal) {
  if (score < goal) return 0;
  if (score <= SaturatingAdd(goal, static_cast<int>(goal * 10LL / 100))) return 1;
  if (score <= SaturatingAdd(goal, static_cast<int>(goal * 30LL / 100))) return 2;
  return 3;
}

// Formats whole seconds as mm:ss: 75 gives "01:15" and 605 gives "10:05". It expects a positive
// total; SetTimerText deals with zero and below before calling it.
std::string LevelTimer::ClockText(int total) {
  const int m = total / 60, s = total % 60;
  return std::string(total < 600 ? "0" : "") + std::to_string(m) + (s <= 9 ? ":0" : ":") + std::to_string(s);
}

void LevelTimer::start() {
  // The share of the bar, in percent, that one second is worth. A level of 80 s gives 1.25, so a
  // tick moves the fill by 0.0125.
  timeUnit = 100.f / counterTime;
  // Taken before the first tick, since the bonuses later use it as the ceiling for added time.
  counterTimeStart = counterTime;
  SetTimerText();
}

// Shifts the bar by a number of seconds, negative to shrink it. The fill is moved from where it
// stands and not worked out from counterTime, so code that changes the clock has to call this too.
void LevelTimer::MoveBar(float seconds_worth) {
  if (!timerImage) return;
  timerImage->set_fill_amount(timerImage->fill_amount() + timeUnit * seconds_worth * 0.01f);
  // The colour is chosen from the fill just written, so it belongs to the new length and not the
  // old one.
  timerImage->color = CustomerTimer::BarColor(timerImage->fill_amount(), MyGreen);
}

void LevelTimer::ClockState(const char* state) { Play(sh::active(clockHolder), state); }

// Speed 0 stops the clock's animation on its current frame and 1 lets it go on from there, so a
// pause does not restart the state.
void LevelTimer::ClockSpeed(float speed) {
  if (sh::Object* clock = sh::active(clockHolder); clock && clock->animator()) clock->animator()->set_speed(speed);
}

// Null while the head is not active, which callers take as nothing to switch.
sh::Object* LevelTimer::HeadParticles() const { return sh::active(headBG) ? headParticles : nullptr; }

// ---- the clock ---------------------------------------------------------------------------

void LevelTimer::StartLevelTimer() {
  if (LevelGenerator::session.Over()) return;  // a level that has ended stays ended
  // One clock: resuming within a second of a pause must not make it tick twice as fast.
  stop_routine("TimerDecrease");
  start_routine("TimerDecrease");
}

void LevelTimer::StartTimerDecreaseForTut() { StartLevelTimer(); }

void LevelTimer::StopTimerDecrease() { stop_routine("TimerDecrease"); }

// The hold is tested before each wait and not after it. A hold that does not stop the routine by
// name, such as the freeze, therefore lets the second already under way finish and count.
sh::Routine LevelTimer::TimerDecrease() {
  while (LevelGenerator::gameActive()) {
    co_await sh::wait(1.0);
    MoveBar(-1.f);
    counterTime -= 1.f;
    // Exact comparison works because the clock starts on a whole second and is changed in whole
    // steps, which a float holds exactly in this range.
    if (counterTime == 10.f) {
      ClockState("ClockLastTenSecondsAndEnd");
      SoundManager::Cue(&SoundManager::Play_TimeCountDown);
    }
    // At zero this call moves the session to over, which also ends the loop.
    SetTimerText();
  }
}

void LevelTimer::SetTimerText() {
  const int total = static_cast<int>(counterTime);
  // Kept as fields because TimeFreeze reads them to see how much time is left.
  minutes = total / 60;
  seconds = total % 60;
  // A full minute such as 120 has no seconds left over but is still running, hence the second
  // test. What falls through is zero or less.
  if (seconds > 0 || total >= 60) {
    if (timerText) timerText->set_text(ClockText(total));
    return;
  }
  // Several paths can reach zero, a tick as well as a time penalty. The session accepts the first
  // one, so the sounds, menus and payout figures below are not repeated.
  if (!LevelGenerator::session.Apply(LevelSession::Event::kTimeUp)) return;  // the level ends once
  LevelGenerator* kitchen = sh::active(this->kitchen);
  if (kitchen) kitchen->HideLine();  // the tutorial's words end with its level
  TimeUpDisableInteraction();
  // The level is over: from now on the back key neither pauses nor resumes it.
  MenuHost::SetBackKey(BackKey::kNone);
  // Written out as fixed text because a penalty can carry counterTime below zero.
  if (timerText) timerText->set_text("00:00");
  SoundManager::Cue(&SoundManager::Stop_TimeCountDown);
  // Boosts last for one level. BuyBoost does nothing while its flag is set, so clearing them here
  // also lets them be bought again.
  LevelGenerator::hintsPowerActive = false;
  LevelGenerator::tipsMasterPowerActive = false;
  LevelGenerator::happyTimePowerActive = false;
  if (GlobalVariables::GameplayMode == 1) {
    // The result is marked as shown in the delayed call, so in level mode the score is not yet
    // final during this half second.
    invoke("ShowWinLosePopUpWithDelay", 0.5);
  } else if (GlobalVariables::GameplayMode == 2) {
    LevelGenerator::session.Apply(LevelSession::Event::kResultShown);
    SoundManager::Cue(&SoundManager::Stop_GameplayMusic);
    SoundManager::Cue(&SoundManager::Play_Win);
    ShowMenuOf(timeAttackEndMenu, "TimeAttackEndMenu");
    SetLabel(sh::active(timeAttackFinalText), std::to_string(LevelGenerator::mealEarningFinal));
    ShowDoubled(timeAttackEndMenu, "AnimationHolder/Body/ResultHolder/DoubledTimeAttackText", nullptr,
                LevelGenerator::mealEarningFinal, "Coins paid: ");
  }
}

void LevelTimer::TimeUpDisableInteraction() {
  for (sh::Object* counter : {ingredientsHolder, sideFoodsHolder}) {
    sh::Object* holder = sh::active(counter);
    for (int k = 0; holder && k < holder->child_count(); ++k)
      if (sh::Object* b = holder->child(k)->child(0); b && b->button()) b->button()->interactable = false;
  }
  for (sh::Object* control : {addTimeImage, stopTimeImage, pauseButton})
    if (sh::Object* o = sh::active(control); o && o->button()) o->button()->interactable = false;
  // Tips still lying on the counter are part of it: they pay no more once the time is up.
  if (sh::Object* tips = sh::active(this->tips))
    for (int i = 0; i < tips->child_count(); ++i)
      if (sh::Object* tip = tips->child(i); tip->button()) tip->button()->interactable = false;
}

// ---- pause -----------------------------------------------------------------------------

void LevelTimer::PauseGame() {
  if (!LevelGenerator::session.Apply(LevelSession::Event::kPause))
    return;  // a level that has ended has nothing left to pause
  // Stopping drops the part of the second that has passed; the next start waits a whole second
  // again.
  stop_routine("TimerDecrease");
  // The championship takes the pause hold but has no clock, tips or customer smoke to stop.
  if (GlobalVariables::GameplayMode == 0) return;
  PauseTips();
  if (LevelGenerator::isMadCustomer) {
    if (sh::Object* particles = HeadParticles())
      for (int i = 0; i < 2; ++i)
        if (sh::Object* p = particles->child(i)) p->set_active(false);
  }
  ClockSpeed(0);
  SoundManager::Cue(&SoundManager::Pause_TimeCountDown);
}

void LevelTimer::SetGameActive() {
  // Refused until a start control has been pressed, so closing a pop-up cannot set an unstarted
  // level going.
  if (!LevelGenerator::session.Apply(LevelSession::Event::kResume)) return;
  if (LevelGenerator::session.Over()) return;  // nothing resumes a level that has ended
  // Resuming gives back only what the pause took: the start of play, the tips tutorial
  // and a time freeze go on holding what they hold, and release it themselves.
  const bool clocks_held = LevelGenerator::tipsTutorialWaiting() || timeFrezzeActive();
  // Read after the pause hold is gone, so it tells whether anything else still stops play. It is
  // not the opposite of clocks_held: a pause closed during the 1.5 s start has both false, so the
  // clock's animation moves again but the ticking is left to StartGameCoorutine.
  const bool resume = LevelGenerator::gameActive();
  if (GlobalVariables::GameplayMode != 0) {
    UnpauseTips();
    if (LevelGenerator::isMadCustomer) invoke("ActivateParticlesForCharacter", 0.5);
    if (!clocks_held) {
      ClockSpeed(1);
      SoundManager::Cue(&SoundManager::Resume_TimeCountDown);
    }
    if (resume) StartLevelTimer();
  }
  if (GlobalVariables::GameplayMode == 1 && resume)
    if (CustomerTimer* patience = sh::active(customerTimer)) patience->ContinueCustomerTimer();
  // An order held back during the pause can go out now. ReleaseHeldOrder checks the remaining
  // holds itself, so the call needs no condition here.
  if (LevelGenerator* live = sh::active(kitchen)) live->ReleaseHeldOrder();
}

// Stops the animation on each tip's first child, the same child CreateTip plays the arrival on.
void LevelTimer::PauseTips() {
  if (sh::Object* tips = sh::active(this->tips))
    for (int i = 0; i < tips->child_count(); ++i)
      if (sh::Object* first = tips->child(i)->child(0); first && first->animator()) first->animator()->set_speed(0);
}

void LevelTimer::UnpauseTips() {
  if (sh::Object* tips = sh::active(this->tips))
    for (int i = 0; i < tips->child_count(); ++i)
      if (sh::Object* first = tips->child(i)->child(0); first && first->animator()) first->animator()->set_speed(1);
}

void LevelTimer::ActivateParticlesForCharacter() {
  if (sh::Object* particles = HeadParticles())
    for (int i = 0; i < 2; ++i)
      if (sh::Object* p = particles->child(i)) p->set_active(true);
}

// ---- power-ups and the Time Attack bonus ------------------------------------------------

void LevelTimer::NotEnoughCoins() {
  SoundManager::Cue(&SoundManager::Play_NoMoney);
  Play(sh::active(coinHolder), "NotEnoughCoins");
}

// Takes the price and saves the new balance at once, so a purchase survives the game closing. It
// does not check the balance: callers must first make sure that coins cover kPowerUpPrice.
bool LevelTimer::PayPowerUp() {
  SoundManager::Cue(&SoundManager::Play_PowerUp);
  GlobalVariables::coins = SaturatingAdd(GlobalVariables::coins, -kPowerUpPrice);
  SetLabel(sh::active(coinsText), std::to_string(GlobalVariables::coins));
  sh::prefs().set_int("coins", GlobalVariables::coins);
  sh::prefs().save();
  return true;
}

void LevelTimer::TimeFreeze() {
  // A tap during a running freeze with enough coins matches neither branch, so it costs nothing
  // and makes no sound.
  if (!LevelGenerator::timeFreezeActive() && GlobalVariables::coins >= kPowerUpPrice) {
    // The tick under way still counts after the freeze begins. With 2 s left it leaves 1; with
    // less, the level would end under ice just paid for.
    if ((minutes == 0 && seconds < 2) || minutes < 0) return;
    PayPowerUp();
    SoundManager::Cue(&SoundManager::Play_Coins);
    start_routine("FreezeRoutine");
    ReportToAndroid("FlurryInGamePowerUsed", "TimeFreeze");
  } else if (GlobalVariables::coins < kPowerUpPrice) {
    NotEnoughCoins();
  }
}

sh::Routine LevelTimer::FreezeRoutine() {
  // This hold is what ends the ticking loop; the routine is not stopped by name.
  LevelGenerator::session.Apply(LevelSession::Event::kFreezeBegins);
  SoundManager::Cue(&SoundManager::Pause_TimeCountDown);
  ClockSpeed(0);
  // Remembered across the wait because leaving for home sets GameplayMode, and the ice that
  // arrived must be the ice that departs.
  const bool level_mode = GlobalVariables::GameplayMode == 1;
  Play(sh::active(iceBg), "IceArriving");
  Play(sh::active(iceMainTimer), "IceArriving");
  if (level_mode) Play(sh::active(iceCustomerTimer), "IceArriving");
  // A pause still open after these seconds is waited out as well: the session refuses kFreezeEnds
  // during a pause, and the freeze hold would then stay on.
  co_await sh::wait(5.0);
  while (isPause()) co_await sh::next_frame();
  // The ice goes; the clocks run again only in a level still running and not held by the
  // tips tutorial.
  LevelGenerator::session.Apply(LevelSession::Event::kFreezeEnds);
  // False when the level has ended, has been left or is held by the tips tutorial. The ice still
  // departs in those cases, but the clocks stay still.
  const bool resume = LevelGenerator::gameActive();
  if (resume) {
    SoundManager::Cue(&SoundManager::Resume_TimeCountDown);
    ClockSpeed(1);
  }
  Play(sh::active(iceBg), "IceDeparting");
  Play(sh::active(iceMainTimer), "IceDeparting");
  if (level_mode) {
    Play(sh::active(iceCustomerTimer), "IceDeparting");
    if (resume) {
      LevelGenerator::customerActive = true;
      if (CustomerTimer* patience = sh::active(customerTimer)) patience->ContinueCustomerTimer();
    }
  }
  if (resume) StartLevelTimer();
}

void LevelTimer::ShowFloatingLabel(const std::string& text, sh::Color face, sh::Color outline) {
  sh::Object* holder = sh::active(addTimeHolder);
  if (!holder) return;
  if (sh::Text* label = addTimeLabel) {
    label->set_text(text);
    label->set_color(face);
    // A label may come without an outline, so one is created before its colour is set.
    if (!label->outline) label->outline = sh::TextOutline{};
    label->outline->color = outline;
    label->touch();
  }
  Play(holder, "AddTime");
}

void LevelTimer::AddTime() {
  const bool video = LevelGenerator::timeVideoWatched;
  const float limit = video ? kVideoClock : 60.f;
  // With enough coins but the clock at or above the limit, neither branch runs and nothing is
  // charged.
  if (GlobalVariables::coins >= kPowerUpPrice && counterTime < limit) {
    PayPowerUp();
    ShowFloatingLabel("+10", PowerMain, PowerOutline);
    // The cap is the level length, or the longer clock a rewarded video gave: a purchase
    // never shortens the clock.
    const float cap = video ? std::max(counterTimeStart, kVideoClock) : counterTimeStart;
    // Without the video, 45 s left in a 50 s level gives min(55, 50) = 50, and 30 s gives 40. The
    // outer max matters when the clock already stands above the cap: it then stays as it is.
    counterTime = std::max(counterTime, std::min(counterTime + (video ? 15.f : 10.f), cap));
    // Buying at 3 s gives 13, so the last-seconds animation and sound end. A level whose cap is 10
    // s or less stays in its last seconds.
    if (counterTime > 10.f) {
      ClockState("ClockIdle");
      SoundManager::Cue(&SoundManager::Stop_TimeCountDown);
    } else {
      ClockState("ClockLastTenSecondsAndEnd");
    }
    if (LevelGenerator::gameActive()) {
      SetTimerText();
      MoveBar(10.f);
    }
    ReportToAndroid("FlurryInGamePowerUsed", "AddTime");
  } else if (GlobalVariables::coins < kPowerUpPrice) {
    NotEnoughCoins();
  }
}

// Applies a time bonus or penalty of `n` seconds. A negative number brings its own minus sign into
// the label, and zero is shown in the penalty colours.
void LevelTimer::AddOrRemoveTime(int n) {
  if (n >= 1) {
    ShowFloatingLabel("+" + std::to_string(n), Add2GreenMain, Add2GreenOutline);
  } else {
    ShowFloatingLabel(std::to_string(n), Remove2RedMain, sh::Color{1, 1, 1, 1});
  }
  // Limited above by the level's length but not below: a penalty of 5 at 3 s gives -2, which
  // SetTimerText treats as time up.
  counterTime = std::min(counterTime + static_cast<float>(n), counterTimeStart);
  ClockState(counterTime > 10.f ? "ClockIdle" : "ClockLastTenSecondsAndEnd");
  if (LevelGenerator::gameActive()) {
    SetTimerText();
    MoveBar(static_cast<float>(n));
  }
}

// ---- the end of a level -------------------------------------------------------------------

void LevelTimer::ShowWinLosePopUpWithDelay() {
  LevelGenerator::session.Apply(LevelSession::Event::kResultShown);
  if (LevelGenerator::tutorial) HideHintsOf(ingredientsHolder, 6);
  SoundManager::resumeCountdownTime = 0.f;
  for (auto stop : {&SoundManager::Stop_TimeCountDown, &SoundManager::Stop_CustomerMad,
                    &SoundManager::Stop_CustomerMadDeparting, &SoundManager::Stop_CustomerHappyDeparting})
    SoundManager::Cue(stop);
  if (sh::Object* particles = HeadParticles()) {
    for (const char* p : {"SmokeParticleRight", "SmokeParticleLeft"})
      if (sh::Object* o = particles->find_child(p)) o->set_active(false);
  }
  if (sh::active(clockHolder) && clockSmoke) clockSmoke->set_active(false);
  HideHintsOf(ingredientsHolder, kIngredientCount);
  HideHintsOf(sideFoodsHolder, kSideFoodCount);
  const LevelStruct* row = LevelsParser::Row(GlobalVariables::currentLevel);
  // Zero stands in for a missing row so that the pointer is not followed; RefuseBrokenLevel keeps
  // such a level from starting in the first place.
  const int goal = row ? row->levelGoal : 0;
  const int score = LevelGenerator::score;
  // Makes the meals and tips lines add up to the score. The tips figure is kept and the meals take
  // the difference: a score of 150 with tips 30 and meals 110 turns the meals into 120.
  auto reconcile = [] {
    if (LevelGenerator::score != SaturatingAdd(LevelGenerator::tipsEarningsFinal, LevelGenerator::mealEarningFinal))
      LevelGenerator::mealEarningFinal = SaturatingAdd(LevelGenerator::score, -LevelGenerator::tipsEarningsFinal);
  };
  // Reaching the goal exactly is a win, in line with StarsFor giving it one star.
  if (score < goal) {
    SoundManager::Cue(&SoundManager::Stop_GameplayMusic);
    SoundManager::Cue(&SoundManager::Play_Lose);
    MenuHost::SetBackKey(BackKey::kNone);
    ShowMenuOf(loseMenu, "LoseMenu");
    // Has to come before the labels, which print the figure it may correct.
    reconcile();
    SetLabel(sh::active(loseMeals), std::to_string(LevelGenerator::mealEarningFinal));
    SetLabel(sh::active(loseTips), std::to_string(LevelGenerator::tipsEarningsFinal));
    SetLabel(sh::active(loseGoal), "<color=#ff0000ff>" + std::to_string(score) + "</color>/" + std::to_string(goal));
    ShowDoubled(loseMenu, "AnimationHolder/LoseHolder/AnimationHolder/ResultsHolder/DoubledRow", "DoubledLoseText",
                score);
    return;
  }
  // Outlives this call: leaving the kitchen reads it to switch off the win sparkles, then EndVisit
  // clears it.
  LevelGenerator::winGame = true;
  // Saved on a win and not on a loss, so a failed tutorial level does not count as passed.
  if (LevelGenerator::tutorial) {
    GlobalVariables::tutorialPassed = true;
    sh::prefs().set_int("tutorialPassed", 1);
    sh::prefs().save();
  }
  SoundManager::Cue(&SoundManager::Stop_GameplayMusic);
  SoundManager::Cue(&SoundManager::Play_Win);
  MenuHost::SetBackKey(BackKey::kNone);
  ShowMenuOf(winMenu, "WinMenu");
  reconcile();
  SetLabel(sh::active(winMeals), std::to_string(LevelGenerator::mealEarningFinal));
  SetLabel(sh::active(winTips), std::to_string(LevelGenerator::tipsEarningsFinal));
  SetLabel(sh::active(winGoal), "<color=#00ff00ff>" + std::to_string(score) + "</color>/" + std::to_string(goal));
  ShowDoubled(winMenu, "AnimationHolder/WinHolder/AnimationHolder/ResultsHolder/DoubledRow", "DoubledWinText", score);
  {
    // Not negative here, as a score below the goal has already returned.
    const int above = SaturatingAdd(score, -goal);
    SetLabel(sh::active(aboveGoalText), above == 0   ? std::string("Right on the goal")
                                        : above == 1 ? std::string("1 coin above the goal")
                                                     : std::to_string(above) + " coins above the goal");
  }
  const int stars = StarsFor(score, goal);
  // The menu's stars are hidden rather than lit: two stars hide the third, one star hides the
  // second as well. The first needs no test, because a won level has at least one.
  if (stars <= 2)
    if (sh::Object* o = sh::active(star3Holder)) o->set_active(false);
  if (stars <= 1)
    if (sh::Object* o = sh::active(star2Holder)) o->set_active(false);
  // Reached on a win alone; a lost level leaves the stored stars untouched.
  if (GlobalVariables* state = GlobalVariables::Instance())
    state->ChangeStarsOnWorld(GlobalVariables::numberOfWorldSelected, stars);
}

}  // namespace game
