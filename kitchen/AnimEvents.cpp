#include "kitchen/AnimEvents.h"

#include "audio/SoundManager.h"
#include "kitchen/LevelGenerator.h"
#include "kitchen/LevelTimer.h"
#include "kitchen/TipsCollect.h"
#include "platform/animator.h"
#include "platform/log.h"
#include "platform/needs.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "state/GlobalVariables.h"
#include "state/LevelsParser.h"
#include "state/MenuHost.h"
#include "state/Saturating.h"

namespace game {
namespace {

// True when the kitchen could not set the level up (it has said why in the log).
bool KitchenRefused() {
  const LevelGenerator* k = FindKitchen();
  return k && k->setUpFailed();
}

constexpr const char* kTimeAttackRule = " Every finished order adds 2 s to the clock, every wrong tap takes 2 s off.";

void PopUpMessage(MenuHost* m, const std::string& title, const std::string& text) {
  if (!m) return;
  m->ShowPopUpMessageTitleText(title);
  m->ShowPopUpMessageCustomMessageText(text);
}

// Loads `scene` at once; on failure says so and lifts the loading curtain of `curtain`
// again, so the player stays where they were instead of under a closed curtain.
void LoadNow(const char* scene, sh::Object& curtain) {
  std::string error;
  if (sh::load_scene(scene, &error)) return;
  sh::log("Can't load scene: " + error);
  if (FindKitchen()) LevelGenerator::session.Apply(LevelSession::Event::kLeaveFailed);  // the player may try again
  if (curtain.animator() && curtain.animator()->has_state("LoadingGameplayDeparting"))
    curtain.animator()->play("LoadingGameplayDeparting");
}

}  // namespace

void AnimEvents::bind(sh::ClassBinder<AnimEvents>& b) {
  SH_OP(b, LoadGamePlayScene);
  SH_OP(b, LoadMainScene);
  SH_OP(b, LoadAdequateScene);
  SH_OP(b, TurnOfLoading);
  SH_OP(b, StartWorldChooser);
  SH_OP(b, AddTips);
  SH_OP(b, WinSparkles);
  SH_OP(b, ChampionshipLeaderboard);
  SH_OP(b, CustomerArrivalSound);
  SH_OP(b, TimeUpDisableInteraction);
  SH_OP(b, StartTipsDeparting);
  SH_OP(b, CleanTipsAnimEvent);
  SH_ROUTINE(b, StartingPopUp);
  SH_STATIC(b, startShowned);
  // The kitchen is looked up when a hook fires (FindKitchen): the tips that carry these
  // hooks are made during play, the kitchen is in one scene only.
  auto n = sh::needs(b);
  MenuHost::Needed(n.object("Canvas", &AnimEvents::canvas));
  n.object("Canvas/PopUps", &AnimEvents::popUps);
  n.object("Canvas/Menus/WorldChooserMenu", &AnimEvents::worldChooser).in_scene("MainScene");
  n.object("Canvas/PopUps/WinMenu/AnimationHolder/WinHolder/AnimationHolder/SparklesMain", &AnimEvents::winSparkles)
      .in_scene("GamePlay");
  n.animator("Canvas/PopUps/ChefChampionshipMenu/AnimationHolder/ChampionshipLeaderBoard", &AnimEvents::leaderBoard)
      .states({"ChampionshipLeaderBoardArriving"})
      .in_scene("GamePlay");
}

MenuHost* AnimEvents::Manager() const { return MenuHost::On(sh::active(canvas)); }

void AnimEvents::ShowPopUp(const char* name) {
  sh::Object* popups = sh::active(popUps);
  sh::Object* target = popups ? popups->find(name) : nullptr;
  if (MenuHost* m = Manager(); m && target) m->ShowPopUpMenu(target);
}

void AnimEvents::LoadGamePlayScene() { LoadNow("LoadingGamePlayScene", object()); }
void AnimEvents::LoadMainScene() { LoadNow("MainScene", object()); }

void AnimEvents::LoadAdequateScene() {
  if (GlobalVariables::SceneToLoad != 0) {
    LoadGamePlayScene();
  } else {
    LoadMainScene();
  }
}

void AnimEvents::TurnOfLoading() {
  sh::Object* p = object().parent();
  if (p && p->parent()) p->parent()->set_active(false);
}

void AnimEvents::StartWorldChooser() {
  sh::Object* chooser = worldChooser && sh::active(worldChooser->parent()) ? worldChooser : nullptr;
  MenuHost* m = Manager();
  if (!m || !chooser) return;
  m->ShowPopUpMenu(chooser);
  m->SetArrivingStateOfWorldChooser();
}

void AnimEvents::AddTips() {
  sh::Object* tip = object().parent();
  auto* collect = tip ? tip->get_component<TipsCollect>() : nullptr;
  if (!collect || collect->paid) return;
  collect->paid = true;
  LevelGenerator::tipsEarningsFinal = SaturatingAdd(LevelGenerator::tipsEarningsFinal, collect->tipsAmount);
  if (LevelGenerator* k = FindKitchen()) {
    k->AddPointsToScore(collect->tipsAmount);
    k->ShowTipPaid(tip, collect->tipsAmount);
  }
}

void AnimEvents::WinSparkles() {
  if (GlobalVariables::GameplayMode != 1) return;
  if (winSparkles && sh::active(winSparkles->parent())) winSparkles->set_active(true);
}

void AnimEvents::ChampionshipLeaderboard() {
  MenuHost::SetBackKey(BackKey::kLeaderboard);
  if (sh::active(popUps) && leaderBoard && leaderBoard->animator())
    leaderBoard->animator()->play("ChampionshipLeaderBoardArriving");
}

void AnimEvents::CustomerArrivalSound() {
  if (sh::active_scene_name() == "GamePlay") SoundManager::Cue(&SoundManager::Play_CustomerArrival);
}

void AnimEvents::TimeUpDisableInteraction() {
  if (LevelTimer* clock = sh::find_component<LevelTimer>()) clock->TimeUpDisableInteraction();
}

void AnimEvents::StartTipsDeparting() {
  if (LevelGenerator::tipsTutorial && object().animator()) object().animator()->play("TipsDeparting");
}

void AnimEvents::CleanTipsAnimEvent() {
  sh::Object* tip = object().parent();
  if (!tip || tip->destroyed()) return;  // a tip leaves the counter once
  sh::destroy(tip);
  if (LevelGenerator::numberOfTips > 0) --LevelGenerator::numberOfTips;
}

sh::Routine AnimEvents::StartingPopUp() {
  if (startShowned || sh::active_scene_name() != "GamePlay" || LevelGenerator::gameActive() ||
      LevelGenerator::timeFreezeActive())
    co_return;
  SoundManager::Cue(&SoundManager::Play_LoadingDeparting);
  co_await sh::wait(1.0);
  // Every AnimEvents of the scene starts this in the same frame; one shows the pop-up.
  if (startShowned) co_return;
  if (KitchenRefused()) {
    const bool level_mode = GlobalVariables::GameplayMode == 1;
    PopUpMessage(Manager(),
                 level_mode ? "LEVEL " + std::to_string(GlobalVariables::currentLevel) : std::string("TIME ATTACK"),
                 std::string(level_mode ? "This level" : "Time Attack") +
                     " cannot be played: the game's data for it is damaged.");
    startShowned = true;
    co_return;
  }
  switch (GlobalVariables::GameplayMode) {
    case 1: {
      const LevelStruct* row = LevelsParser::Row(GlobalVariables::currentLevel);
      if (row && row->levelUnlockedItem != 0) {
        SoundManager::Cue(&SoundManager::Play_UnlockNewItem);
        ShowPopUp("PopUpUnlocked");
      } else {
        ShowPopUp("PopUpGoal");
      }
      break;
    }
    case 0:
      // Its ribbon in capitals, like every other title of the game ("LEVEL 4").
      PopUpMessage(Manager(), "CHEF CHAMPIONSHIP", "Make a unique burger and compete with other chefs!");
      // The back key acts on this message (and then on the in-game shop).
      MenuHost::SetBackKey(BackKey::kKitchenMessage);
      break;
    case 2:
      ShowPopUp("PopUpMessage");
      // The mode's one rule beside its invitation: the clock is the score.
      PopUpMessage(Manager(), "TIME ATTACK",
                   std::string("Follow the recipes, be fast and win great bonuses!") + kTimeAttackRule);
      break;
    default:
      break;
  }
  startShowned = true;
}

}  // namespace game
