// The kitchen's orders and serving: a customer's order drawn and shown, each tap on the counter
// judged, a finished order paid. Part of LevelGenerator (kitchen/LevelGenerator.h).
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
#include "state/MealLogEntry.h"
#include "state/Saturating.h"
#include "util/SceneEdits.h"

namespace game {
using namespace kitchen_parts;

// ---- orders ----------------------------------------------------------------------------

void LevelGenerator::GenerateNewOrder() {
  // An order asked for just before the time ran out never comes.
  if (levelOver()) return;
  // An order due while play is held comes when it is released (ReleaseHeldOrder).
  if (playRunning() && (tipsTutorialWaiting() || Paused())) {
    // The guard makes the clearing happen once per hold: a second order falling due while the
    // first is still held finds orderHeld set and leaves the emptied screen alone.
    if (!orderHeld) {
      // Until it comes the next customer stays away, the bubble shows no order and the
      // tray (off screen now) comes back empty.
      for (int k = 0; k < 10; ++k) {
        SetSlot(MainMealOrder, k, empty);
        SetSlot(DeliveryHolder, k, empty);
      }
      for (int i = 0; i < kSideFoodCount; ++i) {
        SetSlot(SideFoodOrder, i, empty);
        SetSlot(DeliverySideFoodHolder, i, empty);
      }
      if (GlobalVariables::GameplayMode == 1 && Character) Character->play("CharacterOffStage");
    }
    orderHeld = true;
    return;
  }
  // Before the start of play has run and after the time is up the counter stays off.
  if (playRunning()) EnableInteraction();
  PlayAnim(sh::active(decorPlate), "IgredientDeparting");
  OrderRules rules;
  // Customers belong to mode 1, so in the other modes the draw is told of no customer types. A
  // negative customer in the result leaves currentCharacter and lastCharacter as they were.
  rules.customerTypes = GlobalVariables::GameplayMode == 1 ? maxNumberOfCharachters : 0;
  rules.unlockedIngredients = GlobalVariables::numberOfUnlockedIngredients;
  rules.unlockedSideFoods = maxNumberOfSideFoodOrders;
  rules.maxIngredientsPerOrder = maxNumberOfIngredientsPerOrder;
  // The draw works on this local copy of what it must remember between orders; firstOrder and
  // lastNumberofMainMealOrders are written back from it further down, while lastCharacter comes
  // from the drawn customer.
  OrderMemory memory{firstOrder, lastNumberofMainMealOrders, lastCharacter};
  const Order order = DrawOrder(rules, memory, sh::random(), IngredientsInPlay());
  if (order.customer >= 0) currentCharacter = lastCharacter = order.customer;
  // These lists and counts must be empty before the two resets below. ResetSideFood copies
  // sideFoodOrdersBackUp into sideFoodOrders, so an old backup would bring the last customer's
  // side foods back, and ResetMainFood puts the ingredient hints out only when
  // numberofMainMealOrders is not 1.
  ingredientsList.clear();
  sideFoodOrders.clear();
  sideFoodOrdersBackUp.clear();
  allPosiblleSideFoodOrders.clear();
  numberOfSideFoodOrders = 0;
  numberofMainMealOrders = 0;
  ResetSideFood();
  ResetMainFood();
  for (int k = 0; k < 10; ++k) {
    SetSlot(MainMealOrder, k, empty);
    SetSlot(DeliveryHolder, k, empty);
  }
  invoke("NewCharacter", 0.33);
  // The finished order's price goes into the level's total before it is zeroed. CompleteOrder
  // leaves mealPrice standing for this line to collect.
  mealEarningFinal = SaturatingAdd(mealEarningFinal, mealPrice);
  mealPrice = 0;
  currentSideOrder = 0;
  // Side foods are numbered from 1 here, while their slots in the bubble and on the tray count
  // from 0. ShowSideFoods strikes the drawn ones off this list.
  for (int s = 1; s <= maxNumberOfSideFoodOrders; ++s) allPosiblleSideFoodOrders.push_back(s);
  for (int i = 0; i < kSideFoodCount; ++i) SetSlot(SideFoodOrder, i, empty);
  currentIndexOfIngredient = 0;
  firstOrder = memory.firstOrder;
  lastNumberofMainMealOrders = memory.lastMainMeals;
  // Both counts are set before the order is shown, because ShowBurger lights its hint only when
  // numberofMainMealOrders is already 1, and ServeSideFood ends the side foods by comparing with
  // numberOfSideFoodOrders.
  numberofMainMealOrders = order.mainMeals;
  numberOfSideFoodOrders = static_cast<int>(order.sideFoods.size());
  if (numberofMainMealOrders == 1) {
    ShowBurger(order.ingredients);
  } else {
    // With no burger ordered that half counts as done, so the last side food alone completes the
    // order, and a tap on an ingredient is judged wrong.
    mainFoodFoodChecked = true;
  }
  if (numberOfSideFoodOrders > 0) {
    ShowSideFoods(numberOfSideFoodOrders, order.sideFoods);
  } else {
    // The same for an order without side foods: the last layer of the burger then completes it at
    // once.
    sideFoodChecked = true;
  }
  TickBubble();
  RefreshTutorialLine();
}

void LevelGenerator::MainMealOrded() {
  ShowBurger(DrawBurger(maxNumberOfIngredientsPerOrder, IngredientsInPlay(), sh::random()));
}

// Appends to ingredientsList without clearing it, so the list has to be empty beforehand, as
// GenerateNewOrder leaves it. Slot p of the bubble belongs to layer p, counted from the bottom.
void LevelGenerator::ShowBurger(const std::vector<int>& layers) {
  const int n = static_cast<int>(layers.size());
  numberOfIngredientsForMainMeal = n;
  for (int p = 0; p < n; ++p) {
    const int ingredient = layers[static_cast<size_t>(p)];
    ingredientsList.push_back(ingredient);
    // Ids count from 1 and pictures from 0. An id without a picture still joins the order and must
    // be tapped; its slot in the bubble just keeps what it showed.
    if (ingredient >= 1 && ingredient <= static_cast<int>(IngredientsSprites.size()))
      SetSlot(MainMealOrder, p, IngredientsSprites[static_cast<size_t>(ingredient - 1)]);
  }
  FitOrderStack(n);
  sh::log("Ingredient List " + Ints(ingredientsList));
  if (numberofMainMealOrders == 1 && HintsShown()) SetHint(hintHolder, IngredientPlace(1), true);
  lastIngredient = 99;
}

// The order bubble draws the burger the way the tray does, each layer overlapping the one
// below by the tray's own step, and scales the whole stack to the bubble by the burger's
// height: a small burger is drawn large, a ten-layer one smaller, every layer readable.
void LevelGenerator::FitOrderStack(int layers) {
  // Needs a slot for each layer; with fewer slots the bubble's layout is left untouched.
  if (!MainMealOrder || layers < 1 || MainMealOrder->child_count() < layers) return;
  // The tray's proportions: the rise from one layer to the next against a layer's height.
  float rise = 0.55f;
  // Measures the tray's first two slots. Anchors 0.1 apart in a holder 385 high put the layers
  // 38.5 apart; with layers 70 high the rise is 0.55, the same as the fallback used when the tray
  // can't be measured.
  if (DeliveryHolder && DeliveryHolder->child_count() >= 2) {
    const sh::RectTransform& a = DeliveryHolder->child(0)->rect();
    const sh::RectTransform& b = DeliveryHolder->child(1)->rect();
    const float layer = a.size_delta.y;
    if (layer > 0.f) rise = (b.anchor_min.y - a.anchor_min.y) * DeliveryHolder->size().y / layer;
  }
  constexpr float kAspect = 300.f / 70.f;  // a layer's picture
  const sh::Vec2 box = MainMealOrder->size();
  // A short burger has room to spread its layers further apart than the tray does (up to
  // 0.8 of a layer), so a thin filling under the top bun still shows.
  const float widest = box.x / kAspect;
  // Finds the rise that would fill the box at full width, then keeps it between the tray's rise
  // and 0.8. In a box 300 by 350 a full-width layer is 70 high: three layers would want (5 - 1) /
  // 2 = 2 and get 0.8, ten would want 0.44 and get 0.55. A single layer skips this, as it would
  // divide by zero. The upper bound uses max so that it can't fall below the lower one, which
  // std::clamp requires.
  if (layers > 1)
    rise = std::clamp((box.y / widest - 1.f) / static_cast<float>(layers - 1), rise, std::max(rise, 0.8f));
  // The stack is (layers - 1) * rise + 1 layers high, and the tighter of width and height decides.
  // In that 300 by 350 box three layers stay 70 high, while ten shrink to 350 / 5.95, about 58.8.
  const float h = std::min(widest, box.y / ((layers - 1) * rise + 1.f));
  const float step = h * rise;
  const float bottom = -0.5f * ((layers - 1) * step + h);  // the burger stands in the middle
  for (int k = 0; k < MainMealOrder->child_count(); ++k) {
    sh::RectTransform& r = MainMealOrder->child(k)->rect();
    // Anchored at the holder's centre with the pivot on the layer's bottom edge, so the position
    // below is the height of that edge above the centre. Three layers of 70 with a step of 56
    // stand at -91, -35 and 21, and the top edge ends at 91.
    r.anchor_min = r.anchor_max = {0.5f, 0.5f};
    r.pivot = {0.5f, 0.f};
    r.size_delta = {h * kAspect, h};
    // Slots beyond the burger's last layer are parked on the top layer's place rather than above
    // the box.
    r.anchored_position = {0.f, bottom + static_cast<float>(std::min(k, layers - 1)) * step};
  }
}

void LevelGenerator::SideMealOrder(int k) {
  // The draw takes places in a list of 1..n; they name the side foods still left here.
  std::vector<int> drawn;
  // The places are turned into side foods before ShowSideFoods shortens the list; erasing in
  // between would shift the later places. With 1, 3 and 4 left, place 2 means side food 3.
  for (int place : DrawSideFoods(k, static_cast<int>(allPosiblleSideFoodOrders.size()), sh::random()))
    drawn.push_back(allPosiblleSideFoodOrders[static_cast<size_t>(place - 1)]);
  ShowSideFoods(k, drawn);
}

// The drawn side foods become the order; asked only decides whether a hint may light. The hint
// goes to the first one still due, though the player may serve them in whatever order they like.
void LevelGenerator::ShowSideFoods(int asked, const std::vector<int>& drawn) {
  for (int s : drawn) {
    sideFoodOrders.push_back(s);
    std::erase(allPosiblleSideFoodOrders, s);
    if (s >= 1 && s <= static_cast<int>(SideFoodSprites.size()))
      SetSlot(SideFoodOrder, s - 1, SideFoodSprites[static_cast<size_t>(s - 1)]);
  }
  // The backup keeps the full order while sideFoodOrders shrinks with each serving. ResetSideFood
  // restores from it after a wrong tap, and TickBubble dims what is in the backup but no longer
  // due.
  sideFoodOrdersBackUp = sideFoodOrders;
  if (asked > 0 && HintsShown() && !sideFoodOrders.empty())
    SetHint(sideFoodHintsHolder, SidePlace(sideFoodOrders[0] - 1), true);
}

// Takes the burger back to its first layer but keeps ingredientsList, so the same burger must be
// stacked again. It also clears mainFoodFoodChecked, so an order without a burger has to have that
// flag set again afterwards.
void LevelGenerator::ResetMainFood() {
  mainFoodFoodChecked = false;
  for (int k = 0; k < 10; ++k) {
    SetSlot(DeliveryHolder, k, empty);
    PlayAnim(DeliveryHolder ? DeliveryHolder->child(k) : nullptr, "New State");
  }
  currentIndexOfIngredient = 0;
  TickBubble();
  if (!HintsShown()) return;
  if (numberofMainMealOrders == 1) {
    SetHint(hintHolder, IngredientPlace(1), true);
  } else {
    for (int k = 0; k < kIngredientCount; ++k) SetHint(hintHolder, k, false);
  }
}

// Makes the whole side food order due again and empties its tray slots. The count of served ones,
// currentSideOrder, is not touched here: the callers zero it themselves.
void LevelGenerator::ResetSideFood() {
  sideFoodChecked = false;
  sideFoodOrders = sideFoodOrdersBackUp;
  for (int i = 0; i < kSideFoodCount; ++i) {
    SetSlot(DeliverySideFoodHolder, i, empty);
    PlayAnim(DeliverySideFoodHolder ? DeliverySideFoodHolder->child(i) : nullptr, "New State");
  }
  TickBubble();
  if (!HintsShown()) return;
  if (!sideFoodOrders.empty()) {
    SetHint(sideFoodHintsHolder, SidePlace(sideFoodOrders[0] - 1), true);
  } else {
    for (int i = 0; i < kSideFoodCount; ++i) SetHint(sideFoodHintsHolder, i, false);
  }
}

void LevelGenerator::NewCharacter() {
  sh::log("NewCharacter");
  const int t = currentCharacter;
  // A type outside 0 to 6 changes nothing, so the figure on stage keeps its look.
  if (t < 0 || t > 6) return;
  sh::Random& rng = sh::random();
  int look;
  // Draws again until the look differs from the last one this type wore, so a type never appears
  // in the same look twice running. Type 2, for instance, has its looks from number 6 on.
  do {
    look = rng.range(3 * t, 3 * t + 3);
  } while (look == RandomLast(t));
  RandomCurrent(t) = look;
  RandomLast(t) = look;
  if (CharacterChangerObject)
    if (auto* changer = CharacterChangerObject->get_component<CharacterChanger>()) changer->ChangeCharacter(look);
}

void LevelGenerator::FoodDeliveryStart() {
  // A tray that has arrived, or is arriving, stays where it is.
  sh::Animator* tray = FoodDeliveryHolder ? FoodDeliveryHolder->animator() : nullptr;
  if (tray && tray->current_state() == "TrayArriving") return;
  PlayAnim(FoodDeliveryHolder, "TrayArriving");
}

// ---- serving ----------------------------------------------------------------------------

void LevelGenerator::SetInteraction(bool on) {
  if (levelOver()) on = false;  // nothing brings the counter back once the time is up
  // Buttons are found by their place on the counter, not by the food's id, hence the mapping. Only
  // the foods in play are switched; the others keep their state.
  for (int i = 0; i < maxNumberOfSideFoodOrders; ++i)
    if (sh::Object* b = ButtonOf(sideFoodHintsHolder, SidePlace(i)); b && b->button()) b->button()->interactable = on;
  for (int id : IngredientsInPlay())
    if (sh::Object* b = ButtonOf(hintHolder, IngredientPlace(id)); b && b->button()) b->button()->interactable = on;
  sh::log("maxNumberOfSideFoodOrders " + std::to_string(maxNumberOfSideFoodOrders));
  sh::log("GlobalVariables.numberOfUnlockedIngredients " +
          std::to_string(GlobalVariables::numberOfUnlockedIngredients));
}

void LevelGenerator::EnableInteraction() { SetInteraction(true); }
void LevelGenerator::DisableInteraction() { SetInteraction(false); }

// A mistake costs the whole order so far: with three layers and one side food served, mealPrice
// falls from 4 to 0, the tray is emptied and the same order starts over. In mode 2 it also takes 2
// off the clock.
void LevelGenerator::WrongTap(bool sideFoodTap) {
  if (GlobalVariables::GameplayMode == 2)
    if (LevelTimer* clock = sh::active(levelTimer)) clock->AddOrRemoveTime(-2);
  // Has to come before the resets, since it reads which layer and which side foods were due at the
  // moment of the tap.
  MarkWanted(sideFoodTap);
  mealPrice = 0;
  if (CorrectHolder) SetSprite(CorrectHolder->child(1), IncorectSprite);
  SoundManager::Cue(&SoundManager::Play_WrongIngredient);
  PlayAnim(CorrectHolder, "CorrectArrival");
  if (numberofMainMealOrders == 1) {
    // Puts out the hint of the layer that was due while the index still points at it;
    // ResetMainFood then sets the index to 0 and lights the first layer's hint.
    if (currentIndexOfIngredient < static_cast<int>(ingredientsList.size()))
      SetHint(hintHolder, IngredientPlace(ingredientsList[static_cast<size_t>(currentIndexOfIngredient)]), false);
    ResetMainFood();
  }
  // Each half is reset only if it was ordered. Resetting a half that was not would clear its done
  // flag, and with nothing there to serve the order could never be completed.
  if (numberOfSideFoodOrders > 0) {
    currentSideOrder = 0;
    ResetSideFood();
  }
}

// Reached from whichever half of the order is finished last. It pays mealPrice, one for each layer
// and side food, sends the customer or the clock its reward, and asks for the next order a second
// later.
void LevelGenerator::CompleteOrder() {
  if (CorrectHolder) SetSprite(CorrectHolder->child(1), CorrectSprite);
  PlayAnim(CorrectHolder, "CorrectArrival");
  AddPointsToScore(mealPrice);
  ShowPaid(orderPaidSpot, mealPrice);
  if (GlobalVariables::GameplayMode == 1) {
    CustomerTimer* patience = sh::active(customerTimer);
    if (patience) patience->StopCustomerTimer();
    SoundManager::Cue(&SoundManager::Play_CustomerHappyDeparting);
    SoundManager::Cue(&SoundManager::Stop_CustomerMad);
    if (Character) Character->play("CharacterHappyDeparting");
    if (patience) patience->ResetCustomerTimer();
    CreateTip();
  } else if (GlobalVariables::GameplayMode == 2) {
    if (LevelTimer* clock = sh::active(levelTimer)) clock->AddOrRemoveTime(2);
  }
  // The counter is off until GenerateNewOrder switches it on again, so taps during the pause are
  // not judged against the order just paid.
  DisableInteraction();
  invoke("GenerateNewOrder", 1.0);
  PlayAnim(FoodDeliveryHolder, "TrayDeparting");
}

// Mode 0 builds a burger freely and has no order to judge against. In the other modes the bubble
// and the tutorial's line are refreshed after the tap is judged, because they read the index and
// lists it changes.
void LevelGenerator::ClickedIngredient(int n) {
  if (levelOver()) return;
  if (GlobalVariables::GameplayMode == 0) {
    ChampionshipIngredient(n);
    return;
  }
  ServeIngredient(n);
  TickBubble();
  RefreshTutorialLine();
}

void LevelGenerator::ServeIngredient(int n) {
  // The range test stands before the list is read, so an empty list or a finished burger counts as
  // a wrong tap instead of reading past the end.
  if (mainFoodFoodChecked || currentIndexOfIngredient >= static_cast<int>(ingredientsList.size()) ||
      n != ingredientsList[static_cast<size_t>(currentIndexOfIngredient)]) {
    WrongTap();
    return;
  }
  SoundManager::Cue(&SoundManager::Play_Ingredient);
  if (currentIndexOfIngredient == 0) PlayAnim(sh::active(decorPlate), "IgredientArrival");
  if (DeliveryHolder) {
    sh::Object* slot = DeliveryHolder->child(currentIndexOfIngredient);
    if (n >= 1 && n <= static_cast<int>(IngredientsSprites.size()))
      SetSprite(slot, IngredientsSprites[static_cast<size_t>(n - 1)]);
    PlayAnim(slot, "IgredientArrival");
  }
  ++currentIndexOfIngredient;
  ++mealPrice;
  if (currentIndexOfIngredient < static_cast<int>(ingredientsList.size())) {
    if (HintsShown()) {
      SetHint(hintHolder, IngredientPlace(n), false);
      SetHint(hintHolder, IngredientPlace(ingredientsList[static_cast<size_t>(currentIndexOfIngredient)]), true);
    }
    return;
  }
  mainFoodFoodChecked = true;
  // Puts out the closing bun's hint. The branch above moves the hint on only while layers remain,
  // so the last one is handled here.
  SetHint(hintHolder, IngredientPlace(2), false);
  if (sideFoodChecked) CompleteOrder();
}

void LevelGenerator::ClickedIngredientButton(int place) { ClickedIngredient(Catalogue::Shipped().IngredientAt(place)); }

// The catalogue numbers side foods from 1, while ClickedSideFood takes an index from 0;
// ServeSideFood adds the 1 back to search the order.
void LevelGenerator::ClickedSideFoodButton(int place) { ClickedSideFood(Catalogue::Shipped().SideAt(place) - 1); }

void LevelGenerator::ClickedSideFood(int i) {
  if (levelOver()) return;
  if (GlobalVariables::GameplayMode == 0) {
    ChampionshipSideFood(i);
    return;
  }
  ServeSideFood(i);
  TickBubble();
  RefreshTutorialLine();
}

void LevelGenerator::ServeSideFood(int i) {
  const int s = i + 1;
  auto due = std::find(sideFoodOrders.begin(), sideFoodOrders.end(), s);
  if (due == sideFoodOrders.end()) {  // not ordered, or already served
    WrongTap(true);
    return;
  }
  sideFoodOrders.erase(due);
  if (DeliverySideFoodHolder) {
    sh::Object* slot = DeliverySideFoodHolder->child(i);
    if (i >= 0 && i < static_cast<int>(SideFoodSprites.size()))
      SetSprite(slot, SideFoodSprites[static_cast<size_t>(i)]);
    PlayAnim(slot, "IgredientArrival");
  }
  SoundManager::Cue(&SoundManager::Play_Ingredient);
  SetHint(sideFoodHintsHolder, SidePlace(i), false);
  ++currentSideOrder;
  ++mealPrice;
  // Compares servings with the size of the order, which is why WrongTap zeroes currentSideOrder
  // whenever it makes the side foods due again.
  if (currentSideOrder == numberOfSideFoodOrders) {
    sideFoodChecked = true;
    if (mainFoodFoodChecked) CompleteOrder();
    return;
  }
  if (HintsShown() && !sideFoodOrders.empty()) SetHint(sideFoodHintsHolder, SidePlace(sideFoodOrders[0] - 1), true);
}

// The index counts the layers laid: 0 waits for the bottom bun, 1 to 8 take whatever is tapped, 9
// takes only the top bun. Taps of 1, 5 and 2 give a closed burger of three layers with the index
// at 3. A refused tap leaves the index and the list as they were.
void LevelGenerator::ChampionshipIngredient(int n) {
  int& k = championshipMainOrderIndex;
  auto place = [&](int slot, int ingredient) {
    if (!DeliveryHolder) return;
    sh::Object* o = DeliveryHolder->child(slot);
    if (ingredient >= 1 && ingredient <= static_cast<int>(IngredientsSprites.size()))
      SetSprite(o, IngredientsSprites[static_cast<size_t>(ingredient - 1)]);
    PlayAnim(o, "IgredientArrival");
  };
  // Once the burger is closed no more layers go on; a tap only draws the eye to the submit button.
  if (championshipEndOrder) {
    PlayAnim(sh::active(submitHolder), "SubmitPulsing");
    return;
  }
  if (k == 0) {
    if (n != 1) {
      SoundManager::Cue(&SoundManager::Play_WrongIngredient);
      ChampionshipReminder(1, "Start with the bottom bun");
      return;
    }
    championshipallMealsOrder.push_back(1);
    PlayAnim(sh::active(championshipPlate), "IgredientArrival");
    k = 1;
    SoundManager::Cue(&SoundManager::Play_Ingredient);
    place(0, 1);
    return;
  }
  if (k == 9) {
    if (n != 2) {
      SoundManager::Cue(&SoundManager::Play_WrongIngredient);
      ChampionshipReminder(2, "Nine layers: only the top bun fits now");
      return;
    }
    championshipallMealsOrder.push_back(2);
    championshipEndOrder = true;
    k = 10;
    SoundManager::Cue(&SoundManager::Play_Ingredient);
    place(9, 2);
    return;
  }
  if (k < 1 || k > 8) return;
  championshipallMealsOrder.push_back(n);
  // The top bun may close the burger early, at whatever height it has reached.
  if (n == 2) championshipEndOrder = true;
  SoundManager::Cue(&SoundManager::Play_Ingredient);
  // The index moves on first, so the new layer's slot is one less: the second layer raises it to 2
  // and lands in slot 1.
  ++k;
  place(k - 1, n);
}

void LevelGenerator::ChampionshipSideFood(int i) {
  // Side foods go into the same list as the burger's layers, under a code of their own. Each can
  // be added once; a second tap on it does nothing, not even a sound.
  const int code = MealLogEntry::Side(i).code;
  if (std::find(championshipallMealsOrder.begin(), championshipallMealsOrder.end(), code) !=
      championshipallMealsOrder.end())
    return;
  championshipallMealsOrder.push_back(code);
  ++championshipSideOrderIndex;
  if (DeliverySideFoodHolder) {
    sh::Object* slot = DeliverySideFoodHolder->child(i);
    if (i >= 0 && i < static_cast<int>(SideFoodSprites.size()))
      SetSprite(slot, SideFoodSprites[static_cast<size_t>(i)]);
    PlayAnim(slot, "IgredientArrival");
  }
  SoundManager::Cue(&SoundManager::Play_SideFood);
}

void LevelGenerator::AddPointsToScore(int amount) {
  sh::log("POZIVA SE AddPointsToScore " + std::to_string(amount));
  if (scoreFinal()) {
    sh::log("AddPointsToScore: the result is out; " + std::to_string(amount) + " not added");
    return;
  }
  const int mode = GlobalVariables::GameplayMode;
  const int goal = Goal();
  // Tested before the score changes, so the animation plays only on the payment that crosses the
  // goal: with a goal of 20, going from 18 to 21 plays it, and the next payment does not.
  if (mode == 1 && score < goal && SaturatingAdd(score, amount) >= goal) PlayAnim(sh::active(goalHolder), "GoalReach");
  score = SaturatingAdd(score, amount);
  // Doubling applies to coins but not to the score: a payment of 4 adds 4 points and, with
  // doubleCoins, 8 coins. Both sums stop at the limit instead of overflowing.
  GlobalVariables::coins =
      SaturatingAdd(GlobalVariables::coins, GlobalVariables::doubleCoins ? SaturatingAdd(amount, amount) : amount);
  if (sh::Object* o = sh::active(coinsLabel); o && o->text()) {
    // The header counts up from what it shows to the new balance.
    const std::string& shown = o->text()->text();
    int from = GlobalVariables::coins;
    if (std::from_chars(shown.data(), shown.data() + shown.size(), from).ec != std::errc{})
      from = GlobalVariables::coins;
    // An earlier count may still be running and would write to the same label; it is stopped, and
    // the new one goes on from the number it had reached.
    stop_routine("CountCoinsUp");
    start_routine(CountCoinsUp(from), "CountCoinsUp");
  }
  // The balance is stored with every payment, not at the end of the level, so leaving midway keeps
  // the coins earned.
  sh::prefs().set_int("coins", GlobalVariables::coins);
  sh::prefs().save();
  SoundManager::Cue(&SoundManager::Play_Coins);
  if (mode == 1) ShowGoalBar();
  sh::Object* label = sh::active(mainGoalText);
  if (!label || !label->text()) return;
  if (mode == 1) {
    label->text()->set_text(score < goal
                                ? std::to_string(score) + "/" + std::to_string(goal)
                                : "<color=green>" + std::to_string(score) + "</color>/" + std::to_string(goal));
  } else if (mode == 2) {
    label->text()->set_text(std::to_string(score));
  }
}

}  // namespace game
