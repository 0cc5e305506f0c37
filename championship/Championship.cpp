#include "championship/Championship.h"

#include <algorithm>

#include "ads/AdsManager.h"
#include "audio/SoundManager.h"
#include "championship/Timer.h"
#include "platform/animator.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/needs.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "state/CooldownClock.h"
#include "state/GlobalVariables.h"
#include "state/MealLogEntry.h"
#include "state/MenuHost.h"
#include "state/Saturating.h"
#include "util/SceneEdits.h"

namespace game {
namespace {

// A piece of the championship's pop-up, while the kitchen's pop-ups are live.
sh::Object* BelowPopUps(const ChampionshipKitchen::PopUp& p, sh::Object* piece) { return p.live ? piece : nullptr; }

// A missing object or image gives a default sprite, so copying from it overwrites the target
// instead of leaving an old picture there.
sh::Sprite SpriteOf(sh::Object* o) { return o && o->image() ? o->image()->sprite : sh::Sprite{}; }

// The kitchen's view of itself among the components of its object.
ChampionshipKitchen* KitchenOn(sh::Object* o) {
  if (!o) return nullptr;
  for (const auto& c : o->components())
    if (auto* k = dynamic_cast<ChampionshipKitchen*>(c.get())) return k;
  return nullptr;
}

// The leaderboard asks for fixed and drawn indexes without knowing the list's length; an index
// outside it gives a default sprite.
sh::Sprite At(const std::vector<sh::Sprite>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : sh::Sprite{};
}

}  // namespace

int Championship::PlaceFor(float r, bool videoWatched) {
  // Compared as floats: the draw is a float, and 0.6 as a double lies below 0.6f.
  const float first = videoWatched ? 0.85f : 0.6f;
  const float second = videoWatched ? 0.98f : 0.85f;
  // A draw exactly on a limit gets the better place: 0.85f is second without the video and first
  // with it. A draw of 0.9f is third without the video and second with it.
  if (r <= first) return 1;
  if (r <= second) return 2;
  return 3;
}

// Any place other than 1 or 2 counts as third, here and in the two name lookups below.
int Championship::PrizeFor(int place) { return place == 1 ? 500 : place == 2 ? 100 : 50; }

const char* Championship::NameLabel(int place) { return place == 1 ? "Name1" : place == 2 ? "Name2" : "Name3"; }

const char* Championship::PlaceHolder(int place) {
  return place == 1 ? "FirstPlaceHolder" : place == 2 ? "SecondPlaceHolder" : "ThirdPlaceHolder";
}

// ---- submitting -------------------------------------------------------------------------

void Championship::SubmitMeal(ChampionshipKitchen& k) {
  if (AdsManager* ads = AdsManager::Instance()) ads->IsVideoRewardAvailable();
  if (k.MealLog().empty()) {
    // Nothing to judge: the same reminder as a first tap that is not the bottom bun.
    SoundManager::Cue(&SoundManager::Play_WrongIngredient);
    k.Remind(1, "Start with the bottom bun");
    return;
  }
  // One burger per visit: a second press, or a press while the pop-up opens, would pay
  // and save the prize again.
  if (!k.SubmitBurger()) {
    sh::log("SubmitMeal: this burger is already with the judges");
    return;
  }
  // A burger still due from a run that never reached the main menu since is paid first, so
  // the new mark does not take its place.
  PayLeftOverBurger();
  // The cooldown starts now: a player who quits during the offer or the judges has used
  // the championship. The mark says a judgement is due until the prize is saved, so a
  // start after a quit or a kill meanwhile still judges and pays the burger.
  sh::Prefs& store = sh::prefs();
  store.set_int("ChefPlayed", 1);
  store.set_int(kJudgementDue, 1);
  CooldownClock::Start();  // saves the three together
  Timer::counterTime = kCooldown;
  const bool offer = k.VideoReady();
  const ChampionshipKitchen::PopUp p = k.ChampionshipPopUp();
  if (offer) {
    if (sh::Object* o = BelowPopUps(p, p.offer)) o->set_active(true);
    k.OpenVideoOffer();
  } else {
    if (sh::Object* judges = BelowPopUps(p, p.judges)) judges->set_active(true);
    k.CallJudges();
  }
  sh::Object* menu = BelowPopUps(p, p.menu);
  if (MenuHost* manager = k.Menus(); manager && menu)
    manager->ShowPopUpMenu(menu);
  else
    sh::log_error("SubmitMeal: the scene has no 'Canvas/PopUps/ChefChampionshipMenu' or no menu manager");
  MenuHost::SetBackKey(BackKey::kChampionshipPopUp);
  if (!offer) Judge(k);
}

void Championship::Judge(ChampionshipKitchen& k) {
  const bool better = k.TakeBetterOdds();
  GenerateLeaderBoardFood(k, better, sh::random().value01());
}

void Championship::CloseWatchVideoReview(ChampionshipKitchen& k) {
  // The offer is answered once: a late second close (the decline pressed again while the
  // offer leaves, a reward reported after a skip) neither calls the judges again nor
  // keeps better odds for a later burger.
  if (!k.AnswerVideoOffer()) {
    k.DropBetterOdds();
    return;
  }
  const ChampionshipKitchen::PopUp p = k.ChampionshipPopUp();
  Play(sh::active(p.offer), "WatchVideoDeparting");
  if (sh::Object* judges = BelowPopUps(p, p.judges)) judges->set_active(true);
  k.CallJudges();
  Judge(k);
}

void Championship::VideoNotWatched() {
  if (sh::active_scene_name() != "GamePlay" || GlobalVariables::GameplayMode != 0) return;
  ChampionshipKitchen* k = KitchenOn(sh::find_object("LevelGenerator"));  // dynamic: called in any scene
  if (!k || !k->VideoOfferOpen()) return;
  sh::log("Championship: the video was not watched to the end; the judges use the usual odds");
  k->DropBetterOdds();
  k->CloseVideoOffer();
}

std::string Championship::PlaceText(int place) { return place == 1 ? "1st" : place == 2 ? "2nd" : "3rd"; }

int Championship::PayLeftOverBurger() {
  sh::Prefs& store = sh::prefs();
  if (store.get_int(kJudgementDue, 0) == 0) return 0;
  const int place = PlaceFor(sh::random().value01(), false);
  const int prize = PrizeFor(place);
  GlobalVariables::coins = SaturatingAdd(GlobalVariables::coins, prize);
  store.set_int("coins", GlobalVariables::coins);
  store.delete_key(kJudgementDue);
  store.save();
  sh::log("Championship: the burger left with the judges took place " + std::to_string(place) + ", prize " +
          std::to_string(prize));
  return place;
}

void Championship::JudgeLeftOverBurger(Timer& clock) {
  if (sh::prefs().get_int(kJudgementDue, 0) == 0) return;
  clock.start_routine(
      [](Timer* clock) -> sh::Routine {
        co_await sh::next_frame();
        // One pop-up at a time: a day's reward that came up at the start goes first.
        for (;;) {
          sh::Object* reward = sh::active(clock->dailyReward);
          if (!reward || !reward->animator() || reward->animator()->current_state() == "Hidden") break;
          co_await sh::next_frame();
        }
        const int place = PayLeftOverBurger();
        if (place == 0) co_return;
        const int prize = PrizeFor(place);
        MenuHost* menus = MenuHost::On(sh::active(clock->canvas));
        if (!menus) co_return;
        menus->ShowCoinCounters();
        menus->ShowPopUpMessage("CHEF CHAMPIONSHIP",
                                "The judges tasted the burger you left with them: " + PlaceText(place) + " place, +" +
                                    std::to_string(prize) + " coins.");
        MenuHost::SetBackKey(BackKey::kMainMessage);
      }(&clock),
      "JudgeLeftOverBurger");
}

void Championship::JudgesArrive(ChampionshipKitchen& k) {
  const ChampionshipKitchen::PopUp p = k.ChampionshipPopUp();
  Play(BelowPopUps(p, p.judges), "WaitingForJudgesArriving");
}
void Championship::JudgesDepart(ChampionshipKitchen& k) {
  const ChampionshipKitchen::PopUp p = k.ChampionshipPopUp();
  Play(BelowPopUps(p, p.judges), "WaitingForJudgesDeparting");
}

// ---- the leaderboard ------------------------------------------------------------------------

void Championship::GenerateLeaderBoardFood(ChampionshipKitchen& k, bool videoWatched, float r) {
  sh::Random& rng = sh::random();
  const int place = PlaceFor(r, videoWatched);
  const int prize = PrizeFor(place);
  const std::string holder = PlaceHolder(place);
  sh::Object* burger = sh::find_object(holder + "/FoodHolder/DeliveryHolderPlace");
  sh::Object* sides = sh::find_object(holder + "/FoodHolder/DeliverySideFoodHolderPlace");
  if (!burger || !sides) sh::log_error("GenerateLeaderBoardFood: the leaderboard has no active '" + holder + "'");
  for (int c = 0; c < 10 && burger; ++c)
    SetSprite(burger->child(c), SpriteOf(k.BurgerSlots() ? k.BurgerSlots()->child(c) : nullptr));
  for (int c = 0; c < 4 && sides; ++c)
    SetSprite(sides->child(c), SpriteOf(k.SideFoodSlots() ? k.SideFoodSlots()->child(c) : nullptr));

  GlobalVariables::coins = SaturatingAdd(GlobalVariables::coins, prize);

  int rivals[2];
  int n = 0;
  for (int p = 1; p <= 3; ++p) {
    if (p == place) {
      SetLabel(NameLabel(p), "YOU");
    } else {
      SetLabel(NameLabel(p), GetRandomName(k));
      rivals[n++] = p;
    }
  }
  const int h[2] = {rng.range(5, 9), rng.range(5, 9)};
  const int s[2] = {rng.range(0, 5), rng.range(0, 5)};
  for (int i = 0; i < 2; ++i) {
    const std::string rival = PlaceHolder(rivals[i]);
    if (sh::Object* b = sh::find_object(rival + "/FoodHolder/DeliveryHolderPlace")) {
      SetSprite(b->child(0), At(k.IngredientPictures(), 0));
      for (int c = 1; c < h[i]; ++c) SetSprite(b->child(c), At(k.IngredientPictures(), rng.range(2, 11)));
      SetSprite(b->child(h[i]), At(k.IngredientPictures(), 1));
    }
    if (sh::Object* sf = sh::find_object(rival + "/FoodHolder/DeliverySideFoodHolderPlace"))
      for (int c = 0; c < s[i]; ++c) SetSprite(sf->child(c), At(k.SideFoodPictures(), c));
  }
  SetLabel(sh::active(k.ChampionshipPopUp().prizeText), "+" + std::to_string(prize));
  sh::log("Championship: place " + std::to_string(place) + ", prize " + std::to_string(prize) +
          (videoWatched ? " (video odds)" : ""));

  // The prize and the end of the judgement due go to disk in one save: a kill before it
  // leaves the mark, and the next start judges the burger; a kill after it pays nothing more.
  sh::Prefs& store = sh::prefs();
  store.set_int("coins", GlobalVariables::coins);
  store.delete_key(kJudgementDue);
  store.save();
}

std::string Championship::GetRandomName(const ChampionshipKitchen& k) {
  sh::Random& rng = sh::random();
  const int g = rng.range(0, 2);
  const int i = rng.range(0, 15);
  const std::vector<std::string>& names = g == 1 ? k.GirlNames() : k.BoyNames();
  return i < static_cast<int>(names.size()) ? names[static_cast<size_t>(i)] : std::string("Chef");
}

// ---- undo ---------------------------------------------------------------------------------

void Championship::UndoMeal(ChampionshipKitchen& k) {
  if (!k.MealLog().empty()) k.StartUndo();
}

Championship::Undo Championship::UndoBegin(ChampionshipKitchen& k) {
  const std::vector<int>& log = k.MealLog();
  if (log.empty()) return {};
  const Undo undo{true, log.size() - 1, log.back()};
  const int e = undo.entry;
  const MealLogEntry entry{e};
  sh::log("Trenutno je " + std::to_string(e));
  if (entry.is_layer()) {
    if (k.BurgerClosed()) k.BurgerClosed() = false;
    const int slot = k.LayersOnTray() - 1;
    Play(k.BurgerSlots() && slot >= 0 ? k.BurgerSlots()->child(slot) : nullptr, "IgredientDeparting");
    return undo;
  }
  if (entry.is_side()) {
    Play(k.SideFoodSlots() ? k.SideFoodSlots()->child(entry.side_index()) : nullptr, "IgredientDeparting");
    return undo;
  }
  return {};
}

void Championship::UndoEnd(ChampionshipKitchen& k, const Undo& undo) {
  std::vector<int>& log = k.MealLog();
  const int e = undo.entry;
  const bool layer = MealLogEntry{e}.is_layer();
  int& count = layer ? k.LayersOnTray() : k.SidesOnTray();
  if (log.size() != undo.at + 1 || log.back() != e || count <= 0) {
    sh::log("UndoMealCoorutine: the tray changed during the undo; nothing more is taken off");
    k.BurgerClosed() = std::find(log.begin(), log.end(), 2) != log.end();
    return;
  }
  if (layer) {
    if (k.BurgerSlots()) SetSprite(k.BurgerSlots()->child(count - 1), k.EmptySlot());
  } else if (k.SideFoodSlots()) {
    SetSprite(k.SideFoodSlots()->child(MealLogEntry{e}.side_index()), k.EmptySlot());
  }
  log.pop_back();
  --count;
}

}  // namespace game
