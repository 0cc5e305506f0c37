#include "app/bot.h"

#include <cstdio>
#include <map>

#include "app/player_model.h"
#include "engine/console.h"
#include "engine/engine.h"
#include "kitchen/LevelGenerator.h"
#include "kitchen/LevelTimer.h"
#include "platform/animator.h"
#include "platform/log.h"
#include "platform/object.h"
#include "state/Catalogue.h"
#include "state/GlobalVariables.h"
#include "state/LevelsParser.h"

namespace game {
namespace {

const char* kTips = "Canvas/MainMenu/AnimationHolder/RestorantHolder/Tips";

// The animator must have reached "Open", so a pop-up that is active but still animating in doesn't
// count.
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
    // Skips tips that can't be pressed and those whose first child has no animator, since the
    // state read below comes from that child.
    if (!tip->button() || !tip->button()->interactable || !tip->child(0) || !tip->child(0)->animator()) continue;
    if (tip->child(0)->animator()->current_state() == "TipsArriving")
      return std::string(kTips) + "/#" + std::to_string(i);
  }
  return "";
}

// The counter buttons of ingredient `id` and side food `id`, at their catalogue places.
std::string IngredientButton(int id) {
  return "IngredientsHolder/#" + std::to_string(LevelGenerator::IngredientPlace(id)) + "/#0";
}
std::string SideButton(int id) {
  return "SideFoodsHolder/#" + std::to_string(LevelGenerator::SidePlace(id - 1)) + "/#0";
}

// The next item of the order on the counter, or "".
std::string NextItem(const LevelGenerator& k) {
  if (!k.sideFoodOrders.empty() && !k.sideFoodChecked) return SideButton(k.sideFoodOrders.front());
  if (!k.mainFoodFoodChecked && k.currentIndexOfIngredient < static_cast<int>(k.ingredientsList.size()))
    return IngredientButton(k.ingredientsList[static_cast<size_t>(k.currentIndexOfIngredient)]);
  return "";
}

// The championship burger the player builds: bun, patty, cheese, lettuce, tomato, bun, and
// fries on the side.
const int kChampionshipBurger[] = {1, 3, 4, 5, 6, 2};

// The ingredients of the order on the counter and its side foods.
int OrderItems(const LevelGenerator& k) {
  return static_cast<int>(k.ingredientsList.size()) + std::max(0, k.numberOfSideFoodOrders);
}

const char* kBoosts[] = {"Boost1", "Boost2", "Boost3"};

// A person at the counter: looks at each new order, then taps item after item, each tap a
// reaction and a movement from the last button; sometimes a finger lands on a wrong
// ingredient, and the order is started again after a look; tips are taken when noticed,
// unless missed. Everything is drawn from `rng`, so a seed gives one run.
class ModelledPlayer {
 public:
  ModelledPlayer(sh::Console& console, const PlayerModel& model, uint64_t seed, BotResult& r)
      : console_(console), m_(model), rng_(seed), r_(r) {}

  // One frame's decision at real time `now` (seconds since play began).
  void Step(double now, LevelGenerator& k) {
    if (LevelGenerator::tipsTutorialWaiting()) {
      // The tips tutorial's arrow points at the tip: it is read, then the tip tapped.
      if (!tutorial_at_) tutorial_at_ = now + ReadingTime(m_, 2) + Gap(TipPath(0));
      if (now >= *tutorial_at_ && Tap(TipPath(0))) tutorial_at_.reset();
      return;
    }
    tutorial_at_.reset();
    if (!LevelGenerator::gameActive() && !LevelGenerator::timeFreezeActive()) {
      planned_.clear();
      return;
    }
    WatchTips(now);
    if (m_.boosts && planned_.empty()) {
      // The player with extras also spends on the power-ups, once each, as the clock runs low.
      const LevelTimer* clock = Clock();
      if (clock && !froze_ && clock->counterTime <= 20.f && Tappable(kFreeze)) {
        froze_ = true;
        Plan(now, kFreeze, 0);
        return;
      }
      if (clock && !added_ && clock->counterTime <= 8.f && Tappable(kAddTime)) {
        added_ = true;
        Plan(now, kAddTime, 0);
        return;
      }
    }
    if (!planned_.empty()) {
      if (now < planned_at_) return;
      const std::string target = planned_;
      planned_.clear();
      if (Current(k, target) && Tap(target)) {
        if (!first_of_order_ && !aside_) r_.tap_gaps.push_back(now - last_tap_at_);
        // The last item of an order: served (after a wrong tap too, once rebuilt).
        if (!aside_ && target.rfind("PowerUps", 0) != 0 && NextItem(k).empty() && r_.slips > 0) ++r_.served_after_slip;
        last_tap_at_ = now;
        sh::log("bot: " + m_.name + " taps " + target + " at " + std::to_string(now) + " s");
      }
      // A plan overtaken by the game (the order went, the tip left) is dropped.
      return;
    }
    // What to do next: a tip noticed by now, or the order's next item.
    for (auto& [id, tip] : tips_) {
      if (tip.missed || tip.taken || now < tip.noticed_at) continue;
      const std::string path = TipById(id);
      tip.taken = true;
      if (path.empty()) continue;
      Plan(now, path, 0);
      return;
    }
    const std::string item = NextItem(k);
    if (item.empty() || !Tappable(item)) {
      reading_ = false;
      return;
    }
    double look = 0;
    if (!reading_) {
      // A new order on the counter (or the same one after a wrong tap): look at it first.
      reading_ = true;
      look = ReadingTime(m_, OrderItems(k)) * (rebuild_ ? 0.5 : 1.0);
      rebuild_ = false;
    }
    std::string target = item;
    if (rng_.uniform() < SlipChance(m_, static_cast<int>(k.ingredientsList.size()))) {
      const std::string wrong = WrongIngredient(k);
      if (!wrong.empty()) target = wrong;
    }
    Plan(now, target, look);
  }

