#include "app/bot.h"

#include "engine/console.h"
#include "engine/engine.h"
#include "kitchen/LevelGenerator.h"
#include "platform/animator.h"
#include "platform/object.h"
#include "state/GlobalVariables.h"

namespace game {
namespace {

const char* kTips = "Canvas/MainMenu/AnimationHolder/RestorantHolder/Tips";

bool Open(const char* popup) {
  sh::Object* o = sh::Console::resolve(std::string("Canvas/PopUps/") + popup);
  return o && o->active_in_hierarchy() && o->animator() && o->animator()->current_state() == "Open";
}

bool Tappable(const std::string& path) {
  sh::Object* o = sh::Console::resolve(path);
  return o && o->active_in_hierarchy() && o->button() && o->button()->interactable;
}

// The tip a player would tap now, or "".
std::string TipToTap() {
  sh::Object* tips = sh::find_object(kTips);
  if (!tips) return "";
  for (int i = 0; i < tips->child_count(); ++i) {
    sh::Object* tip = tips->child(i);
    if (!tip->button() || !tip->button()->interactable || !tip->child(0) || !tip->child(0)->animator()) continue;
    if (tip->child(0)->animator()->current_state() == "TipsArriving")
      return std::string(kTips) + "/#" + std::to_string(i);
  }
  return "";
}

// The next item of the order on the counter, or "".
std::string NextItem(const LevelGenerator& k) {
  if (!k.sideFoodOrders.empty() && !k.sideFoodChecked)
    return "SideFoodsHolder/#" + std::to_string(k.sideFoodOrders.front() - 1) + "/#0";
  if (!k.mainFoodFoodChecked && k.currentIndexOfIngredient < static_cast<int>(k.ingredientsList.size()))
    return "IngredientsHolder/#" +
           std::to_string(k.ingredientsList[static_cast<size_t>(k.currentIndexOfIngredient)] - 1) + "/#0";
  return "";
}

// The championship burger the player builds: bun, patty, cheese, lettuce, tomato, bun, and
// fries on the side.
const int kChampionshipBurger[] = {1, 3, 4, 5, 6, 2};

}  // namespace

BotResult PlayLevel(sh::Engine& engine, int pace, double max_seconds) {
  BotResult r;
  sh::Console console(engine);
  auto tap = [&](const std::string& path) {
    if (console.execute("tap " + path) != "ok") return false;
    ++r.taps;
    return true;
  };
  engine.run_for(1.2);  // the level's set-up
  sh::Object* holder = sh::find_object("LevelGenerator");
  auto* k = holder ? holder->get_component<LevelGenerator>() : nullptr;
  if (!k || k->setUpFailed) return r;
  const int mode = GlobalVariables::GameplayMode;
  // The start pop-ups: each is read for half a second once it has opened, then left.
  std::string reading;
  for (double t = 0; t < 10 && !r.started; t += 0.5) {
    engine.run_for(0.5);
    const char* open = Open("PopUpUnlocked")  ? "PopUpUnlocked"
                       : Open("PopUpGoal")    ? "PopUpGoal"
                       : Open("PopUpMessage") ? "PopUpMessage"
                                              : "";
    if (reading != open) {
      reading = open;
      continue;
    }
    if (reading == "PopUpUnlocked") tap("PopUpUnlocked/AnimationHolder/Body/ButtonContinue");
    if (reading == "PopUpGoal") r.started = tap("PopUpGoal/AnimationHolder/Body/ButtonPlay");
    if (reading == "PopUpMessage") r.started = tap("PopUpMessage/AnimationHolder/Body/ButtonOk");
    reading.clear();
  }
  if (!r.started) {
    r.cannot = "no start pop-up to leave";
    return r;
  }
  const long long frames = static_cast<long long>(max_seconds / engine.options().step);
  size_t built = 0;
  bool side_added = false;
  int wait = 0;
  for (long long f = 0; f < frames; ++f) {
    engine.frame();
    if (mode == 1 && (Open("WinMenu") || Open("LoseMenu"))) {
      r.finished = true;
      break;
    }
    if (mode == 2 && Open("TimeAttackEndMenu")) {
      r.finished = true;
      break;
    }
    if (++wait < pace) continue;
    wait = 0;
    if (mode == 0) {
      // Build, then submit when SUBMIT does something.
      if (built < std::size(kChampionshipBurger)) {
        const int n = kChampionshipBurger[built];
        if (tap("IngredientsHolder/#" + std::to_string(n - 1) + "/#0")) ++built;
        continue;
      }
      if (!side_added) {
        side_added = tap("SideFoodsHolder/#0/#0");
        continue;
      }
      r.layers = k->championshipMainOrderIndex;
      r.sides = k->championshipSideOrderIndex;
      const int before = GlobalVariables::coins;
      if (!tap("SubmitHolder/ButtonSubmit")) continue;
      // The video offer, when a video is ready: the bot declines it, once it can be tapped;
      // the place is drawn then.
      const std::string offer = "Canvas/PopUps/ChefChampionshipMenu/AnimationHolder/WatchVideoHolder";
      for (int f = 0; f < 60 && LevelGenerator::videoChampAvailable; ++f) {
        engine.frame();
        if (tap(offer + "/Panel/ButtonNoThanks")) break;
      }
      r.prize = GlobalVariables::coins - before;
      engine.run_for(7.0);  // the judges, then the leaderboard
      for (int p = 1; p <= 3; ++p)
        if (sh::Object* name = sh::find_object("Name" + std::to_string(p));
            name && name->text() && name->text()->text() == "YOU")
          r.place = p;
      r.finished = r.place != 0;
      if (!r.finished) r.cannot = "the leaderboard did not come";
      break;
    }
    // The tips tutorial waits for its tip before anything else.
    if (LevelGenerator::tipsTutorialWaiting) {
      if (sh::Object* tips = sh::find_object(kTips); tips && tips->child_count() > 0) tap(std::string(kTips) + "/#0");
      continue;
    }
    if (!LevelGenerator::gameActive && !LevelGenerator::timeFreezeActive) continue;
    if (const std::string tip = TipToTap(); !tip.empty()) {
      tap(tip);
      continue;
    }
    if (const std::string item = NextItem(*k); !item.empty() && Tappable(item)) tap(item);
  }
  if (!r.finished && r.cannot.empty())
    r.cannot = "the level did not end within " + std::to_string(static_cast<int>(max_seconds)) + " s";
  r.score = LevelGenerator::score;
  r.meals = LevelGenerator::mealEarningFinal;
  r.tips = LevelGenerator::tipsEarningsFinal;
  r.won = LevelGenerator::winGame;
  return r;
}

std::string BotReport(const BotResult& r, int& status) {
  const int mode = GlobalVariables::GameplayMode;
  if (!r.started && r.cannot.empty()) {
    status = 1;
    return "bot: the level could not be set up (see the log)";
  }
  status = r.cannot.empty() ? 0 : 3;
  std::string line;
  if (mode == 0) {
    line = "bot: Chef Championship: built a burger of " + std::to_string(r.layers) + " layers and " +
           std::to_string(r.sides) + " side food in " + std::to_string(r.taps) + " taps";
    if (r.place) line += "; place " + std::to_string(r.place) + " of 3, prize " + std::to_string(r.prize) + " coins";
  } else if (mode == 2) {
    line = "bot: Time Attack: " + std::string(r.finished ? "the time ran out" : "still running") + " with " +
           std::to_string(r.meals) + " coins of meals in " + std::to_string(r.taps) + " taps";
  } else {
    line = "bot: level " + std::to_string(GlobalVariables::currentLevel) + ", mode " + std::to_string(mode) + ": " +
           (r.won ? "won" : "not won") + " with " + std::to_string(r.score) + " coins (meals " +
           std::to_string(r.meals) + ", tips " + std::to_string(r.tips) + ") in " + std::to_string(r.taps) + " taps";
  }
  if (!r.cannot.empty()) line += "; " + r.cannot;
  return line;
}

}  // namespace game
