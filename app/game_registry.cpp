/*
 * Hands the game's component classes to the registry, one line each, behind a flag that lets the
 * list through once. main calls it before it applies --set values, since those look classes up by
 * name in the registry.
 */
#include "app/game_registry.h"

#include "ads/AdsManager.h"
#include "audio/SoundManager.h"
#include "audio/SoundSettings.h"
#include "championship/Timer.h"
#include "engine/demo/ShowcaseDemo.h"
#include "kitchen/AnimEvents.h"
#include "kitchen/CharacterChanger.h"
#include "kitchen/CustomerTimer.h"
#include "kitchen/LevelGenerator.h"
#include "kitchen/LevelTimer.h"
#include "kitchen/TipsCollect.h"
#include "menus/Menu.h"
#include "menus/MenuManager.h"
#include "menus/Shop.h"
#include "platform/registry.h"
#include "shell/DailyRewards.h"
#include "shell/GameServicesLoader.h"
#include "shell/IntroLoading.h"
#include "shell/LoadingScript.h"
#include "shell/Rate.h"
#include "shell/SplashScene.h"
#include "state/CharacterParser.h"
#include "state/GlobalVariables.h"
#include "state/LevelsParser.h"
#include "util/FPS_Counter.h"
#include "util/ParticleScaler.h"
#include "util/PowerFitter.h"
#include "util/SetSortingLayer.h"

namespace sh {

void register_game_components() {
  // A plain bool with no lock, so the first call belongs on a single thread; main makes it before
  // the thread that loads the first scene starts.
  static bool registered = false;
  if (registered) return;
  registered = true;
  // A new component class gets its line here, so that its class-level fields go back to their
  // defaults between bot runs.
  register_component<game::GlobalVariables>();
  register_component<game::LevelsParser>();
  register_component<game::CharacterParser>();
  register_component<game::GameServicesLoader>();
  register_component<game::LevelGenerator>();
  register_component<game::CharacterChanger>();
  register_component<game::CustomerTimer>();
  register_component<game::LevelTimer>();
  register_component<game::TipsCollect>();
  register_component<game::AnimEvents>();
  register_component<game::Menu>();
  register_component<game::MenuManager>();
  // Not a registration: a static call that, standing behind the flag, runs once from here.
  game::MenuManager::OfferVideos();
  register_component<game::Shop>();
  register_component<game::Timer>();
  register_component<game::DailyRewards>();
  register_component<game::Rate>();
  register_component<game::SoundManager>();
  register_component<game::AdsManager>();
  register_component<game::SoundSettings>();
  register_component<game::IntroLoading>();
  register_component<game::SplashScene>();
  register_component<game::LoadingScript>();
  register_component<game::FPS_Counter>();
  register_component<game::PowerFitter>();
  register_component<game::SetSortingLayer>();
  register_component<game::ParticleScaler>();
  // This one lives in sh itself, hence no game:: prefix.
  register_component<ShowcaseDemo>();
}

}  // namespace sh