 private:
  struct Tip {
    double noticed_at = 0;
    bool missed = false, taken = false;
  };

  void Plan(double now, const std::string& path, double extra) {
    planned_ = path;
    first_of_order_ = extra > 0;
    aside_ = path.rfind(kTips, 0) == 0 || path == kFreeze || path == kAddTime;
    planned_at_ = now + extra + Gap(path);
  }

  // Reaction plus movement from the last button tapped to `path`.
  double Gap(const std::string& path) {
    double t = rng_.lognormal(m_.reaction_median, m_.reaction_sigma);
    Rect to;
    if (RectOf(path, to)) {
      if (have_last_)
        t += MovementTime(m_, last_, to);
      else
        t += m_.fitts_a;
    }
    return t;
  }

  bool RectOf(const std::string& path, Rect& out) {
    const std::string a = console_.execute("rect " + path);
    return std::sscanf(a.c_str(), "ok %lf %lf %lf %lf", &out.x, &out.y, &out.w, &out.h) == 4;
  }

  bool Tap(const std::string& path) {
    Rect at;
    const bool placed = RectOf(path, at);
    if (console_.execute("tap " + path) != "ok") return false;
    ++r_.taps;
    if (placed) {
      last_ = at;
      have_last_ = true;
    }
    return true;
  }

  static const LevelTimer* Clock() {
    sh::Object* o = sh::find_object("Canvas/MainMenu/AnimationHolder/LevelTimer");  // dynamic: the bot reads the screen
    return o ? o->get_component<LevelTimer>() : nullptr;
  }

  // Whether `target` is still worth the tap planned for it.
  bool Current(const LevelGenerator& k, const std::string& target) {
    if (target.rfind(kTips, 0) == 0 || target == kFreeze || target == kAddTime) return Tappable(target);
    if (target == wrong_) {
      // The slip happens: the order is lost and has to be built again.
      wrong_.clear();
      if (!Tappable(target)) return false;
      reading_ = false;
      rebuild_ = true;
      ++r_.slips;
      return true;
    }
    return target == NextItem(k) && Tappable(target);
  }

  // A tappable ingredient that is not the one due, or "".
  std::string WrongIngredient(const LevelGenerator& k) {
    const std::string due = NextItem(k);
    std::vector<std::string> choices;
    for (int i = 0; i < kIngredientCount; ++i) {
      const std::string path = IngredientButton(i + 1);
      if (path == due) continue;
      if (!k.mainFoodFoodChecked && k.currentIndexOfIngredient < static_cast<int>(k.ingredientsList.size()) &&
          k.ingredientsList[static_cast<size_t>(k.currentIndexOfIngredient)] == i + 1)
        continue;  // the ingredient due after the side foods would be a right tap
      if (Tappable(path)) choices.push_back(path);
    }
    if (choices.empty()) return "";
    wrong_ = choices[static_cast<size_t>(rng_.below(static_cast<int>(choices.size())))];
    return wrong_;
  }

  static std::string TipPath(int i) { return std::string(kTips) + "/#" + std::to_string(i); }

  std::string TipById(uint64_t id) {
    sh::Object* tips = sh::find_object(kTips);
    for (int i = 0; tips && i < tips->child_count(); ++i)
      if (tips->child(i)->id() == id) return TipPath(i);
    return "";
  }

  // Tips arriving on the counter are noticed after a while, or missed.
  void WatchTips(double now) {
    sh::Object* tips = sh::find_object(kTips);
    for (int i = 0; tips && i < tips->child_count(); ++i) {
      sh::Object* tip = tips->child(i);
      if (tips_.count(tip->id())) continue;
      if (!tip->button() || !tip->button()->interactable || !tip->child(0) || !tip->child(0)->animator() ||
          tip->child(0)->animator()->current_state() != "TipsArriving")
        continue;
      Tip t;
      t.missed = rng_.uniform() < m_.tip_miss;
      t.noticed_at = now + rng_.lognormal(m_.tip_median, 0.4);
      tips_[tip->id()] = t;
    }
  }

