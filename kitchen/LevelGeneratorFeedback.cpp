// What the kitchen tells the player as they play: the tutorial's line, the bubble's ticks, the
// wanted layer after a wrong tap, the "+N" of each payment. Part of LevelGenerator.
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
#include "state/Catalogue.h"
#include "state/CharacterParser.h"
#include "state/GlobalVariables.h"
#include "state/LevelShape.h"
#include "state/LevelsParser.h"
#include "state/Saturating.h"
#include "util/SceneEdits.h"

namespace game {
using namespace kitchen_parts;

// ---- feedback: what the screen tells the player -------------------------------------------
//
// None of this changes a rule or a payment: it shows what the rules did. The order bubble
// dims what is on the tray and, after a wrong tap, pulses what was wanted; the tutorial
// says in one line what its arrow points at; every payment shows its "+N" while the
// header's counter counts up to it; the goal pill shows the way to the stars.

void LevelGenerator::TickBubble() {
  auto tick = [](sh::Object* slot, bool done) {
    if (!slot || !slot->image()) return;
    slot->image()->color = done ? kDone : kWhite;
    // A dimmed slot is no longer wanted: its pulse (if any) ends.
    if (done) PlayAnim(slot, "BubbleSlotIdle");
  };
  const bool burger = numberofMainMealOrders == 1;
  const int placed =
      burger ? (mainFoodFoodChecked ? static_cast<int>(ingredientsList.size()) : currentIndexOfIngredient) : 0;
  for (int k = 0; MainMealOrder && k < MainMealOrder->child_count(); ++k) tick(MainMealOrder->child(k), k < placed);
  for (int i = 0; SideFoodOrder && i < SideFoodOrder->child_count() && i < kSideFoodCount; ++i) {
    const int s = i + 1;
    const bool ordered =
        std::find(sideFoodOrdersBackUp.begin(), sideFoodOrdersBackUp.end(), s) != sideFoodOrdersBackUp.end();
    const bool due = std::find(sideFoodOrders.begin(), sideFoodOrders.end(), s) != sideFoodOrders.end();
    tick(SideFoodOrder->child(i), ordered && !due);
  }
}

void LevelGenerator::MarkWanted(bool sideFoodTap) {
  const bool layerDue = numberofMainMealOrders == 1 && !mainFoodFoodChecked &&
                        currentIndexOfIngredient < static_cast<int>(ingredientsList.size());
  const bool sidesDue = !sideFoodOrders.empty();
  // A wrong side food points at the side foods still due; a wrong ingredient at the layer
  // that was due, or at the side foods when the burger is done.
  sh::Object* pointAt = nullptr;
  sh::Object* holder = nullptr;
  if (sidesDue && (sideFoodTap || !layerDue)) {
    for (int s : sideFoodOrders) PlayAnim(SideFoodOrder ? SideFoodOrder->child(s - 1) : nullptr, "BubbleSlotWanted");
    holder = SideFoodOrder;
    pointAt = SideFoodOrder ? SideFoodOrder->child(sideFoodOrders.front() - 1) : nullptr;
  } else if (layerDue) {
    holder = MainMealOrder;
    pointAt = MainMealOrder ? MainMealOrder->child(currentIndexOfIngredient) : nullptr;
    PlayAnim(pointAt, "BubbleSlotWanted");
  }
  // The arrow stands left of the slot, at its middle, in the bubble's space (the holders
  // and the arrow's spot are placed from the bubble's centre).
  if (!pointAt || !wantedArrow) return;
  const sh::RectTransform& r = pointAt->rect();
  const sh::Vec2 box = holder->size();
  const sh::Vec3 at = holder->local_position();
  const float cx = at.x + (r.anchor_min.x - 0.5f) * box.x + r.anchored_position.x + (0.5f - r.pivot.x) * r.size_delta.x;
  const float cy = at.y + (r.anchor_min.y - 0.5f) * box.y + r.anchored_position.y + (0.5f - r.pivot.y) * r.size_delta.y;
  wantedArrow->set_local_position({cx - r.size_delta.x / 2 - 34, cy, 0});
  if (sh::Object* arrow = wantedArrow->child(0)) PlayAnim(arrow, "WantedArrowShown");
}

void LevelGenerator::SayLine(const std::string& line, bool flash) {
  sh::Object* label = sh::active(coachText);
  if (!label || !label->text()) return;
  if (!flash && line == lineShown) return;
  label->text()->set_text(line);
  PlayAnim(coachLine, flash ? "CoachLineFlash" : "CoachLineShown");
  lineShown = flash ? std::string() : line;
}

void LevelGenerator::HideLine() {
  if (lineShown.empty()) return;
  lineShown.clear();
  PlayAnim(sh::active(coachLine), "CoachLineGone");
}

void LevelGenerator::RefreshTutorialLine() {
  if (!tutorial || levelOver() || GlobalVariables::GameplayMode != 1) return;
  const int size = static_cast<int>(ingredientsList.size());
  std::string line;
  if (tipsTutorialWaiting()) {
    line = "A tip! Tap it to collect your coins";
  } else if (numberofMainMealOrders == 1 && !mainFoodFoodChecked && currentIndexOfIngredient < size) {
    if (currentIndexOfIngredient == 0)
      line = "Stack from the bottom up: tap the bottom bun first";
    else if (currentIndexOfIngredient == size - 1)
      line = "Now the top bun closes the burger";
    else
      line = "Now the next filling up, as the order shows";
  } else if (!sideFoodOrders.empty()) {
    line = "Now the side food the customer ordered";
  } else {
    line = "Served! The next customer is on the way";
  }
  SayLine(line, false);
}

int LevelGenerator::CoinsPaidFor(int amount) {
  return GlobalVariables::doubleCoins ? SaturatingAdd(amount, amount) : amount;
}

void LevelGenerator::ShowPaid(sh::Object* spot, int amount) {
  const int paid = CoinsPaidFor(amount);
  if (!spot || paid <= 0 || scoreFinal()) return;
  const bool tip = spot == tipPaidSpot;
  sh::Object* holder = tip ? tipPaidHolder : spot == orderPaidSpot ? orderPaidHolder : nullptr;
  sh::Text* label = !holder ? nullptr : tip ? tipPaidAmount : orderPaidAmount;
  if (!label) return;
  label->set_text("+" + std::to_string(paid));
  PlayAnim(holder, "PaidRise");
}

void LevelGenerator::ShowTipPaid(sh::Object* tip, int amount) {
  if (!tip || !tipPaidSpot) return;
  // The spot lies beside the tips' holder: where the tip lies, a little above it.
  const sh::Vec3 holder = tipsHolder ? tipsHolder->local_position() : sh::Vec3{};
  const sh::Vec3 at = tip->local_position();
  tipPaidSpot->set_local_position({holder.x + at.x, holder.y + at.y + 60, 0});
  ShowPaid(tipPaidSpot, amount);
}

sh::Routine LevelGenerator::CountCoinsUp(int from) {
  constexpr int kSteps = 10;
  for (int i = 1; i <= kSteps; ++i) {
    co_await sh::wait(0.04);
    sh::Object* o = sh::active(coinsLabel);
    if (!o || !o->text()) co_return;
    // Towards the balance as it is now: a purchase meanwhile counts as well.
    const long long to = GlobalVariables::coins;
    const long long v = i == kSteps ? to : from + (to - from) * i / kSteps;
    o->text()->set_text(std::to_string(v));
  }
}

void LevelGenerator::ChampionshipReminder(int neededIngredient, const std::string& line) {
  PlayAnim(hintHolder ? hintHolder->child(IngredientPlace(neededIngredient)) : nullptr,
           "IngredientChampionshipWrongIdle");
  SayLine(line, true);
}

void LevelGenerator::ShowGoalBar() {
  const int goal = Goal();
  if (goal <= 0) return;
  // The bar runs to the first score of three stars; the mark stands at the goal, where the
  // first star is won.
  const long long three = static_cast<long long>(goal) + goal * 30LL / 100 + 1;
  if (sh::Object* fill = goalBarFill; fill && fill->image())
    fill->image()->set_fill_amount(static_cast<float>(std::min<long long>(score, three)) / static_cast<float>(three));
  if (sh::Object* mark = firstStarMark) {
    const float x = static_cast<float>(goal) / static_cast<float>(three);
    mark->rect().anchor_min.x = mark->rect().anchor_max.x = x;
  }
}

}  // namespace game
