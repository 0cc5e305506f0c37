// A level of the real gameplay scene, headless: set up for a mode, level and world,
// optionally started, with helpers to put a known order on the counter and tap it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/game_registry.h"
#include "app/shortcuts.h"
#include "engine/pointer_input.h"
#include "kitchen/LevelGenerator.h"
#include "platform/animator.h"
#include "platform/object.h"
#include "state/GlobalVariables.h"
#include "tests/engine/harness.h"
#include "tests/support/game_reset.h"

namespace game::test {

class Kitchen {
 public:
  // `set_up`: run the level's one-second set-up before returning. `data_dir`: a folder for
  // the store (a real, saved one); empty keeps it in memory.
  Kitchen(int mode, int level, int world = 1, bool tutorialPassed = true, bool set_up = true,
          std::filesystem::path data_dir = {})
      : h(std::move(data_dir)) {
    sh::register_game_components();
    ResetGameClassFields();
    GlobalVariables::GameplayMode = mode;
    GlobalVariables::currentLevel = level;
    GlobalVariables::numberOfWorldSelected = world;
    GlobalVariables::tutorialPassed = tutorialPassed;
    std::string error;
    loaded = h.world().load_now("GamePlay", &error);
    EXPECT_TRUE(loaded) << error;
    if (!set_up) return;
    h.frames(1);
    h.seconds(1.0);  // the set-up waits one second
    h.frames(1);
  }

  // Starts play as a player does, once a button can be tapped: GREAT! on a new item's
  // pop-up, then PLAY on the goal pop-up (levels) or OK on the message pop-up (Time
  // Attack, the championship, a level that cannot be played). Then waits out the start
  // of play's 1.5 s and the tray's 0.5 s.
  void Start() {
    EXPECT_EQ(TapOnTheWay({kPlay, kOk}), "ok");
    h.seconds(2.1);
  }
  // Buys boost 1 (hints), 2 (tip master) or 3 (happy time) on the goal pop-up.
  std::string BuyBoost(int n) {
    return TapOnTheWay({"Canvas/PopUps/PopUpGoal/AnimationHolder/Body/ContentHolder/PowerslHolder/Boost" +
                        std::to_string(n) + "/BoostButton"});
  }
  // Taps the first of `paths` a player can tap, as soon as one can be, passing a new
  // item's pop-up on the way; the last answer.
  std::string TapOnTheWay(const std::vector<std::string>& paths) {
    std::string answer;
    for (int frame = 0; frame < 6 * 60; ++frame) {
      if (h.run(std::string("tap ") + kUnlockedContinue) == "ok") continue;
      for (const std::string& path : paths)
        if ((answer = h.run("tap " + path)) == "ok") return answer;
      h.frames(1);
    }
    return answer;
  }
  static constexpr const char* kPlay = "Canvas/PopUps/PopUpGoal/AnimationHolder/Body/ButtonPlay";
  static constexpr const char* kOk = "Canvas/PopUps/PopUpMessage/AnimationHolder/Body/ButtonOk";
  static constexpr const char* kUnlockedContinue = "Canvas/PopUps/PopUpUnlocked/AnimationHolder/Body/ButtonContinue";

  LevelGenerator& k() { return *h.component<LevelGenerator>("LevelGenerator"); }

  // Replaces the current order with a known one, as a new order leaves the counter.
  void SetOrder(const std::vector<int>& burger, const std::vector<int>& sides) {
    LevelGenerator& g = k();
    g.ResetMainFood();
    g.ingredientsList = burger;
    g.numberOfIngredientsForMainMeal = static_cast<int>(burger.size());
    g.numberofMainMealOrders = burger.empty() ? 0 : 1;
    g.sideFoodOrdersBackUp = sides;
    g.numberOfSideFoodOrders = static_cast<int>(sides.size());
    g.ResetSideFood();
    g.mainFoodFoodChecked = burger.empty();
    g.sideFoodChecked = sides.empty();
    g.currentIndexOfIngredient = 0;
    g.currentSideOrder = 0;
    g.mealPrice = 0;
    g.EnableInteraction();
  }

  // ---- as a player: tap what shows, wait for what moves

  // Waits until the panel `name` of "Canvas/PopUps" stands open (its opening animation
  // done) and the loading curtain has gone; false when that takes over `most` seconds.
  bool WaitUntilOpen(const std::string& name, double most = 6.0) {
    for (int f = 0; f < static_cast<int>(most * 60); ++f) {
      if (h.run("active Canvas/PopUps/" + name) == "ok 1" && State("Canvas/PopUps/" + name) == "Open" &&
          h.run("active Canvas/PopUps/LoadingHolder/LoadingHolder/AnimationHolder/Curtain") != "ok 1") {
        h.seconds(0.35);
        return true;
      }
      h.frames(1);
    }
    return false;
  }
  // Waits until the scene `name` is loaded after another one (a level left for the
  // loading scene and back); false after `most` seconds.
  bool WaitForScene(const std::string& name, double most = 6.0) {
    bool away = false;
    for (int f = 0; f < static_cast<int>(most * 60); ++f) {
      h.frames(1);
      const bool there = h.run("scene") == "ok " + name;
      away |= !there;
      if (away && there) return true;
    }
    return false;
  }
  // Taps the order shown on the counter, side foods first; false when a tap was not taken.
  bool ServeOrder() {
    const std::vector<int> burger = k().ingredientsList, sides = k().sideFoodOrders;
    bool all = !burger.empty() || !sides.empty();
    for (int s : sides) all &= TapSide(s - 1) == "ok";
    for (int n : burger) all &= TapIngredient(n) == "ok";
    return all;
  }
  // Serves order after order, collecting a tip after each, until the clock ends the level;
  // then waits for the result.
  void PlayToTheEnd() {
    for (int guard = 0; guard < 200 && Text("LevelTimer/#0") != "00:00"; ++guard) {
      ServeOrder();
      h.run("tap Canvas/MainMenu/AnimationHolder/RestorantHolder/Tips/#0");
      h.seconds(1.1);
    }
    h.seconds(1.0);
  }

  std::string TapIngredient(int n) { return h.run("tap IngredientsHolder/#" + std::to_string(n - 1) + "/#0"); }
  std::string TapSide(int index) { return h.run("tap SideFoodsHolder/#" + std::to_string(index) + "/#0"); }
  std::string Sprite(const std::string& path) {
    sh::Object* o = h.at(path);
    return o && o->image() ? o->image()->sprite.name : "<none>";
  }
  std::string Text(const std::string& path) {
    sh::Object* o = h.at(path);
    return o && o->text() ? o->text()->text() : "<none>";
  }
  std::string State(const std::string& path) {
    sh::Object* o = h.at(path);
    return o && o->animator() ? o->animator()->current_state() : "<none>";
  }

  sh::test::Harness h;
  bool loaded = false;
};

// A key press as the window makes it: a press and release at the shortcut's tap point, in the
// next frame's input step. "ok", or why the key did nothing.
inline std::string PressKey(Kitchen& kc, char key) {
  sh::Vec2 at;
  std::string why;
  if (!ShortcutTap(kc.h.world(), key, at, why)) return why;
  sh::PointerInput pointer;
  pointer.push(sh::PointerInput::Kind::down, at);
  pointer.push(sh::PointerInput::Kind::up, at);
  int clicks = 0;
  kc.h.world().step(kc.h.engine().options().step, [&] { clicks = pointer.apply(kc.h.world()); });
  return clicks == 1 ? "ok" : "no click";
}

}  // namespace game::test