  sh::Console& console_;
  const PlayerModel& m_;
  PlayerRandom rng_;
  BotResult& r_;
  std::string planned_, wrong_;
  double planned_at_ = 0, last_tap_at_ = 0;
  bool reading_ = false, rebuild_ = false, first_of_order_ = false, aside_ = false;
  bool froze_ = false, added_ = false;
  static constexpr const char* kFreeze = "PowerUpsHolder/StopTimeImage";
  static constexpr const char* kAddTime = "PowerUpsHolder/AddTimeImage";
  std::optional<double> tutorial_at_;
  Rect last_;
  bool have_last_ = false;
  std::map<uint64_t, Tip> tips_;
};

}  // namespace

BotResult PlayLevel(sh::Engine& engine, int pace, double max_seconds, const PlayerModel* model, uint64_t seed) {
  BotResult r;
  sh::Console console(engine);
  auto tap = [&](const std::string& path) {
    if (console.execute("tap " + path) != "ok") return false;
    ++r.taps;
    return true;
  };
  engine.run_for(1.2);                                     // the level's set-up
  sh::Object* holder = sh::find_object("LevelGenerator");  // dynamic: the bot reads the screen
  auto* k = holder ? holder->get_component<LevelGenerator>() : nullptr;
  if (!k || k->setUpFailed()) return r;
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
    if (reading == "PopUpGoal" && model && model->boosts)
      for (const char* boost : kBoosts)
        tap(std::string("PopUpGoal/AnimationHolder/Body/ContentHolder/PowerslHolder/") + boost + "/BoostButton");
    if (reading == "PopUpGoal") r.started = tap("PopUpGoal/AnimationHolder/Body/ButtonPlay");
    if (reading == "PopUpMessage") r.started = tap("PopUpMessage/AnimationHolder/Body/ButtonOk");
    reading.clear();
  }
  if (!r.started) {
    r.cannot = "no start pop-up to leave";
    return r;
  }
  const long long frames = static_cast<long long>(max_seconds / engine.options().step);
  std::optional<ModelledPlayer> person;
  if (model && mode != 0) person.emplace(console, *model, seed, r);
  size_t built = 0;
  bool side_added = false;
  int wait = 0;
  for (long long f = 0; f < frames; ++f) {
    engine.frame();
    if (mode == 1 && (Open("WinMenu") || Open("LoseMenu"))) {
      r.finished = true;
      // The stars the win menu shows: the second and third are put away when not earned.
      auto shown = [](const char* star) {
        sh::Object* o = sh::find_object(star);
        return o && o->active_in_hierarchy();
      };
      if (Open("WinMenu")) r.stars = !shown("Star2Holder") ? 1 : !shown("Star3Holder") ? 2 : 3;
      break;
    }
    if (mode == 2 && Open("TimeAttackEndMenu")) {
      r.finished = true;
      break;
    }
    if (person) {
      person->Step(static_cast<double>(f + 1) * engine.options().step, *k);
      continue;
    }
    if (++wait < pace) continue;
    wait = 0;
    if (mode == 0) {
      // Build, then submit when SUBMIT does something.
      if (built < std::size(kChampionshipBurger)) {
        const int n = kChampionshipBurger[built];
        if (tap(IngredientButton(n))) ++built;
        continue;
      }
      if (!side_added) {
        side_added = tap(SideButton(1));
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
        if (sh::Object* name = sh::find_object("Name" + std::to_string(p));  // dynamic: the bot reads the screen
            name && name->text() && name->text()->text() == "YOU")
          r.place = p;
      r.finished = r.place != 0;
      if (!r.finished) r.cannot = "the leaderboard did not come";
      break;
    }
    // The tips tutorial waits for its tip before anything else.
    if (LevelGenerator::tipsTutorialWaiting()) {
      if (sh::Object* tips = sh::find_object(kTips); tips && tips->child_count() > 0) tap(std::string(kTips) + "/#0");
      continue;
    }
    if (!LevelGenerator::gameActive() && !LevelGenerator::timeFreezeActive()) continue;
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
  const int row = GlobalVariables::currentLevel - 1;
  if (mode == 1 && row >= 0 && row < static_cast<int>(LevelsParser::ListOfLevels.size()))
    r.goal = LevelsParser::ListOfLevels[static_cast<size_t>(row)].levelGoal;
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
    const int world = GlobalVariables::numberOfWorldSelected == 0 ? 3 : GlobalVariables::numberOfWorldSelected;
    line = "bot: level " + std::to_string(GlobalVariables::currentLevel) +
           (world == 1 ? std::string() : " of world " + std::to_string(world)) + ", mode " + std::to_string(mode) +
           ": " + (r.won ? "won" : "not won") + " with " + std::to_string(r.score) + " coins (meals " +
           std::to_string(r.meals) + ", tips " + std::to_string(r.tips) + ") in " + std::to_string(r.taps) + " taps";
  }
  if (!r.cannot.empty()) line += "; " + r.cannot;
  return line;
}

}  // namespace game
