#include "app/bot.h"

#include "engine/console.h"
#include "engine/engine.h"
#include "kitchen/LevelGenerator.h"
#include "platform/animator.h"
#include "platform/object.h"
#include "state/GlobalVariables.h"

namespace game {
namespace {

// The next thing a quick player would tap, or null.
sh::Object* NextTap(LevelGenerator& k) {
  sh::Object* tips = sh::find_object("Canvas/MainMenu/AnimationHolder/RestorantHolder/Tips");
  sh::Object* tip = tips && tips->child_count() > 0 ? tips->child(0) : nullptr;
  if (tip && tip->button() && tip->button()->interactable && tip->child(0) && tip->child(0)->animator() &&
      tip->child(0)->animator()->current_state() == "TipsArriving")
    return tip;
  if (!k.sideFoodOrders.empty() && !k.sideFoodChecked)
    return sh::Console::resolve("SideFoodsHolder/#" + std::to_string(k.sideFoodOrders.front() - 1) + "/#0");
  if (!k.mainFoodFoodChecked && k.currentIndexOfIngredient < static_cast<int>(k.ingredientsList.size())) {
    const int n = k.ingredientsList[static_cast<size_t>(k.currentIndexOfIngredient)];
    return sh::Console::resolve("IngredientsHolder/#" + std::to_string(n - 1) + "/#0");
  }
  return nullptr;
}

}  // namespace

BotResult PlayLevel(sh::Engine& engine, int pace, double max_seconds) {
  BotResult r;
  engine.run_for(1.2);  // the level's set-up
  sh::Object* holder = sh::find_object("LevelGenerator");
  auto* k = holder ? holder->get_component<LevelGenerator>() : nullptr;
  if (!k || k->setUpFailed) return r;
  k->StartGameChange();
  k->StartGame();
  r.started = true;
  const long long frames = static_cast<long long>(max_seconds / engine.options().step);
  int wait = 0;
  bool seen_active = false;
  for (long long f = 0; f < frames; ++f) {
    engine.frame();
    seen_active |= LevelGenerator::gameActive;
    sh::Object* timer = sh::find_object("LevelTimer");
    if (seen_active && !LevelGenerator::gameActive && timer && timer->child(0) && timer->child(0)->text() &&
        timer->child(0)->text()->text() == "00:00") {
      engine.run_for(1.0);  // the end of the level shows its menu
      break;
    }
    if (++wait < pace || !LevelGenerator::gameActive) continue;
    wait = 0;
    if (sh::Object* b = NextTap(*k); b && b->button() && b->button()->click(*b)) ++r.taps;
  }
  r.score = LevelGenerator::score;
  r.meals = LevelGenerator::mealEarningFinal;
  r.tips = LevelGenerator::tipsEarningsFinal;
  r.won = LevelGenerator::winGame;
  return r;
}

}  // namespace game
